#pragma once

#include "caption_lines.h"
#include "fakes.h"
#include "temp_folder.h"
#include "ui/main_window.h"

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A main window on real widgets in a temporary program folder, with a fake clock, fake
// message boxes and a fake beep.
class UiTest : public ::testing::Test {
protected:
    void TearDown() override {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Loads and shows the main window the way the program does at start-up.
    void start() {
        form = std::make_unique<ui::frmHarrwerk>(services);
        form->Load();
        form->Show();
    }

    // Lets deferred work (the unloading of a closed dialog) happen.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QWidget* widgetOf(platform::Window& window) {
        return dynamic_cast<platform::qt::QtWindow&>(window).widget();
    }

    std::string settingsFile() const { return folder.file("Harrwerk.INI"); }

    TempFolder folder;
    TestToolkit toolkit{folder.path().string()};
    FakeClock clock;
    FakeMessageBox messages;
    FakeBeeper beeper;
    platform::Services services{toolkit, clock, messages, beeper};
    std::unique_ptr<ui::frmHarrwerk> form;
};
