/*
 * Drives the main window through loading, ticking, layout, closing and keys, with a settable
 * clock, a message box that records what it is asked, and a folder for the settings file. Most
 * tests set the clock, call start() and then call Timer1_Timer() by hand, so that no real time has
 * to pass; a few let the binding's real timer run instead. A settings file has to be written
 * before start(), because loading reads it. The captions follow the clock only when a tick finds a
 * new second, so a test that expects new text moves the clock before it ticks.
 */
#include "window_fixture.h"

#include "core/countdown.h"
#include "ui/settings_dialog.h"

#include <cmath>

using platform::Answer;

TEST_F(UiTest, LoadShowsTheWorkedExamplesFromTheDefaults) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    EXPECT_EQ(form->window().caption(), "Frohes Erwarten!");
    EXPECT_EQ(form->Datei, folder.file("Harrwerk.INI"));
    EXPECT_EQ(form->target(), core::defaultTarget);
    EXPECT_EQ(form->lblDatum().caption(), " Heute ist Montag, der 1. März 2004 ");
    EXPECT_EQ(form->lblZeit().caption(), " Jetzt ist es 08:30:15 Uhr ");
    // From 1 March 2004 to 14 July 2006 is 865 days, and from 08:30:15 to 11:00:00 is 02:29:45.
    // The note about two digits names 6 April 2006, which is 99 days before the target.
    EXPECT_EQ(
        lines(form->lblNochZeit().caption()),
        (std::vector<std::string>{"Es sind noch 865 Tage,", "02 Stunden 29 Minuten und 45 Sekunden",
                                  "bis zum", "Freitag, 14. Juli 2006", "11:00:00 Uhr",
                                  " Am Donnerstag, 6. April 2006 wird es zweistellig ",
                                  " Aber nicht alle Tage sind Arbeitstage! "}));
    EXPECT_TRUE(form->lblNochZeit().isVisible());
    EXPECT_TRUE(messages.shown.empty());
    // Falling back to the defaults does not write them to disk.
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));

    clock.set(2003, 10, 11, 10, 55, 51);
    form->Timer1_Timer();
    // 1007 days are left here, so the first note names the day with 999 left, eight days after 11
    // October.
    EXPECT_EQ(lines(form->lblNochZeit().caption())[0], "Es sind noch 1.007 Tage,");
    EXPECT_EQ(lines(form->lblNochZeit().caption())[5],
              " Am Sonntag, 19. Oktober 2003 wird es dreistellig ");
}

TEST_F(UiTest, LoadTakesTheTargetFromTheFile) {
    folder.write("Harrwerk.INI", "#2026-12-24#\r\n#18:30:00#\r\n");
    // Exactly nine days before the target, to the second, so the count must be 9 and not 8.
    clock.set(2026, 12, 15, 18, 30, 0);
    start();
    EXPECT_EQ(form->target(), (core::Target{2026, 12, 24, 18, 30, 0}));
    EXPECT_EQ(lines(form->lblNochZeit().caption())[0], "Es sind noch 9 Tage,");
}

TEST_F(UiTest, RegionalSettingsChangedWhileRunningShowAtTheNextSecond) {
    clock.set(2003, 10, 11, 10, 55, 51);
    start();
    core::RegionalSettings changed = toolkit.regional;
    changed.longDatePattern = "d. MMMM yyyy (dddd)";
    changed.groupSeparator = "'";
    changed.timeSeparator = ".";
    toolkit.regional = changed;
    // The toolkit already holds the new settings at this point, but the clock still shows the
    // second of start-up, so the tick below leaves the captions alone.
    binding::announceRegionalSettingsChange();
    form->Timer1_Timer();
    EXPECT_EQ(lines(form->lblNochZeit().caption())[0], "Es sind noch 1.007 Tage,")
        << "nothing changes within the second";

    clock.set(2003, 10, 11, 10, 55, 52);
    form->Timer1_Timer();
    // The expected text is built with the changed settings directly, which shows that the form
    // picked up all of them and not just the separators.
    const core::Captions expected =
        core::buildCaptions(core::defaultTarget, clock.current, changed);
    EXPECT_EQ(form->lblZeit().caption(), " Jetzt ist es 10.55.52 Uhr ");
    EXPECT_EQ(form->lblNochZeit().caption(), expected.countdown);
    EXPECT_EQ(lines(form->lblNochZeit().caption())[0], "Es sind noch 1'007 Tage,");
    EXPECT_EQ(lines(form->lblNochZeit().caption())[3], "14. Juli 2006 (Freitag)");
}

