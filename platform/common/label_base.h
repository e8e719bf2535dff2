#pragma once

#include "platform/common/control_base.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::common {

// A caption line in cells: each digit is a cell, and so is each run of other characters. A
// countdown changes a digit or two a second; a binding lays a line out and paints it cell by
// cell, so that the cells around a changed digit keep their layout and their pixels, and ten
// layouts serve every digit.
using Cells = std::vector<std::string>;
Cells cellsOf(std::string_view line);

// What changed in one line: the cells whose text changed, or all of it when their number did.
struct LineChange {
    std::size_t line{0};
    std::vector<std::size_t> cells; // none: the whole line
};

// What changed between two captions of a label.
struct CaptionChange {
    bool whole{false};             // the number of lines or the label's size: all of it
    std::vector<LineChange> lines; // otherwise the lines whose text changed, top down

    bool empty() const { return !whole && lines.empty(); }
    void merge(const CaptionChange& other);
};

// The lines of a caption: CR LF ends a line, and so does a lone LF.
std::vector<std::string> captionLines(std::string_view caption);

// The label's promises (see Label) over the primitives of a binding: taking a new caption,
// fitting the label to it, repainting lines and showing or hiding the widget.
class LabelBase : public ControlBase<Label> {
public:
    std::string caption() const final { return m_caption; }
    void setCaption(const std::string& caption) final;
    bool isVisible() const final { return m_shown; }
    void setVisible(bool visible) final;
    void setAutoSize(bool autoSize) final;

protected:
    explicit LabelBase(bool autoSize) : m_autoSize(autoSize) {}
    ~LabelBase() override;

    // The caption's lines, and the same lines in cells.
    const std::vector<std::string>& lineTexts() const { return m_texts; }
    const std::vector<Cells>& lines() const { return m_lines; }
    bool autoSize() const { return m_autoSize; }
    // The binding calls this when the sync that postVisibilitySync asked for arrives.
    void syncVisibility();

    // The caption's lines have changed as described; the binding keeps them, tells assistive
    // tools, and measures what changed. It may widen the change: a cell that grew wider moves
    // the rest of its line, a line that grew taller the lines below it.
    virtual void takeLines(CaptionChange& change) = 0;
    // Resizes the label to show every line in full, and repaints it whole if its size
    // changed; returns whether it did.
    virtual bool fitToLines() = 0;
    virtual void repaint(const CaptionChange& change) = 0;
    // Asks for syncVisibility once control is back in the event loop. (Within a timer's
    // tick, the label calls it itself when the tick ends.)
    virtual void postVisibilitySync() = 0;
    virtual void showWidget(bool shown) = 0;

private:
    std::string m_caption;
    std::vector<std::string> m_texts; // the caption's lines
    std::vector<Cells> m_lines;       // the same in cells
    bool m_autoSize;
    bool m_shown{true};
    bool m_widgetShown{true};
    bool m_syncPosted{false};
    // What changed while the label was hidden in a handler but still on the screen; painted
    // if it shows again before the handler returns.
    CaptionChange m_pending;
};

} // namespace platform::common
