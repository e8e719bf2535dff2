// The main window under clock faults, bad files at start-up, and a whole day of ticks.
#include "window_fixture.h"

#include "core/countdown.h"

#include <sys/stat.h>

namespace {

core::DateTime at(int year, int month, int day, int hour, int minute, int second) {
    return *core::DateTime::fromParts(year, month, day, hour, minute, second);
}

std::string twoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

TEST_F(UiTest, TheDisplayFollowsEveryClockJumpAtTheNextTick) {
    folder.write("Harrwerk.INI", "#2026-12-24#\r\n#18:00:00#\r\n");
    clock.set(2026, 12, 15, 12, 0, 0);
    start();
    form->Timer1_Timer();
    struct Step {
        const char* what;
        core::DateTime now;
        const char* dateLine;
        const char* timeLine;
        const char* daysLine;
        const char* hoursLine;
    };
    const Step steps[] = {
        {"a second forward", at(2026, 12, 15, 12, 0, 1),
         " Heute ist Dienstag, der 15. Dezember 2026 ", " Jetzt ist es 12:00:01 Uhr ",
         "Es sind noch 9 Tage,", "05 Stunden 59 Minuten und 59 Sekunden"},
        {"seconds back", at(2026, 12, 15, 11, 59, 50),
         " Heute ist Dienstag, der 15. Dezember 2026 ", " Jetzt ist es 11:59:50 Uhr ",
         "Es sind noch 9 Tage,", "06 Stunden 00 Minuten und 10 Sekunden"},
        {"hours forward", at(2026, 12, 15, 17, 59, 50),
         " Heute ist Dienstag, der 15. Dezember 2026 ", " Jetzt ist es 17:59:50 Uhr ",
         "Es sind noch 9 Tage,", "00 Stunden 00 Minuten und 10 Sekunden"},
        {"across midnight", at(2026, 12, 16, 0, 0, 5),
         " Heute ist Mittwoch, der 16. Dezember 2026 ", " Jetzt ist es 00:00:05 Uhr ",
         "Es sind noch 8 Tage,", "17 Stunden 59 Minuten und 55 Sekunden"},
        {"back across midnight", at(2026, 12, 15, 23, 59, 59),
         " Heute ist Dienstag, der 15. Dezember 2026 ", " Jetzt ist es 23:59:59 Uhr ",
         "Es sind noch 8 Tage,", "18 Stunden 00 Minuten und 01 Sekunden"},
        {"days back", at(2026, 12, 1, 18, 0, 0), " Heute ist Dienstag, der 1. Dezember 2026 ",
         " Jetzt ist es 18:00:00 Uhr ", "Es sind noch 23 Tage,",
         "00 Stunden 00 Minuten und 00 Sekunden"},
        {"past the target", at(2026, 12, 24, 18, 0, 1),
         " Heute ist Donnerstag, der 24. Dezember 2026 ", " Jetzt ist es 18:00:01 Uhr ",
         "Es sind noch -1 Tage,", "00 Stunden 00 Minuten und 01 Sekunden"},
        {"back before the target", at(2026, 12, 24, 17, 59, 59),
         " Heute ist Donnerstag, der 24. Dezember 2026 ", " Jetzt ist es 17:59:59 Uhr ",
         "Es sind noch 0 Tage,", "00 Stunden 00 Minuten und 01 Sekunden"},
        {"years forward", at(2031, 12, 24, 18, 0, 0), " Heute ist Mittwoch, der 24. Dezember 2031 ",
         " Jetzt ist es 18:00:00 Uhr ", "Es sind noch -1.826 Tage,",
         "00 Stunden 00 Minuten und 00 Sekunden"},
    };
    for (const Step& step : steps) {
        clock.current = step.now;
        form->Timer1_Timer();
        EXPECT_EQ(form->lblDatum().caption(), step.dateLine) << step.what;
        EXPECT_EQ(form->lblZeit().caption(), step.timeLine) << step.what;
        const auto text = lines(form->lblNochZeit().caption());
        EXPECT_EQ(text[0], step.daysLine) << step.what;
        EXPECT_EQ(text[1], step.hoursLine) << step.what;
    }
}

TEST_F(UiTest, ADaylightSavingChangeIsCountedAsTheClockShowsIt) {
    // The count is the difference of the two local clock readings: when the clock skips an
    // hour in spring, the count loses that hour at once; in autumn it gains it back.
    folder.write("Harrwerk.INI", "#2027-03-28#\r\n#12:00:00#\r\n");
    clock.set(2027, 3, 28, 1, 59, 59);
    start();
    EXPECT_EQ(lines(form->lblNochZeit().caption())[1], "10 Stunden 00 Minuten und 01 Sekunden");
    clock.set(2027, 3, 28, 3, 0, 0);
    form->Timer1_Timer();
    EXPECT_EQ(lines(form->lblNochZeit().caption())[1], "09 Stunden 00 Minuten und 00 Sekunden");

    form->setTarget({2027, 10, 31, 12, 0, 0});
    clock.set(2027, 10, 31, 2, 59, 59);
    form->Timer1_Timer();
    EXPECT_EQ(lines(form->lblNochZeit().caption())[1], "09 Stunden 00 Minuten und 01 Sekunden");
    clock.set(2027, 10, 31, 2, 0, 0);
    form->Timer1_Timer();
    EXPECT_EQ(lines(form->lblNochZeit().caption())[1], "10 Stunden 00 Minuten und 00 Sekunden");
}

TEST_F(UiTest, StartUpWithAFileThatIsNoFileShowsTheReasonOnceAndCounts) {
    const std::function<void(const std::string&)> makers[] = {
        [](const std::string& path) {
            std::filesystem::create_directory(TempFolder::fromUtf8(path));
        },
#ifndef _WIN32
        [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
        [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
#endif
    };
    for (const auto& make : makers) {
        std::filesystem::remove(TempFolder::fromUtf8(settingsFile()));
        make(settingsFile());
        messages.shown.clear();
        clock.set(2004, 3, 1, 8, 30, 15);
        start();
        for (int second = 16; second < 19; ++second) {
            clock.set(2004, 3, 1, 8, 30, second);
            form->Timer1_Timer();
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_NE(messages.shown[0].text.find("keine gewöhnliche Datei"), std::string::npos);
        EXPECT_EQ(form->target(), core::defaultTarget);
        EXPECT_EQ(lines(form->lblNochZeit().caption())[1], "02 Stunden 29 Minuten und 42 Sekunden");
        form.reset();
        settle();
    }
}

// 24 hours of ticks as the timer brings them: one as each second begins, a few milliseconds
// late, and one rebuild each.
TEST_F(UiTest, ADayOfTicksKeepsEveryCaptionRight) {
    folder.write("Harrwerk.INI", "#2026-12-24#\r\n#18:00:00#\r\n");
    const core::DateTime begin = at(2026, 12, 15, 12, 0, 0);
    clock.current = begin;
    start();
    const core::DateTime target = at(2026, 12, 24, 18, 0, 0);
    for (std::int64_t second = 0; second < 86'400; ++second) {
        const core::DateTime now = begin + std::chrono::seconds{second};
        clock.current = now;
        clock.millisecond = static_cast<int>(second % 5);
        form->Timer1_Timer();
        ASSERT_EQ(toolkit.timerStarts.back(), 1000 - clock.millisecond) << second;
        if (second % 997 == 0 || second == 86'399) {
            ASSERT_EQ(form->lblZeit().caption(), " Jetzt ist es " + twoDigits(now.hour()) + ":" +
                                                     twoDigits(now.minute()) + ":" +
                                                     twoDigits(now.second()) + " Uhr ")
                << second;
            const std::int64_t left = (target - now).count();
            const auto text = lines(form->lblNochZeit().caption());
            ASSERT_EQ(text[0], "Es sind noch " + std::to_string(left / 86'400) + " Tage,");
            ASSERT_EQ(text[1], twoDigits(static_cast<int>(left % 86'400 / 3600)) + " Stunden " +
                                   twoDigits(static_cast<int>(left % 3600 / 60)) + " Minuten und " +
                                   twoDigits(static_cast<int>(left % 60)) + " Sekunden");
        }
    }
    EXPECT_EQ(form->lblDatum().caption(), " Heute ist Mittwoch, der 16. Dezember 2026 ");
    EXPECT_EQ(clock.reads, 86'400 + 1);
}
