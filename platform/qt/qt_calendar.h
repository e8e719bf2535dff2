#pragma once

#include "platform/common/calendar_base.h"
#include "platform/qt/qt_control.h"

#include <QObject>

class QCalendarWidget;

namespace platform::qt {

// Qt's month calendar. What screen readers find of it is calendar_accessible's.
class QtCalendar final : public QtControl<common::CalendarBase> {
public:
    QtCalendar(QWidget* parent, const Twips& twips, const CalendarDesign& design);
    ~QtCalendar() override;
    QtCalendar(const QtCalendar&) = delete;
    QtCalendar& operator=(const QtCalendar&) = delete;

    QCalendarWidget* calendar() const;

    // The control of a calendar widget, while it has one: the widget outlives its control
    // until its window's deferred deletion.
    static const QtCalendar* of(const QCalendarWidget* widget);

private:
    common::CalendarDate selected() const override;
    void select(const common::CalendarDate& date) override;

    // Hears the widget's signals for as long as this control lives.
    QObject m_listener;
};

} // namespace platform::qt
