#pragma once

namespace platform::qt {

// Lets assistive tools see each of the program's windows as a dialog, holding its controls but
// no decorative label. Installed once, before the first window is made.
void installWindowAccessibility();

} // namespace platform::qt
