#pragma once

class QDialog;
class QWidget;

namespace platform::qt {

// Enter in a control that would keep it to itself (a calendar takes Enter for its own use) still
// reaches the dialog: the control handles it first, so that what is being typed in it counts,
// and then the dialog's default button is pressed, as Enter anywhere else in a dialog presses it.
// Enter in a pop-up the control opens (the calendar's month menu) only chooses there.
void passEnterToDialog(QDialog& dialog, QWidget& control);

} // namespace platform::qt
