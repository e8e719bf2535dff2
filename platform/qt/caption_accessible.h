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
    // Qt's own text interface finds the lines at the line breaks of text(), so the lines are
    // read as they are shown, and each line break belongs to the line before it.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    CaptionWidget* caption() const;
};

// Makes Qt ask for a CaptionAccessible for every CaptionWidget. Qt keeps a factory once
// however often it is installed, and forgets it with its application.
void installCaptionAccessibility();

} // namespace platform::qt
