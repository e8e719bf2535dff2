#pragma once

namespace platform::qt {

// Makes Qt ask for the time fields' own accessible interface (text_box_accessible.cpp) for
// each FilteringLineEdit. Qt keeps a factory once however often it is installed, and forgets it
// with its application.
void installTextBoxAccessibility();

} // namespace platform::qt
