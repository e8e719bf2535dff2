#pragma once

#include <QAccessibleWidget>

namespace platform::qt {

class CaptionWidget;

// Lets assistive tools read a CaptionWidget as they read a QLabel: static text named by its
// caption, with the text interface for reading it line by line, and the control it labels.
class CaptionAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CaptionAccessible(CaptionWidget* widget);

    QString text(QAccessible::Text type) const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The text interface. The text cannot be selected and has no cursor.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    CaptionWidget* caption() const;
    // The line that holds offset, and the offset at which that line starts.
    qsizetype lineOf(int offset, int* lineStart) const;
};

// Makes Qt ask for a CaptionAccessible for every CaptionWidget; once is enough.
void installCaptionAccessibility();

} // namespace platform::qt
