// The program started where the system cannot tell its folder, or where its folder takes no file.
#include "window_fixture.h"

#include "ui/settings_dialog.h"

TEST_F(UiTest, AnUnknownProgramFolderIsReportedOnceAndNothingIsSavedElsewhere) {
    services.location.directory = std::nullopt;
    clock.set(2004, 3, 1, 8, 30, 15);
    start();
    for (int second = 16; second < 19; ++second) {
        clock.set(2004, 3, 1, 8, 30, second);
        form->Timer1_Timer();
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(
        messages.shown[0].text.find("Ordner für die Datei Harrwerk.INI lässt sich nicht ermitteln"),
        std::string::npos)
        << messages.shown[0].text;
    EXPECT_EQ(form->Datei, "");
    EXPECT_EQ(form->target(), core::defaultTarget);
    EXPECT_EQ(lines(form->lblNochZeit().caption())[1], "02 Stunden 29 Minuten und 42 Sekunden");

    form->cmdSet().click();
    ASSERT_NE(form->settingsDialog(), nullptr);
    form->settingsDialog()->txtTime(0).setText("12");
    form->settingsDialog()->cmdOk().click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(
        messages.shown[1].text.find("Ordner für die Datei Harrwerk.INI lässt sich nicht ermitteln"),
        std::string::npos)
        << messages.shown[1].text;
    EXPECT_NE(messages.shown[1].text.find("Das neue Ziel gilt bis zum Programmende."),
              std::string::npos)
        << messages.shown[1].text;
    // The new target holds for this run, and no file was written anywhere the test can see.
    EXPECT_EQ(form->ZielStunde, 12);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(UiTest, AProgramFolderThatTakesNoFileKeepsTheTargetInTheUsersFolder) {
    // A folder of the system that takes no file, even from root under Wine.
#ifdef _WIN32
    const std::string closed = "Z:\\proc";
#else
    const std::string closed = "/proc";
#endif
    const std::string user = folder.file("Harrwerk");
    const std::string userFile = user + TempFolder::separator + "Harrwerk.INI";
    if (settings::settingsFilePath(closed, user, settings::directorySeparator) != userFile) {
        GTEST_SKIP() << closed << " takes a file here (root on Linux)";
    }
    services.location.directory = closed;
    services.location.userDirectory = user;
    start();
    EXPECT_EQ(form->Datei, userFile);
    form->cmdSet().click();
    ASSERT_NE(form->settingsDialog(), nullptr);
    form->settingsDialog()->txtTime(0).setText("12");
    form->settingsDialog()->cmdOk().click();
    settle();
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text;
    EXPECT_EQ(TempFolder::readFile(userFile), "#2006-07-14#\r\n#12:00:00#\r\n");
    // Started again, the program counts to the saved target.
    form.reset();
    settle();
    start();
    EXPECT_EQ(form->ZielStunde, 12);
    EXPECT_TRUE(messages.shown.empty());
}
