#include "settings_dialog_fixture.h"

#include <algorithm>
#include <filesystem>
#include <vector>

TEST_F(SettingsDialogTest, OpensOnTheCurrentTargetWhileTheMainWindowHides) {
    ui::frmEinstellen& dialog = open();
    EXPECT_EQ(dialog.window().caption(), "Einstellungen");
    EXPECT_TRUE(dialog.window().isVisible());
    EXPECT_FALSE(form->window().isVisible());
    EXPECT_EQ(dialog.Calendar1().year(), 2006);
    EXPECT_EQ(dialog.Calendar1().month(), 7);
    EXPECT_EQ(dialog.Calendar1().day(), 14);
    EXPECT_EQ(dialog.txtTime(0).text(), "11");
    EXPECT_EQ(dialog.txtTime(1).text(), "00");
    EXPECT_EQ(dialog.txtTime(2).text(), "00");
    EXPECT_EQ(dialog.lblInfo(0).caption(), "Hier das Zieldatum einstellen");
    EXPECT_EQ(dialog.lblInfo(3).caption(), "Hier die Sekunden einstellen");

    // The hidden main window keeps counting.
    clock.set(2004, 3, 1, 8, 30, 16);
    form->Timer1_Timer();
    EXPECT_EQ(form->lblZeit().caption(), " Jetzt ist es 08:30:16 Uhr ");
}

TEST_F(SettingsDialogTest, OnlyDigitsAndBackspaceCanBeTypedOrPastedOthersBeep) {
    ui::frmEinstellen& dialog = open();
    platform::TextBox& hour = dialog.txtTime(0);
    struct Case {
        const char* name;
        std::u32string typed; // after the "1" the field holds
        const char* expected;
        int beeps;
    };
    const Case cases[] = {
        {"digit", U"7", "17", 0},
        {"Backspace", U"\b", "", 0},
        {"letter", U"a", "1", 1},
        {"space", U" ", "1", 1},
        {"minus", U"-", "1", 1},
        {"slash just below 0", U"/", "1", 1},
        {"colon just above 9", U":", "1", 1},
        {"Ctrl+C", U"\x03", "1", 1},
        {"Ctrl+V", U"\x16", "1", 1},
        {"above 255, 49 when cut to 8 bits", U"\x0131", "1", 1},
        {"umlaut", U"ä", "1", 1},
        {"a character beyond the first 65536, once", U"\U0001F600", "1", 1},
        {"two characters at most", U"23", "12", 0},
    };
    for (const Case& c : cases) {
        hour.setText("1");
        const int beepsBefore = beeper.beeps;
        binding::type(hour, c.typed);
        EXPECT_EQ(hour.text(), c.expected) << c.name;
        EXPECT_EQ(beeper.beeps - beepsBefore, c.beeps) << c.name;
    }

    // Pasted text passes the same rule, character by character.
    hour.setText("");
    const int beepsBefore = beeper.beeps;
    binding::paste(hour, U"4x5");
    EXPECT_EQ(hour.text(), "45");
    EXPECT_EQ(beeper.beeps - beepsBefore, 1);
}

TEST_F(SettingsDialogTest, TheLabelsAreReadableInADarkColourScheme) {
    // White text on black faces, as a high-contrast scheme has it.
    struct Scheme {
        Scheme() { binding::setColourScheme({0, 0, 0}, {255, 255, 255}); }
        ~Scheme() { binding::restoreColourScheme(); }
    } scheme;
    ui::frmEinstellen& dialog = open();
    settle();
    for (int index = 0; index < 4; ++index) {
        const std::vector<platform::Colour> pixels = binding::drawnPixels(dialog.lblInfo(index));
        const bool white = std::any_of(pixels.begin(), pixels.end(), [](platform::Colour pixel) {
            return pixel.red == 255 && pixel.green == 255 && pixel.blue == 255;
        });
        EXPECT_TRUE(white) << dialog.lblInfo(index).caption();
    }
}

TEST_F(SettingsDialogTest, OkTakesTheChoiceSavesItAndTheDisplayFollows) {
    ui::frmEinstellen& dialog = open();
    selectDate(dialog, 2026, 12, 24);
    setTime(dialog, "18", "30", "5");
    dialog.cmdOk().click();
    EXPECT_EQ(form->target(), (core::Target{2026, 12, 24, 18, 30, 5}));
    EXPECT_EQ(folder.read("Harrwerk.INI"), "#2026-12-24#\r\n#18:30:05#\r\n");
    // The main window comes back showing the new target, within the same second: a screen
    // reader reads it as it appears, and reads it only then.
    EXPECT_TRUE(form->window().isVisible());
    EXPECT_EQ(lines(form->lblNochZeit().caption())[3], "Donnerstag, 24. Dezember 2026");
    EXPECT_EQ(lines(form->lblNochZeit().caption())[4], "18:30:05 Uhr");
    settle();
    EXPECT_EQ(form->settingsDialog(), nullptr);

    // A single digit shows with its leading zero next time.
    EXPECT_EQ(open().txtTime(2).text(), "05");
}

