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
    QAccessible::installFactory(captionFactory);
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

QRect CaptionAccessible::characterRect(int offset) const {
    const QString text = caption()->text();
    const int at = std::clamp(offset, 0, static_cast<int>(text.size()));
    // A negative start would make lastIndexOf search from the end.
    const int start =
        at == 0 ? 0 : static_cast<int>(text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1);
    const qsizetype line = text.left(at).count(QLatin1Char('\n'));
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

QString CaptionAccessible::attributes(int, int* startOffset, int* endOffset) const {
    // The text has one font and colour throughout.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace platform::qt
