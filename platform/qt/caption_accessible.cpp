#include "platform/qt/caption_accessible.h"

#include "platform/qt/caption_widget.h"

#include <QAccessible>

#include <algorithm>

namespace platform::qt {

namespace {

QAccessibleInterface* captionFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(CaptionWidget::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        return new CaptionAccessible(static_cast<CaptionWidget*>(object));
    }
    return nullptr;
}

} // namespace

void installCaptionAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(captionFactory);
        return true;
    }();
    (void)installed;
}

CaptionAccessible::CaptionAccessible(CaptionWidget* widget)
    : QAccessibleWidget(widget, QAccessible::StaticText) {}

CaptionWidget* CaptionAccessible::caption() const {
    return static_cast<CaptionWidget*>(widget());
}

QString CaptionAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? caption()->text() : name;
    }
    return QAccessibleWidget::text(type);
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
CaptionAccessible::relations(QAccessible::Relation match) const {
    auto result = QAccessibleWidget::relations(match);
    if (match & QAccessible::Labelled) {
        if (QWidget* buddy = caption()->buddy()) {
            if (QAccessibleInterface* labelled = QAccessible::queryAccessibleInterface(buddy)) {
                result.append({labelled, QAccessible::Labelled});
            }
        }
    }
    return result;
}

void* CaptionAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void CaptionAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString CaptionAccessible::text(int startOffset, int endOffset) const {
    return caption()->text().mid(startOffset, endOffset - startOffset);
}

int CaptionAccessible::characterCount() const {
    return static_cast<int>(caption()->text().size());
}

qsizetype CaptionAccessible::lineOf(int offset, int* lineStart) const {
    const QString text = caption()->text();
    const int at = std::clamp(offset, 0, static_cast<int>(text.size()));
    // A negative start would make lastIndexOf search from the end.
    *lineStart = at == 0 ? 0 : static_cast<int>(text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1);
    return text.left(at).count(QLatin1Char('\n'));
}

QString CaptionAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                        int* startOffset, int* endOffset) const {
    if (boundary != QAccessible::LineBoundary && boundary != QAccessible::ParagraphBoundary) {
        return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    }
    // Each caption line is one line on the screen; the line break belongs to the line before.
    const QString text = caption()->text();
    int start = 0;
    lineOf(offset, &start);
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    end = end < 0 ? text.size() : end + 1;
    *startOffset = start;
    *endOffset = static_cast<int>(end);
    return text.mid(start, end - start);
}

QString CaptionAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* startOffset, int* endOffset) const {
    if (boundary != QAccessible::LineBoundary && boundary != QAccessible::ParagraphBoundary) {
        return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
    }
    int start = 0;
    lineOf(offset, &start);
    if (start == 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(start - 1, boundary, startOffset, endOffset);
}

QString CaptionAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                           int* startOffset, int* endOffset) const {
    if (boundary != QAccessible::LineBoundary && boundary != QAccessible::ParagraphBoundary) {
        return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
    }
    int start = 0;
    int end = 0;
    textAtOffset(offset, boundary, &start, &end);
    if (end >= characterCount() || caption()->text().at(end - 1) != QLatin1Char('\n')) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(end, boundary, startOffset, endOffset);
}

QRect CaptionAccessible::characterRect(int offset) const {
    int start = 0;
    const qsizetype line = lineOf(offset, &start);
    if (line >= caption()->lineCount()) {
        return {};
    }
    const QRect local = caption()->characterRect(line, offset - start);
    return QRect(caption()->mapToGlobal(local.topLeft()), local.size());
}

int CaptionAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = caption()->mapFromGlobal(point);
    const QString text = caption()->text();
    int start = 0;
    for (qsizetype line = 0; line < caption()->lineCount(); ++line) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (caption()->lineRect(line).contains(local)) {
            return start + caption()->offsetAt(line, local.x());
        }
        start = static_cast<int>(end + 1);
    }
    return -1;
}

QString CaptionAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // The text has one font and colour throughout.
    *startOffset = 0;
    *endOffset = characterCount();
    (void)offset;
    return {};
}

} // namespace platform::qt