TEST_F(SettingsDialogTest, CancelChangesNothing) {
    const std::string captionBefore = form->lblNochZeit().caption();
    const int widthBefore = form->window().outerWidth();
    ui::frmEinstellen& dialog = open();
    selectDate(dialog, 2026, 12, 24);
    setTime(dialog, "18", "30", "05");
    dialog.cmdBreak().click();
    EXPECT_EQ(form->target(), core::defaultTarget);
    EXPECT_EQ(folder.read("Harrwerk.INI"), "#2006-07-14#\r\n#11:00:00#\r\n");
    EXPECT_TRUE(form->window().isVisible());
    EXPECT_EQ(form->lblNochZeit().caption(), captionBefore);
    EXPECT_EQ(form->window().outerWidth(), widthBefore);
    clock.set(2004, 3, 1, 8, 30, 15);
    form->Timer1_Timer();
    EXPECT_EQ(form->lblNochZeit().caption(), captionBefore);
    settle();
    EXPECT_EQ(form->settingsDialog(), nullptr);
}

TEST_F(SettingsDialogTest, EnterConfirmsUnchangedAndEscCancels) {
    folder.write("Harrwerk.INI", "#2006-07-14#,#11:00:00#\r\n");
    ui::frmEinstellen& dialog = open();
    binding::activate(dialog.window());
    EXPECT_TRUE(dialog.cmdOk().hasFocus());
    binding::press(dialog.window(), binding::Key::Enter);
    EXPECT_EQ(folder.read("Harrwerk.INI"), "#2006-07-14#\r\n#11:00:00#\r\n")
        << "OK without a change writes the same target";
    settle();

    ui::frmEinstellen& again = open();
    again.txtTime(0).setText("12");
    binding::press(again.window(), binding::Key::Escape);
    EXPECT_EQ(form->ZielStunde, 11);
    EXPECT_TRUE(form->window().isVisible());
}

TEST_F(SettingsDialogTest, AnHourOf25CountsToOneOClockNextDayAlsoAfterARestart) {
    ui::frmEinstellen& dialog = open();
    setTime(dialog, "25", "00", "00");
    dialog.cmdOk().click();
    settle();
    EXPECT_EQ(form->ZielStunde, 25);
    clock.set(2006, 7, 14, 23, 0, 0);
    form->Timer1_Timer();
    auto text = lines(form->lblNochZeit().caption());
    EXPECT_EQ(text[1], "02 Stunden 00 Minuten und 00 Sekunden");
    EXPECT_EQ(text[3], "Samstag, 15. Juli 2006");
    EXPECT_EQ(text[4], "01:00:00 Uhr");
    EXPECT_EQ(open().txtTime(0).text(), "25");
    form->settingsDialog()->cmdBreak_Click();
    settle();

    form.reset();
    settle();
    start();
    EXPECT_EQ(lines(form->lblNochZeit().caption()), text);
    EXPECT_EQ(form->target(), (core::Target{2006, 7, 15, 1, 0, 0}));
}

TEST_F(SettingsDialogTest, BadFieldsKeepTheDialogOpenAndChangeNothing) {
    struct Case {
        const char* hour;
        const char* minute;
        const char* second;
        int field;
        const char* named;
    };
    const Case cases[] = {
        {"", "00", "00", 0, "Stunde"},
        {"12", "a1", "00", 1, "Minuten"},
        {"12", "00", " 5", 2, "Sekunden"},
        {"12", "00", "-1", 2, "Sekunden"},
    };
    for (const Case& c : cases) {
        ui::frmEinstellen& dialog = open();
        binding::activate(dialog.window());
        selectDate(dialog, 2026, 12, 24);
        setTime(dialog, c.hour, c.minute, c.second);
        messages.shown.clear();
        dialog.cmdOk().click();
        ASSERT_EQ(messages.shown.size(), 1u) << c.named;
        EXPECT_NE(messages.shown[0].text.find(c.named), std::string::npos)
            << messages.shown[0].text;
        EXPECT_TRUE(dialog.txtTime(c.field).hasFocus()) << c.named;
        EXPECT_TRUE(dialog.window().isVisible());
        EXPECT_FALSE(form->window().isVisible());
        EXPECT_EQ(form->target(), core::defaultTarget);
        EXPECT_EQ(folder.read("Harrwerk.INI"), "#2006-07-14#\r\n#11:00:00#\r\n");
        dialog.cmdBreak().click();
        settle();
    }
}

TEST_F(SettingsDialogTest, ATargetBeyondTheLastYearIsRefused) {
    ui::frmEinstellen& dialog = open();
    selectDate(dialog, 9999, 12, 31);
    setTime(dialog, "24", "00", "00");
    dialog.cmdOk().click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(form->target(), core::defaultTarget);
    EXPECT_TRUE(dialog.window().isVisible());
}