TEST_F(UiTest, ABadFileIsReportedOnceAndTheDefaultsCount) {
    folder.write("Harrwerk.INI", "garbage\r\n");
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(messages.shown[0].question);
    // The warning has to name the full path, so that the user can find the file.
    EXPECT_NE(messages.shown[0].text.find(settingsFile()), std::string::npos);
    EXPECT_EQ(form->target(), core::defaultTarget);
    // Four ticks, each in a new second, rebuild the captions; none of them may report the file
    // again.
    for (int second = 16; second < 20; ++second) {
        clock.set(2004, 3, 1, 8, 30, second);
        form->Timer1_Timer();
    }
    EXPECT_EQ(messages.shown.size(), 1u);
    // The unreadable file stays as it was, byte for byte; neither loading nor ticking replaces it
    // with the defaults.
    EXPECT_EQ(folder.read("Harrwerk.INI"), "garbage\r\n");
}

// Each tick is set for the moment the clock shows its next second, from the reading it showed;
// the first comes a tenth of a second after start-up, for the one-time layout.
TEST_F(UiTest, TicksRebuildOnlyWhenTheSecondChangesAndComeAsItChanges) {
    clock.set(2004, 3, 1, 8, 30, 15, 400);
    start();
    EXPECT_EQ(toolkit.timerStarts, std::vector<int>{100});
    // Tells whether a tick wrote the captions by planting a marker in the time label: if the text
    // is no longer the marker, a rebuild has happened. It plants the marker again, so each call
    // covers the time since the previous one.
    const auto rebuiltSince = [this](const char* marker) {
        const bool rebuilt = form->lblZeit().caption() != marker;
        form->lblZeit().setCaption(marker);
        return rebuilt;
    };
    // Only plants the first marker; the result says nothing yet.
    rebuiltSince("marker");
    struct Step {
        const char* what;
        int hour, minute, second, millisecond;
        bool rebuild;
        int wait; // until the next tick
    };
    // The rows depend on their order, since each is compared with the second left by the row
    // before. The wait is 1000 less the milliseconds of the reading: 500 gives 500, 998 gives 2,
    // 40 gives 960. A clock set back also counts as a new second.
    const Step steps[] = {
        {"the first tick falls within the start-up second", 8, 30, 15, 500, false, 500},
        {"the tick at the change", 8, 30, 16, 0, true, 1000},
        {"a tick that came early, just before the change", 8, 30, 16, 998, false, 2},
        {"the tick just after it", 8, 30, 17, 1, true, 999},
        {"a late tick", 8, 30, 18, 40, true, 960},
        {"the clock set back", 8, 30, 10, 620, true, 380},
        {"a tick within that second", 8, 30, 10, 999, false, 1},
        {"the clock set forward", 9, 0, 0, 5, true, 995},
    };
    for (const Step& step : steps) {
        clock.set(2004, 3, 1, step.hour, step.minute, step.second, step.millisecond);
        const int readsBefore = clock.reads;
        form->Timer1_Timer();
        // With two readings in one tick, the captions and the wait could come from different
        // seconds.
        EXPECT_EQ(clock.reads - readsBefore, 1) << "one clock reading per tick";
        EXPECT_EQ(rebuiltSince("marker"), step.rebuild) << step.what;
        // This holds for the ticks without a rebuild too.
        EXPECT_EQ(form->AltZeit, clock.current) << step.what;
        EXPECT_EQ(toolkit.timerStarts.back(), step.wait) << step.what;
    }
    // The extra one is the 100 ms wait set at start-up.
    EXPECT_EQ(toolkit.timerStarts.size(), std::size(steps) + 1) << "each tick sets the next";
    clock.set(2004, 3, 1, 9, 0, 1);
    form->Timer1_Timer();
    // The label still held the marker, so this proves that the real text comes back.
    EXPECT_EQ(form->lblZeit().caption(), " Jetzt ist es 09:00:01 Uhr ");
}

