/*
 * Implements labels, buttons, text boxes and calendars over Qt widgets, converting between the
 * callers' twips and the widgets' pixels. Each constructor makes its widget, applies the design
 * and places it; later calls go straight to the widget, which holds most of the state. Labels are
 * the exception: they keep their caption and wanted visibility themselves, and the widget follows
 * the visibility from the event loop. A widget can outlive its control, so buttons and calendars
 * cut their signal connections in their destructors.
 */
#include "platform/qt/qt_controls.h"

#include "platform/qt/calendar_pool.h"
#include "platform/qt/caption_widget.h"
#include "platform/qt/filtering_line_edit.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>

namespace platform::qt {

// The widget's pixels are the only store, so a position set in twips comes back as whatever its
// whole-pixel place converts to.
template <typename Base> int QtControl<Base>::left() const {
    return m_twips.fromPixels(m_widget->x());
}
template <typename Base> void QtControl<Base>::setLeft(int twips) {
    m_widget->move(m_twips.toPixels(twips), m_widget->y());
}
template <typename Base> int QtControl<Base>::top() const {
    return m_twips.fromPixels(m_widget->y());
}
template <typename Base> void QtControl<Base>::setTop(int twips) {
    m_widget->move(m_widget->x(), m_twips.toPixels(twips));
}
template <typename Base> int QtControl<Base>::width() const {
    return m_twips.fromPixels(m_widget->width());
}
template <typename Base> void QtControl<Base>::setWidth(int twips) {
    m_widget->resize(m_twips.toPixels(twips), m_widget->height());
}
template <typename Base> int QtControl<Base>::height() const {
    return m_twips.fromPixels(m_widget->height());
}
template <typename Base> void QtControl<Base>::place(const Bounds& bounds) {
    m_widget->setGeometry(m_twips.toPixels(bounds.left), m_twips.toPixels(bounds.top),
                          m_twips.toPixels(bounds.width), m_twips.toPixels(bounds.height));
}

// The member templates are defined in this file, so a further Base used from other source files
// needs a line here, or the link fails.
template class QtControl<Label>;
template class QtControl<Button>;
template class QtControl<TextBox>;
template class QtControl<Calendar>;

QtLabel::QtLabel(QWidget* parent, Twips twips, const LabelDesign& design)
    : QtControl<Label>(new CaptionWidget(parent), twips), m_autoSize(design.autoSize),
      m_visibility(std::make_shared<Visibility>()) {
    CaptionWidget* const widget = label();
    widget->setTextAlignment(toQtAlignment(design.alignment));
    widget->setFont(toQFont(design.font));
    if (design.border) {
        widget->setFrameStyle(QFrame::Box | QFrame::Plain);
        widget->setLineWidth(1);
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, toQColor(design.foreground));
    if (design.background) {
        palette.setColor(QPalette::Window, toQColor(*design.background));
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
    // Placed before the caption is set: for an auto-size label setCaption() then replaces the
    // design's width and height with the text's size. The other order would bring the design's
    // size back.
    place(design.bounds);
    setCaption(design.caption);
}

CaptionWidget* QtLabel::label() const {
    return static_cast<CaptionWidget*>(widget());
}

void QtLabel::setCaption(const std::string& caption) {
    // An unchanged caption costs nothing, but an empty one always goes through, so that the
    // constructor's call also sizes an auto-size label that has no text.
    if (caption == m_caption && !caption.empty()) {
        return;
    }
    m_caption = caption;
    // Only the widget's text has its line ends changed; m_caption keeps the caller's form, which
    // the comparison above needs.
    label()->setText(toQString(caption).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    nameBuddy();
    if (m_autoSize) {
        label()->resize(label()->sizeHint());
    }
}

// Answers with the last setting asked for, which the widget may not show until the queued call has
// run.
bool QtLabel::isVisible() const {
    return m_visibility->shown;
}

void QtLabel::setVisible(bool visible) {
    // A label hidden while its caption changes and shown again in the same handler has
    // nothing to show meanwhile: nothing is painted before the handler returns. The widget
    // follows the last setting once it has, so such a pair costs no repaint.
    m_visibility->shown = visible;
    // One queued call serves all settings made before it runs, since it reads the value at that
    // time. After setVisible(false) and setVisible(true) on a shown label it finds shown true and
    // the widget not hidden, and does nothing.
    if (m_visibility->queued) {
        return;
    }
    m_visibility->queued = true;
    QMetaObject::invokeMethod(
        widget(),
        [widget = widget(), weak = std::weak_ptr<Visibility>(m_visibility)] {
            // The queued call is dropped with the widget; the weak pointer covers the other case,
            // a label destroyed while its widget still lives.
            const auto visibility = weak.lock();
            if (!visibility) {
                return;
            }
            visibility->queued = false;
            // Equal values mean that widget and setting disagree. isHidden() is asked because
            // isVisible() is also false while only the parent is hidden.
            if (widget->isHidden() == visibility->shown) {
                widget->setVisible(visibility->shown);
            }
        },
        Qt::QueuedConnection);
}

void QtLabel::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize) {
        label()->resize(label()->sizeHint());
    }
}

void QtLabel::setLabelFor(Control& control) {
    // A control that is not built on a widget of this binding is passed over without effect.
    if (const auto* named = dynamic_cast<const WidgetControl*>(&control)) {
        label()->setBuddy(named->widget());
        // The caption may have been set before the buddy was known; later captions rename the
        // buddy through setCaption().
        nameBuddy();
    }
}

void QtLabel::nameBuddy() {
    // Qt names a control after the text of its QLabel buddy, and this label keeps its text
    // to itself; the control is named explicitly instead.
    if (QWidget* buddy = label()->buddy()) {
        buddy->setAccessibleName(label()->text());
    }
}

QtButton::QtButton(QWidget* parent, Twips twips, const ButtonDesign& design)
    : QtControl<Button>(new QPushButton(parent), twips), m_role(design.role) {
    QPushButton* const widget = button();
    widget->setText(toQString(design.caption));
    widget->setFont(toQFont(design.font));
    // In a dialog Qt makes push buttons auto-default, and a focused one would then take Enter from
    // the design's default button.
    widget->setAutoDefault(false);
    widget->setDefault(design.role == ButtonRole::Default ||
                       design.role == ButtonRole::DefaultAndCancel);
    place(design.bounds);
    m_connection = QObject::connect(widget, &QPushButton::clicked, [this] {
        if (m_onClick) {
            m_onClick();
        }
    });
}

QtButton::~QtButton() {
    // The connection was made without a receiver object that could end it, and its handler uses
    // this control, so it must go before the control does.
    QObject::disconnect(m_connection);
}

QPushButton* QtButton::button() const {
    return static_cast<QPushButton*>(widget());
}
void QtButton::click() {
    // Goes through the widget, so the handler runs by way of the clicked signal as for a user's
    // click, and a disabled button does nothing.
    button()->click();
}
void QtButton::setFocus() {
    widget()->setFocus(Qt::OtherFocusReason);
}
bool QtButton::hasFocus() const {
    return widget()->hasFocus();
}

QtTextBox::QtTextBox(QWidget* parent, Twips twips, const TextBoxDesign& design)
    : QtControl<TextBox>(new FilteringLineEdit(parent), twips) {
    QLineEdit* const widget = lineEdit();
    widget->setAlignment(toQtAlignment(design.alignment) | Qt::AlignVCenter);
    // Zero or less sets no limit of the design's own and leaves the widget's.
    if (design.maxLength > 0) {
        widget->setMaxLength(design.maxLength);
    }
    widget->setFont(toQFont(design.font));
    place(design.bounds);
}

QLineEdit* QtTextBox::lineEdit() const {
    return static_cast<QLineEdit*>(widget());
}
std::string QtTextBox::text() const {
    return lineEdit()->text().toStdString();
}
void QtTextBox::setText(const std::string& text) {
    lineEdit()->setText(toQString(text));
}
void QtTextBox::setOnKeyPress(std::function<std::uint32_t(std::uint32_t)> handler) {
    static_cast<FilteringLineEdit*>(widget())->onKeyPress = std::move(handler);
}
void QtTextBox::setFocus() {
    widget()->setFocus(Qt::OtherFocusReason);
}
bool QtTextBox::hasFocus() const {
    return widget()->hasFocus();
}

QtCalendar::QtCalendar(QWidget* parent, Twips twips, const CalendarDesign& design,
                       const std::shared_ptr<CalendarPool>& pool)
    : QtControl<Calendar>(pool ? pool->take(parent) : new QCalendarWidget(parent), twips),
      m_pool(pool) {
    QCalendarWidget* const widget = calendar();
    widget->setDateRange(QDate(core::DateTime::firstYear, 1, 1),
                         QDate(core::DateTime::lastYear, 12, 31));
    widget->setGridVisible(true);
    widget->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    place(design.bounds);
    // A year typed into the header, a month chosen from its menu or a page turned with the
    // arrows shows another month; the selection moves with it to the same day, as in a month
    // calendar whose year and month fields are part of the date it holds.
    m_pageFollower = QObject::connect(
        widget, &QCalendarWidget::currentPageChanged, widget, [this](int year, int month) {
            // select() turns the page too and can raise this signal again; the selection is then
            // already in the month shown, and the check ends the loop. Turning from 31 January to
            // February 2023 selects the 28th, and going on to March selects 28 March, as the 31 is
            // not remembered.
            const QDate selected = calendar()->selectedDate();
            if (selected.year() != year || selected.month() != month) {
                select(year, month, selected.day());
            }
        });
}

// The follower is cut first, because a widget given back to the pool lives on and its handler uses
// this control. Without a pool, or once the pool is gone, the widget is left to its parent.
QtCalendar::~QtCalendar() {
    QObject::disconnect(m_pageFollower);
    if (const auto pool = m_pool.lock()) {
        pool->give(calendar());
    }
}

QCalendarWidget* QtCalendar::calendar() const {
    return static_cast<QCalendarWidget*>(widget());
}

std::int16_t QtCalendar::year() const {
    return static_cast<std::int16_t>(calendar()->selectedDate().year());
}
std::int16_t QtCalendar::month() const {
    return static_cast<std::int16_t>(calendar()->selectedDate().month());
}
std::int16_t QtCalendar::day() const {
    return static_cast<std::int16_t>(calendar()->selectedDate().day());
}

// A year or month out of range, or a day below 1, leaves the selection as it is, while a day past
// the month's end becomes its last: 31 April selects 30 April.
void QtCalendar::select(int year, int month, int day) {
    if (month < 1 || month > 12 || year < core::DateTime::firstYear ||
        year > core::DateTime::lastYear || day < 1) {
        return;
    }
    const int lastDay = QDate(year, month, 1).daysInMonth();
    const QDate date(year, month, day < lastDay ? day : lastDay);
    calendar()->setSelectedDate(date);
    calendar()->setCurrentPage(date.year(), date.month());
}

// Each setter keeps the other two parts of the current selection, so their order matters. From 15
// February 2023 to 31 March, setMonth(3) and then setDay(31) arrives; setDay(31) first is cut to
// 28, and setMonth(3) then gives 28 March.
void QtCalendar::setYear(std::int16_t year) {
    select(year, this->month(), this->day());
}
void QtCalendar::setMonth(std::int16_t month) {
    select(this->year(), month, this->day());
}
void QtCalendar::setDay(std::int16_t day) {
    select(this->year(), this->month(), day);
}

} // namespace platform::qt
