#pragma once

#include "window_fixture.h"

#include "ui/settings_dialog.h"

#include <cstdint>

// The main window started on the default target, laid out, ready to open the dialog.
class SettingsDialogTest : public UiTest {
protected:
    void SetUp() override {
        folder.write("Harrwerk.INI", "#2006-07-14#\r\n#11:00:00#\r\n");
        clock.set(2004, 3, 1, 8, 30, 15);
        start();
        form->Timer1_Timer();
    }

    ui::frmEinstellen& open() {
        form->cmdSet().click();
        EXPECT_NE(form->settingsDialog(), nullptr);
        return *form->settingsDialog();
    }

    void setTime(ui::frmEinstellen& dialog, const char* hour, const char* minute,
                 const char* second) {
        dialog.txtTime(0).setText(hour);
        dialog.txtTime(1).setText(minute);
        dialog.txtTime(2).setText(second);
    }

    void selectDate(ui::frmEinstellen& dialog, int year, int month, int day) {
        dialog.Calendar1().setYear(static_cast<std::int16_t>(year));
        dialog.Calendar1().setMonth(static_cast<std::int16_t>(month));
        dialog.Calendar1().setDay(static_cast<std::int16_t>(day));
    }
};
