#include "platform/qt/qt_label.h"

#include "platform/qt/qt_units.h"
#include "platform/qt/whole_frame_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace platform::qt {

namespace {

common::Reading readingOf(char32_t code) {
    switch (QChar::direction(code)) {
    case QChar::DirL:
    case QChar::DirEN:
        return common::Reading::LeftToRight;
    case QChar::DirR:
    case QChar::DirAL:
        return common::Reading::RightToLeft;
    case QChar::DirNSM:
        return common::Reading::Attached;
    default:
        return common::Reading::Neutral;
    }
}

// A decorative label to assistive tools: no element at all. Qt drops whatever an element that
// is not valid tells them, so the light copy of the credit never speaks and is read once.
class DecorativeAccessible final : public QAccessibleWidget {
public:
    explicit DecorativeAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::NoRole) {}
    bool isValid() const override { return false; }
};

QAccessibleInterface* decorativeFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(DecorativeLabel::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        return new DecorativeAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

// The caption as assistive tools read it: lines broken by LF, spaces as they are.
QString accessibleText(const std::string& caption) {
    return toQString(caption).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// A decorative copy is transparent and frameless: it only gives the label it lies over its
// look.
QLabel* makeLabel(QWidget* parent, const LabelDesign& design) {
    if (design.decorative) {
        // Qt keeps a factory once however often it is installed; it asks the one installed
        // last first, so this one comes before Qt's own for labels.
        QAccessible::installFactory(decorativeFactory);
        return new DecorativeLabel(parent);
    }
    if (design.border) {
        return new WholeFrameLabel(parent);
    }
    return new QLabel(parent);
}

} // namespace

QtLabel::QtLabel(QWidget* parent, const Twips& twips, const LabelDesign& design)
    : QtControl<common::LabelBase>(makeLabel(parent, design), twips, design.autoSize) {
    QLabel* const widget = label();
    widget->setTextFormat(Qt::PlainText);
    // From the top, so that a label whose size is kept shows an empty band below a caption
    // that lost a line.
    widget->setAlignment(toQtAlignment(design.alignment) | Qt::AlignTop);
    widget->setFont(toQFont(design.font));
    // A colour the design leaves open stays unset, so that it comes from the application's
    // palette and follows it when the colour scheme changes.
    QPalette palette = widget->palette();
    if (design.foreground) {
        palette.setColor(QPalette::WindowText, toQColor(*design.foreground));
    }
    if (design.background) {
        palette.setColor(QPalette::Window, toQColor(*design.background));
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
    place(design.bounds);
    // Shown, as every label is until it is hidden, also when its window is already on the
    // screen.
    widget->show();
    setFirstCaption(design.caption);
}

QLabel* QtLabel::label() const {
    return static_cast<QLabel*>(widget());
}

void QtLabel::showCaption(const std::string& caption) {
    // As a message box's text, each line keeps the space it ends with, which Qt would leave
    // out of the label's width; the marks keep the reading order.
    const QString drawn = QString::fromStdU16String(
        common::drawnCaption(captionText(caption).toStdString(), readingOf, u"\n"));
    // Assistive tools read the caption itself, never what only drawing needs. Setting the name
    // tells them of the change, so only a new one is set; QLabel then tells them nothing more.
    const QString name = accessibleText(caption);
    if (label()->accessibleName() != name) {
        label()->setAccessibleName(name);
    }
    label()->setText(drawn);
    nameBuddy();
}

void QtLabel::fitToCaption() {
    label()->resize(label()->sizeHint());
}

void QtLabel::showWidget(bool shown) {
    widget()->setVisible(shown);
}

void QtLabel::setLabelFor(Control& control) {
    if (const auto* named = dynamic_cast<const WidgetControl*>(&control)) {
        label()->setBuddy(named->widget());
        nameBuddy();
    }
}

void QtLabel::nameBuddy() {
    // The controls with an accessibility class of their own (the calendar's days, the time
    // fields) read their name from their widget rather than from Qt's search for a label.
    if (QWidget* buddy = label()->buddy()) {
        const QString name = accessibleText(caption());
        if (buddy->accessibleName() != name) {
            buddy->setAccessibleName(name);
        }
    }
}

} // namespace platform::qt