TEST_F(SettingsDialogTest, AFailedSaveKeepsTheNewTargetAndTheOldFileAndSaysWhy) {
    // Whoever runs the tests, a folder standing where the file belongs cannot be replaced.
    form->Datei = folder.file("Ordner");
    std::filesystem::create_directory(TempFolder::fromUtf8(form->Datei));
    ui::frmEinstellen& dialog = open();
    setTime(dialog, "12", "00", "00");
    dialog.cmdOk().click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find(form->Datei), std::string::npos);
    EXPECT_EQ(form->ZielStunde, 12);
    EXPECT_TRUE(form->window().isVisible());
    EXPECT_TRUE(std::filesystem::is_directory(TempFolder::fromUtf8(form->Datei)));
    EXPECT_EQ(folder.read("Harrwerk.INI"), "#2006-07-14#\r\n#11:00:00#\r\n");
}

TEST_F(SettingsDialogTest, ANewTargetGetsTheWholeCountdownAsARestartWould) {
    // No note line on 7 April 2006 with the defaults; an hour of 99 moves the target four days
    // on, and the two-digit note appears.
    clock.set(2006, 4, 7, 12, 0, 0);
    form.reset();
    start();
    form->Timer1_Timer();
    const int firstWidth = form->window().outerWidth();
    ui::frmEinstellen& dialog = open();
    setTime(dialog, "99", "00", "00");
    // The user takes a second over it; the hidden window keeps counting.
    clock.set(2006, 4, 7, 12, 0, 1);
    form->Timer1_Timer();
    dialog.cmdOk().click();
    // The window comes back laid out on the new target's captions, within the same second.
    EXPECT_TRUE(form->window().isVisible());
    EXPECT_NE(form->window().outerWidth(), firstWidth);
    const std::vector<std::string> shown = lines(form->lblNochZeit().caption());
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[5], " Am Montag, 10. April 2006 wird es zweistellig ");
    const int width = form->lblNochZeit().width();
    const int height = form->lblNochZeit().height();
    const int windowWidth = form->window().outerWidth();
    EXPECT_EQ(windowWidth, width + 4 * 45);

    // Ordinary ticks lay out nothing again.
    clock.set(2006, 4, 7, 12, 0, 2);
    form->Timer1_Timer();
    EXPECT_EQ(form->lblNochZeit().height(), height);

    // A restart at that moment shows the same.
    form.reset();
    settle();
    clock.set(2006, 4, 7, 12, 0, 1);
    start();
    form->Timer1_Timer();
    EXPECT_EQ(form->lblNochZeit().width(), width);
    EXPECT_EQ(form->lblNochZeit().height(), height);
    EXPECT_EQ(form->window().outerWidth(), windowWidth);
}

TEST_F(SettingsDialogTest, AStoredDateTheCalendarCannotShowStaysStored) {
    // The Windows calendar starts in 1753. OK without touching it keeps the stored date; a date
    // the user picks is taken.
    folder.write("Harrwerk.INI", "#1700-03-01#\r\n#11:00:00#\r\n");
    form.reset();
    start();
    open().cmdOk().click();
    settle();
    EXPECT_EQ(folder.read("Harrwerk.INI"), "#1700-03-01#\r\n#11:00:00#\r\n");
    EXPECT_EQ(form->target(), (core::Target{1700, 3, 1, 11, 0, 0}));

    ui::frmEinstellen& dialog = open();
    selectDate(dialog, 1999, 12, 31);
    dialog.cmdOk().click();
    EXPECT_EQ(folder.read("Harrwerk.INI"), "#1999-12-31#\r\n#11:00:00#\r\n");
}

TEST_F(SettingsDialogTest, ADayPickedOnTheCalendarIsTakenEvenTheOneItOpenedOn) {
    // The Windows calendar shows 1 March 1700 as 1 March 1753; the user who picks that day
    // means the date shown.
    struct Case {
        const char* name;
        std::vector<int> clickedDays;
    };
    const Case cases[] = {
        {"the selected day clicked", {1}},
        {"another day clicked, then the first again", {2, 1}},
    };
    for (const Case& c : cases) {
        folder.write("Harrwerk.INI", "#1700-03-01#\r\n#11:00:00#\r\n");
        form.reset();
        start();
        ui::frmEinstellen& dialog = open();
        platform::Calendar& calendar = dialog.Calendar1();
        const std::string shown = "#" + std::to_string(calendar.year()) + "-03-01#\r\n";
        for (const int day : c.clickedDays) {
            binding::clickDay(calendar, day);
        }
        dialog.cmdOk().click();
        settle();
        EXPECT_EQ(folder.read("Harrwerk.INI"), shown + "#11:00:00#\r\n") << c.name;
    }
}
