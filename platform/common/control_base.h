#pragma once

#include "platform/common/twips.h"
#include "platform/toolkit.h"

namespace platform::common {

// A control's position and size in twips, over the few pixel operations a binding maps onto
// its toolkit.
template <typename Interface> class ControlBase : public Interface {
public:
    int left() const override { return twips().fromPixels(pixelBounds().left); }
    int top() const override { return twips().fromPixels(pixelBounds().top); }
    int width() const override { return twips().fromPixels(pixelBounds().width); }
    int height() const override { return twips().fromPixels(pixelBounds().height); }
    void setLeft(int left) override { moveToPixels(twips().toPixels(left), pixelBounds().top); }
    void setTop(int top) override { moveToPixels(pixelBounds().left, twips().toPixels(top)); }

protected:
    // The resolution of the window the control is on.
    virtual const Twips& twips() const = 0;
    // Within the window's client area.
    virtual PixelBounds pixelBounds() const = 0;
    virtual void moveToPixels(int left, int top) = 0;
};

} // namespace platform::common