// On the binding's real timer, with a clock that runs as time passes: after the first tick, each
// tick finds a new second (none comes before the change and finds the old one), the hidden
// window keeps ticking, and a clock set back or forward is shown at the next tick, which is
// never more than a second away.
TEST_F(UiTest, OnTheRealTimerEachTickAfterTheFirstShowsANewSecond) {
    // The first tick, about 100 ms later, is due near 950 ms and so usually still within second
    // 15.
    clock.set(2004, 3, 1, 8, 30, 15, 850);
    clock.run();
    struct Seen {
        core::ClockReading reading;
        std::string timeLine;
    };
    std::vector<Seen> seen;
    // Runs after each tick and stores the reading next to the text shown for it. The number of
    // ticks seen so far decides when to hide the window and when to move the clock.
    toolkit.afterTick = [this, &seen] {
        seen.push_back({clock.last, form->lblZeit().caption()});
        if (seen.size() == 1) {
            form->Hide();
        } else if (seen.size() == 2) {
            // Moved after the second tick, so the third one, seen[2], must show it. The jump made
            // after the fourth is checked in seen[4] in the same way.
            clock.set(2004, 3, 1, 8, 0, 0, 990); // set back, late in its second
        } else if (seen.size() == 4) {
            clock.set(2004, 3, 1, 9, 30, 0, 995); // set forward
        }
    };
    start();
    // Gives up after about ten seconds of waiting, so a timer that has stopped fails the test
    // instead of hanging it.
    for (int waited = 0; seen.size() < 6 && waited < 10'000; waited += 10) {
        binding::wait(10);
    }
    // The hook holds a reference to the local vector and must not outlive it.
    toolkit.afterTick = nullptr;
    // The checks below index up to seen[4], so too few ticks have to end the test here.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_FALSE(form->window().isVisible());
    for (std::size_t tick = 0; tick < seen.size(); ++tick) {
        const core::DateTime time = seen[tick].reading.time;
        const auto twoDigits = [](int value) {
            return (value < 10 ? "0" : "") + std::to_string(value);
        };
        EXPECT_EQ(seen[tick].timeLine, " Jetzt ist es " + twoDigits(time.hour()) + ":" +
                                           twoDigits(time.minute()) + ":" +
                                           twoDigits(time.second()) + " Uhr ")
            << "tick " << tick;
        // The first tick has no predecessor, and it may well repeat the second shown at start-up.
        if (tick > 0) {
            EXPECT_NE(time, seen[tick - 1].reading.time)
                << "tick " << tick << " came before the second changed, at "
                << seen[tick].reading.millisecond << " ms";
        }
    }
    // Compares hours and minutes only, since the exact second depends on when the tick came.
    EXPECT_EQ(seen[2].reading.time.hour() * 60 + seen[2].reading.time.minute(), 8 * 60)
        << "the clock set back is shown at the next tick";
    EXPECT_EQ(seen[4].reading.time.hour() * 60 + seen[4].reading.time.minute(), 9 * 60 + 30)
        << "the clock set forward is shown at the next tick";
    EXPECT_EQ(toolkit.timerStarts.front(), 100);
    for (const int wait : toolkit.timerStarts) {
        EXPECT_LE(wait, 1000);
    }
}

TEST_F(UiTest, TheFirstTickFitsTheWindowOnceAndForAll) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    // The widths are taken before the first tick, because the layout is computed from the labels
    // as they are then.
    const int countdownWidth = form->lblNochZeit().width();
    const int countdownHeight = form->lblNochZeit().height();
    const int timeWidth = form->lblZeit().width();
    const int dateWidth = form->lblDatum().width();
    ASSERT_GT(countdownWidth, 165) << "the label grows to its caption";

    form->Timer1_Timer();
    const int windowWidth = form->window().outerWidth();
    EXPECT_EQ(windowWidth, countdownWidth + 4 * 45);
    EXPECT_EQ(form->lblNochZeit().left(), 45);
    // Positions land on whole pixels of 15 twips.
    const auto onPixels = [](int twips) {
        // For example 1000 / 15 is 66.7, which rounds to pixel 67 and so to 1005 twips.
        return static_cast<int>(std::lround(twips / 15.0)) * 15;
    };
    // Each half is truncated by itself before the subtraction, as in ui::arrangeWindow.
    EXPECT_EQ(form->lblZeit().left(), onPixels(windowWidth / 2 - timeWidth / 2));
    EXPECT_EQ(form->lblDatum().left(), onPixels(windowWidth / 2 - dateWidth / 2));
    EXPECT_EQ(form->cmdEnde().left(), windowWidth - 135 - 1095);
    EXPECT_EQ(form->cmdSet().top(), form->cmdEnde().top());
    EXPECT_EQ(form->cmdSet().top(), 4260);
    EXPECT_EQ(form->cmdSet().left(), form->cmdEnde().left() - 1515 - 90);
    EXPECT_EQ(form->lblNochZeit().top(), 1080);

    // A later, longer caption moves and resizes nothing.
    form->ZielJahr = 2999;
    // Without a new second the tick would not rebuild the caption, and the checks below would
    // prove nothing.
    clock.set(2004, 3, 1, 8, 30, 16);
    form->Timer1_Timer();
    EXPECT_EQ(lines(form->lblNochZeit().caption())[0], "Es sind noch 363.551 Tage,");
    EXPECT_EQ(form->window().outerWidth(), windowWidth);
    // The label grew to its caption before the first tick; from then on its size is fixed, even
    // though this text is longer.
    EXPECT_EQ(form->lblNochZeit().width(), countdownWidth);
    EXPECT_EQ(form->lblNochZeit().height(), countdownHeight);
    EXPECT_EQ(form->lblNochZeit().left(), 45);
}

