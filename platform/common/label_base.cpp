#include "platform/common/label_base.h"

#include "platform/common/tick.h"

#include <algorithm>

namespace platform::common {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The cells of `after` that differ from those of `before` at the same place; none when their
// number differs, which changes the whole line.
LineChange changeOf(std::size_t line, const Cells& before, const Cells& after) {
    LineChange change{line, {}};
    if (before.size() == after.size()) {
        for (std::size_t cell = 0; cell < after.size(); ++cell) {
            if (before[cell] != after[cell]) {
                change.cells.push_back(cell);
            }
        }
    }
    return change;
}

} // namespace

Cells cellsOf(std::string_view line) {
    Cells cells;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (at == 0 || isDigit(line[at]) || isDigit(line[at - 1])) {
            cells.emplace_back();
        }
        cells.back() += line[at];
    }
    return cells;
}

void CaptionChange::merge(const CaptionChange& other) {
    whole = whole || other.whole;
    for (const LineChange& added : other.lines) {
        const auto found =
            std::find_if(lines.begin(), lines.end(),
                         [&added](const LineChange& line) { return line.line == added.line; });
        if (found == lines.end()) {
            lines.push_back(added);
        } else if (found->cells.empty() || added.cells.empty()) {
            found->cells.clear();
        } else {
            for (const std::size_t cell : added.cells) {
                if (std::find(found->cells.begin(), found->cells.end(), cell) ==
                    found->cells.end()) {
                    found->cells.push_back(cell);
                }
            }
            std::sort(found->cells.begin(), found->cells.end());
        }
    }
    std::sort(lines.begin(), lines.end(),
              [](const LineChange& a, const LineChange& b) { return a.line < b.line; });
}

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

LabelBase::~LabelBase() {
    Tick::forget(this);
}

void LabelBase::setCaption(const std::string& caption) {
    // The first caption, even an empty one, makes the label's lines.
    if (caption == m_caption && !m_texts.empty()) {
        return;
    }
    m_caption = caption;
    std::vector<std::string> texts = captionLines(caption);
    CaptionChange change;
    change.whole = texts.size() != m_texts.size();
    std::vector<Cells> lines(texts.size());
    for (std::size_t index = 0; index < texts.size(); ++index) {
        if (!change.whole && texts[index] == m_texts[index]) {
            lines[index] = std::move(m_lines[index]);
            continue;
        }
        lines[index] = cellsOf(texts[index]);
        if (!change.whole) {
            change.lines.push_back(changeOf(index, m_lines[index], lines[index]));
        }
    }
    m_texts = std::move(texts);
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
        if (Tick::running()) {
            Tick::atEnd(this, [this] { syncVisibility(); });
        } else {
            postVisibilitySync();
        }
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
