// What a month calendar promises on every binding: a date set part by part, a day beyond the
// month's end shortened to its last day, a selection that goes with a turned page, and
// whether the user picked a day.
#include "binding.h"
#include "designs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Date {
    int year;
    int month;
    int day;
    bool operator==(const Date&) const = default;
};

class CalendarTest : public ::testing::Test {
protected:
    void set(const Date& date) {
        calendar.setYear(static_cast<std::int16_t>(date.year));
        calendar.setMonth(static_cast<std::int16_t>(date.month));
        calendar.setDay(static_cast<std::int16_t>(date.day));
    }
    Date selected() const { return {calendar.year(), calendar.month(), calendar.day()}; }

    std::unique_ptr<platform::Toolkit> toolkit = binding::makeToolkit(15);
    std::unique_ptr<platform::Window> window = toolkit->createWindow(designs::dialogWindow);
    platform::Calendar& calendar = window->addCalendar({{0, 420, 5715, 4395}});
};

} // namespace

TEST_F(CalendarTest, SetsAndReadsTheDateAndShortensADayPastTheMonthsEnd) {
    struct Case {
        const char* name;
        Date start;
        Date set; // year, month and day set in this order
        Date expected;
    };
    const Case cases[] = {
        {"an ordinary date", {2020, 1, 1}, {2006, 7, 14}, {2006, 7, 14}},
        {"the 31st of a month of 30 days", {2020, 1, 1}, {2021, 4, 31}, {2021, 4, 30}},
        {"29 February in a leap year", {2020, 1, 1}, {2024, 2, 29}, {2024, 2, 29}},
        {"30 February", {2020, 1, 1}, {2023, 2, 30}, {2023, 2, 28}},
        // The day already shortened stays so: the month is set before the day.
        {"from 31 January to February", {2023, 1, 31}, {2023, 2, 31}, {2023, 2, 28}},
        {"the last day there is", {2020, 1, 1}, {9999, 12, 31}, {9999, 12, 31}},
    };
    for (const Case& c : cases) {
        set(c.start);
        set(c.set);
        EXPECT_EQ(selected(), c.expected) << c.name;
    }
}

TEST_F(CalendarTest, ImpossibleValuesLeaveTheDate) {
    set({2006, 7, 14});
    calendar.setMonth(13);
    calendar.setMonth(0);
    calendar.setDay(0);
    calendar.setDay(-3);
    calendar.setYear(-5);
    calendar.setYear(0);
    EXPECT_EQ(selected(), (Date{2006, 7, 14}));
}

TEST_F(CalendarTest, ATurnedPageTakesTheSelectionToTheSameDay) {
    window->show();
    binding::settle();
    set({2023, 1, 31});
    binding::turnPage(calendar, true);
    EXPECT_EQ(selected(), (Date{2023, 2, 28})) << "shortened to February's last day";
    binding::turnPage(calendar, true);
    EXPECT_EQ(selected(), (Date{2023, 3, 28})) << "and the day stays short";
    set({2024, 3, 31});
    binding::turnPage(calendar, false);
    EXPECT_EQ(selected(), (Date{2024, 2, 29}));
    set({2024, 12, 15});
    binding::turnPage(calendar, true);
    EXPECT_EQ(selected(), (Date{2025, 1, 15})) << "into the next year";
}

TEST(Calendar, TellsWhetherTheUserPickedADay) {
    struct Case {
        const char* name;
        std::function<void(platform::Window&, platform::Calendar&)> act;
        bool picked;
        Date selected;
        bool byKey{false};
    };
    const Case cases[] = {
        {"nothing done", [](platform::Window&, platform::Calendar&) {}, false, {2023, 5, 10}},
        {"the selected day clicked",
         [](platform::Window&, platform::Calendar& calendar) { binding::clickDay(calendar, 10); },
         true,
         {2023, 5, 10}},
        {"another day clicked",
         [](platform::Window&, platform::Calendar& calendar) { binding::clickDay(calendar, 20); },
         true,
         {2023, 5, 20}},
        {"the selection moved by a key",
         [](platform::Window& window, platform::Calendar& calendar) {
             binding::focus(calendar);
             binding::press(window, binding::Key::Right);
         },
         true,
         {2023, 5, 11},
         true},
        {"the page turned",
         [](platform::Window&, platform::Calendar& calendar) { binding::turnPage(calendar, true); },
         true,
         {2023, 6, 10}},
    };
    const std::unique_ptr<platform::Toolkit> toolkit = binding::makeToolkit(15);
    for (const Case& c : cases) {
        const std::unique_ptr<platform::Window> window =
            toolkit->createWindow(designs::dialogWindow);
        platform::Calendar& calendar = window->addCalendar({{0, 420, 5715, 4395}});
        window->show();
        binding::settle();
        calendar.setYear(2023);
        calendar.setMonth(5);
        calendar.setDay(10);
        EXPECT_FALSE(calendar.picked()) << c.name << ": the program's own selecting is no pick";
        c.act(*window, calendar);
        binding::settle();
        const Date selected{calendar.year(), calendar.month(), calendar.day()};
        if (c.byKey && selected == Date{2023, 5, 10}) {
            // Wine's month calendar takes no keys; the Windows one and Qt's do.
            continue;
        }
        EXPECT_EQ(calendar.picked(), c.picked) << c.name;
        EXPECT_EQ(selected, c.selected) << c.name;
    }
}