TEST_F(UiTest, WhenTheFirstTickFallsIntoANewSecondTheLayoutUsesTheNewCaptions) {
    folder.write("Harrwerk.INI", "#2006-07-14#\r\n#11:00:00#\r\n");
    clock.set(2006, 7, 14, 10, 59, 59); // "0 Tage"
    start();
    // The tick has to rebuild the captions first and measure afterwards. In the other order the
    // window would be fitted to the short "0 Tage" text for good.
    clock.set(2003, 10, 11, 10, 55, 51); // "1.007 Tage" and two notes: a taller, wider text
    form->Timer1_Timer();
    EXPECT_EQ(form->window().outerWidth(), form->lblNochZeit().width() + 180);
    // Five lines of countdown, one note each for three and two digits, and the closing line make
    // eight.
    EXPECT_EQ(lines(form->lblNochZeit().caption()).size(), 8u);
}

TEST_F(UiTest, CloseAsksAndNoKeepsTheWindowAndTheCountdownRunning) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    messages.answers = {Answer::No};
    form->cmdEnde().click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].question);
    EXPECT_EQ(messages.shown[0].text, "... jetzt beenden?");
    EXPECT_EQ(messages.shown[0].title, "Programm ...");
    EXPECT_TRUE(form->window().isVisible());
    // The toolkit's status is still -1, so no quit was requested.
    EXPECT_EQ(toolkit.quitStatus, -1);

    // The close box asks the same question.
    messages.answers = {Answer::No};
    binding::closeAsWindowSystem(form->window());
    // The list keeps growing, so the second question brings the count to two.
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(form->window().isVisible());

    clock.set(2004, 3, 1, 8, 30, 16);
    form->Timer1_Timer();
    EXPECT_EQ(form->lblZeit().caption(), " Jetzt ist es 08:30:16 Uhr ");
}

TEST_F(UiTest, YesEndsTheProgramWithStatusZero) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    messages.answers = {Answer::Yes};
    // Deferred, so that the close happens inside the event loop started below, as it would for a
    // user.
    toolkit.defer([this] { binding::closeAsWindowSystem(form->window()); });
    // A safety net so that a broken close cannot hang the test run.
    const auto safetyNet = toolkit.createTimer([this] { toolkit.quit(99); });
    safetyNet->start(5000);
    // Blocks until something quits the loop: the form with 0, or the safety net after five seconds
    // with 99, which fails here.
    EXPECT_EQ(binding::runUntilQuit(), 0);
    EXPECT_FALSE(form->window().isVisible());
    EXPECT_EQ(toolkit.quitStatus, 0);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(UiTest, EnterPressesTheFocusedButtonAndEscTheCancelButton) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    binding::activate(form->window());
    EXPECT_TRUE(form->cmdEnde().hasFocus());

    messages.answers = {Answer::No};
    binding::press(form->window(), binding::Key::Enter);
    EXPECT_EQ(messages.shown.size(), 1u) << "Enter pressed cmdEnde";
    EXPECT_TRUE(form->window().isVisible());

    binding::press(form->window(), binding::Key::Escape);
    // The count stays at one: had Esc reached cmdEnde, a second question would have been recorded.
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(form->window().isVisible()) << "Esc pressed cmdSet, which hides the window";
    ASSERT_NE(form->settingsDialog(), nullptr);
    EXPECT_TRUE(form->settingsDialog()->window().isVisible());
}

TEST_F(UiTest, LoadFinishesBeforeTheFirstTickWhileTheRealBoxIsUp) {
    // The binding's own box runs an event loop of its own while it waits for the user.
    folder.write("Harrwerk.INI", "garbage\r\n");
    clock.set(2004, 3, 1, 8, 30, 15);
    const auto box = binding::makeMessageBox();
    const platform::Services withBox{toolkit, clock, *box, beeper, services.location};
    // Stays -1 if the callback never runs, which the check for 0 below would catch.
    int readsWhileShown = -1;
    // Set up before Load(), which does not return while the box is up. The box stays for 450 ms,
    // well beyond the 100 ms of the first tick, so a timer started too early would have read the
    // clock by then.
    binding::pressInNextBox(binding::Key::Enter, 450, [&] { readsWhileShown = clock.reads; });
    // Built by hand instead of with start(), so that the form gets the real box.
    form = std::make_unique<ui::frmHarrwerk>(withBox);
    form->Load();
    EXPECT_EQ(readsWhileShown, 0) << "no tick ran while the box was up";
    const int countdownWidth = form->lblNochZeit().width();
    form->Show();
    // Long enough for the first tick, 100 ms after start-up, to do the layout.
    binding::wait(350);
    EXPECT_EQ(form->window().outerWidth(), countdownWidth + 4 * 45) << "laid out with margins";
    EXPECT_EQ(form->cmdEnde().left(), form->window().outerWidth() - 135 - 1095);
}
