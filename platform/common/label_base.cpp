#include "platform/common/label_base.h"

#include <algorithm>

namespace platform::common {

void CaptionChange::merge(const CaptionChange& other) {
    whole = whole || other.whole;
    for (const std::size_t line : other.lines) {
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
            lines.push_back(line);
        }
    }
    std::sort(lines.begin(), lines.end());
}

std::vector<std::string> captionLines(std::string_view caption) {
    std::vector<std::string> lines(1);
    for (std::size_t at = 0; at < caption.size(); ++at) {
        if (caption[at] == '\r' && at + 1 < caption.size() && caption[at + 1] == '\n') {
            continue;
        }
        if (caption[at] == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += caption[at];
        }
    }
    return lines;
}

void LabelBase::setCaption(const std::string& caption) {
    if (caption == m_caption && !caption.empty()) {
        return;
    }
    m_caption = caption;
    std::vector<std::string> lines = captionLines(caption);
    CaptionChange change;
    change.whole = lines.size() != m_lines.size();
    for (std::size_t index = 0; !change.whole && index < lines.size(); ++index) {
        if (lines[index] != m_lines[index]) {
            change.lines.push_back(index);
        }
    }
    m_lines = std::move(lines);
    takeLines(change);
    if ((m_autoSize && fitToLines()) || change.empty()) {
        return;
    }
    if (!m_shown && m_widgetShown) {
        // Hidden in this handler and still on the screen: the usual pair around a caption
        // change. The lines are painted if it shows again before the handler returns.
        m_pending.merge(change);
        return;
    }
    repaint(change);
}

void LabelBase::setVisible(bool visible) {
    // A label hidden while its caption changes and shown again in the same handler has
    // nothing to show meanwhile: nothing is painted before the handler returns. The widget
    // follows the last setting once it has, so such a pair costs no repaint of its own.
    m_shown = visible;
    if (visible && !m_pending.empty()) {
        repaint(m_pending);
        m_pending = {};
    }
    if (!m_syncPosted) {
        m_syncPosted = true;
        postVisibilitySync();
    }
}

void LabelBase::syncVisibility() {
    m_syncPosted = false;
    // A label that stays hidden is painted whole when it shows again.
    m_pending = {};
    if (m_widgetShown != m_shown) {
        m_widgetShown = m_shown;
        showWidget(m_shown);
    }
}

void LabelBase::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize) {
        fitToLines();
    }
}

} // namespace platform::common
