#pragma once

#include "platform/common/control_base.h"

#include <QWidget>

#include <utility>

namespace platform::qt {

using common::Twips;

// What every control of the binding stands on: a widget in a window.
class WidgetControl {
public:
    virtual ~WidgetControl() = default;
    virtual QWidget* widget() const = 0;
};

// A control over its widget, at the resolution of its window. Base is the common part of
// the control's kind (a label's, a button's) or the interface itself.
template <typename Base> class QtControl : public Base, public WidgetControl {
public:
    QWidget* widget() const override { return m_widget; }

protected:
    template <typename... BaseArguments>
    QtControl(QWidget* widget, const Twips& twips, BaseArguments&&... arguments)
        : Base(std::forward<BaseArguments>(arguments)...), m_widget(widget), m_twips(twips) {}

    const Twips& twips() const override { return m_twips; }
    common::PixelBounds pixelBounds() const override {
        const QRect geometry = m_widget->geometry();
        return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
    }
    void moveToPixels(int left, int top) override { m_widget->move(left, top); }
    void place(const Bounds& bounds) {
        const common::PixelBounds pixels = m_twips.toPixels(bounds);
        m_widget->setGeometry(pixels.left, pixels.top, pixels.width, pixels.height);
    }

private:
    QWidget* m_widget;
    const Twips& m_twips;
};

} // namespace platform::qt
