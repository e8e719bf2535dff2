#pragma once

#include "platform/common/control_base.h"
#include "platform/common/reading_order.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::common {

// The lines of a caption: CR LF ends a line, and so does a lone LF.
std::vector<std::string> captionLines(std::string_view caption);

// A caption as a label draws it, in UTF-16: each line in the German reading order (see
// drawnText), the lines joined by the toolkit's line break. What assistive tools and other
// programs read is the caption itself.
std::u16string drawnCaption(std::string_view caption, ReadingOf readingOf,
                            std::u16string_view lineBreak);

// The label's promises (see Label) that no toolkit decides, over the few operations a binding
// maps onto its own label: showing a caption, fitting the label to it, showing or hiding it.
class LabelBase : public ControlBase<Label> {
public:
    std::string caption() const final { return m_caption; }
    void setCaption(const std::string& caption) final;
    bool isVisible() const final { return m_visible; }
    void setVisible(bool visible) final;
    void setAutoSize(bool autoSize) final;

protected:
    explicit LabelBase(bool autoSize) : m_autoSize(autoSize) {}

    // Takes the caption the label shows from now on, without changing the label's size.
    virtual void showCaption(const std::string& caption) = 0;
    // Resizes the label to show its caption in full, keeping its left and top edge.
    virtual void fitToCaption() = 0;
    virtual void showWidget(bool shown) = 0;
    // Sets the first caption, which even an empty one is.
    void setFirstCaption(const std::string& caption);

private:
    std::string m_caption;
    bool m_autoSize;
    bool m_visible{true};
};

} // namespace platform::common
