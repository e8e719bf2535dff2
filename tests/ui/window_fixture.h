#pragma once

#include "binding.h"
#include "caption_lines.h"
#include "fakes.h"
#include "settings/program_folder.h"
#include "temp_folder.h"
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A main window on the real windows of the binding, in a temporary program folder, with a
// fake clock, fake message boxes and a fake beep.
class UiTest : public ::testing::Test {
protected:
    void TearDown() override {
        form.reset();
        binding::settle();
    }

    // Loads and shows the main window the way the program does at start-up.
    void start() {
        form = std::make_unique<ui::frmHarrwerk>(services);
        form->Load();
        form->Show();
    }

    // Lets deferred work (the unloading of a closed dialog) happen.
    static void settle() { binding::settle(); }

    std::string settingsFile() const { return folder.file("Harrwerk.INI"); }

    TempFolder folder;
    TestToolkit toolkit;
    FakeClock clock;
    FakeMessageBox messages;
    FakeBeeper beeper;
    // The program's folder is the test's temporary folder.
    platform::Services services{
        toolkit, clock, messages, beeper, {folder.utf8(), settings::directorySeparator}};
    std::unique_ptr<ui::frmHarrwerk> form;
};
