#include "platform/common/label_base.h"

namespace platform::common {

std::vector<std::string> captionLines(std::string_view caption) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = caption.find('\n', start);
        std::string_view line = caption.substr(start, end - start);
        if (!line.empty() && line.back() == '\r' && end != std::string_view::npos) {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

std::u16string drawnCaption(std::string_view caption, ReadingOf readingOf,
                            std::u16string_view lineBreak) {
    std::u16string drawn;
    bool first = true;
    for (const std::string& line : captionLines(caption)) {
        if (!first) {
            drawn += lineBreak;
        }
        first = false;
        drawn += drawnText(line, readingOf).text;
    }
    return drawn;
}

void LabelBase::setFirstCaption(const std::string& caption) {
    m_caption = caption;
    showCaption(caption);
    if (m_autoSize) {
        fitToCaption();
    }
}

void LabelBase::setCaption(const std::string& caption) {
    // The same caption again changes nothing: no repaint, and nothing for assistive tools.
    if (caption == m_caption) {
        return;
    }
    setFirstCaption(caption);
}

void LabelBase::setVisible(bool visible) {
    m_visible = visible;
    showWidget(visible);
}

void LabelBase::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize) {
        fitToCaption();
    }
}

} // namespace platform::common
