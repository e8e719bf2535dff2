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
    EXPECT_EQ(
        lines(form->lblNochZeit().caption()),
        (std::vector<std::string>{"Es sind noch 865 Tage,", "02 Stunden 29 Minuten und 45 Sekunden",
                                  "bis zum", "Freitag, 14. Juli 2006", "11:00:00 Uhr",
                                  " Am Donnerstag, 6. April 2006 wird es zweistellig ",
                                  " Aber nicht alle Tage sind Arbeitstage! "}));
    EXPECT_TRUE(form->lblNochZeit().isVisible());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));

    clock.set(2003, 10, 11, 10, 55, 51);
    form->Timer1_Timer();
    EXPECT_EQ(lines(form->lblNochZeit().caption())[0], "Es sind noch 1.007 Tage,");
    EXPECT_EQ(lines(form->lblNochZeit().caption())[5],
              " Am Sonntag, 19. Oktober 2003 wird es dreistellig ");
}

TEST_F(UiTest, LoadTakesTheTargetFromTheFile) {
    folder.write("Harrwerk.INI", "#2026-12-24#\r\n#18:30:00#\r\n");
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
    binding::announceRegionalSettingsChange();
    form->Timer1_Timer();
    EXPECT_EQ(lines(form->lblNochZeit().caption())[0], "Es sind noch 1.007 Tage,")
        << "nothing changes within the second";

    clock.set(2003, 10, 11, 10, 55, 52);
    form->Timer1_Timer();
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
    EXPECT_NE(messages.shown[0].text.find(settingsFile()), std::string::npos);
    EXPECT_EQ(form->target(), core::defaultTarget);
    for (int second = 16; second < 20; ++second) {
        clock.set(2004, 3, 1, 8, 30, second);
        form->Timer1_Timer();
    }
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(folder.read("Harrwerk.INI"), "garbage\r\n");
}

TEST_F(UiTest, TicksRebuildOnlyWhenTheSecondChanges) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    const auto rebuiltSince = [this](const char* marker) {
        const bool rebuilt = form->lblZeit().caption() != marker;
        form->lblZeit().setCaption(marker);
        return rebuilt;
    };
    rebuiltSince("marker");
    struct Step {
        int hour, minute, second;
        bool rebuild;
    };
    const Step steps[] = {
        {8, 30, 15, false}, // the first tick falls within the start-up second
        {8, 30, 15, false}, {8, 30, 16, true}, {8, 30, 16, false},
        {8, 30, 16, false}, {8, 30, 17, true}, {8, 30, 10, true}, // the clock was set back
        {8, 30, 10, false}, {9, 0, 0, true},
    };
    for (const Step& step : steps) {
        clock.set(2004, 3, 1, step.hour, step.minute, step.second);
        const int readsBefore = clock.reads;
        form->Timer1_Timer();
        EXPECT_EQ(clock.reads - readsBefore, 1) << "one clock reading per tick";
        EXPECT_EQ(rebuiltSince("marker"), step.rebuild)
            << step.hour << ":" << step.minute << ":" << step.second;
        EXPECT_EQ(form->AltZeit, clock.current);
    }
    clock.set(2004, 3, 1, 9, 0, 1);
    form->Timer1_Timer();
    EXPECT_EQ(form->lblZeit().caption(), " Jetzt ist es 09:00:01 Uhr ");
}

TEST_F(UiTest, TheFirstTickFitsTheWindowOnceAndForAll) {
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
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
        return static_cast<int>(std::lround(twips / 15.0)) * 15;
    };
    EXPECT_EQ(form->lblZeit().left(), onPixels(windowWidth / 2 - timeWidth / 2));
    EXPECT_EQ(form->lblDatum().left(), onPixels(windowWidth / 2 - dateWidth / 2));
    EXPECT_EQ(form->cmdEnde().left(), windowWidth - 135 - 1095);
    EXPECT_EQ(form->cmdSet().top(), form->cmdEnde().top());
    EXPECT_EQ(form->cmdSet().top(), 4260);
    EXPECT_EQ(form->cmdSet().left(), form->cmdEnde().left() - 1515 - 90);
    EXPECT_EQ(form->lblNochZeit().top(), 1080);

    // A later, longer caption moves and resizes nothing.
    form->ZielJahr = 2999;
    clock.set(2004, 3, 1, 8, 30, 16);
    form->Timer1_Timer();
    EXPECT_EQ(lines(form->lblNochZeit().caption())[0], "Es sind noch 363.551 Tage,");
    EXPECT_EQ(form->window().outerWidth(), windowWidth);
    EXPECT_EQ(form->lblNochZeit().width(), countdownWidth);
    EXPECT_EQ(form->lblNochZeit().height(), countdownHeight);
    EXPECT_EQ(form->lblNochZeit().left(), 45);
}

TEST_F(UiTest, WhenTheFirstTickFallsIntoANewSecondTheLayoutUsesTheNewCaptions) {
    folder.write("Harrwerk.INI", "#2006-07-14#\r\n#11:00:00#\r\n");
    clock.set(2006, 7, 14, 10, 59, 59); // "0 Tage"
    start();
    clock.set(2003, 10, 11, 10, 55, 51); // "1.007 Tage" and two notes: a taller, wider text
    form->Timer1_Timer();
    EXPECT_EQ(form->window().outerWidth(), form->lblNochZeit().width() + 180);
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
    EXPECT_EQ(toolkit.quitStatus, -1);

    // The close box asks the same question.
    messages.answers = {Answer::No};
    binding::closeAsWindowSystem(form->window());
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
    toolkit.defer([this] { binding::closeAsWindowSystem(form->window()); });
    // A safety net so that a broken close cannot hang the test run.
    const auto safetyNet = toolkit.createTimer(5000, [this] { toolkit.quit(99); });
    safetyNet->setEnabled(true);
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
    int readsWhileShown = -1;
    binding::pressInNextBox(binding::Key::Enter, 450, [&] { readsWhileShown = clock.reads; });
    form = std::make_unique<ui::frmHarrwerk>(withBox);
    form->Load();
    EXPECT_EQ(readsWhileShown, 0) << "no tick ran while the box was up";
    const int countdownWidth = form->lblNochZeit().width();
    form->Show();
    binding::wait(350);
    EXPECT_EQ(form->window().outerWidth(), countdownWidth + 4 * 45) << "laid out with margins";
    EXPECT_EQ(form->cmdEnde().left(), form->window().outerWidth() - 135 - 1095);
}
