#pragma once

#include <cstdint>

namespace ui {

// The one-time fitting of the main window to its countdown label. All lengths in twips,
// computed in single precision as the window measured them.
struct LayoutInput {
    float countdownWidth{0}; // lblNochZeit
    float timeWidth{0};      // lblZeit
    float dateWidth{0};      // lblDatum
    float endButtonWidth{0}; // cmdEnde
    float setButtonWidth{0}; // cmdSet
    float endButtonTop{0};
    std::int32_t margin{0}; // Abstand
};

struct LayoutResult {
    float windowWidth{0};
    float countdownLeft{0};
    float timeLeft{0};
    float dateLeft{0};
    float endButtonLeft{0};
    float setButtonTop{0};
    float setButtonLeft{0};
};

// The window gets the countdown label's width plus four margins, the label sits one margin
// in, the date and time lines are centred (a wider one gets a negative left), and the two
// buttons stand side by side at the right edge.
LayoutResult arrangeWindow(const LayoutInput& input);

// Rounds to the nearest whole number, halves to the even neighbour.
std::int32_t roundHalfEven(float value);

} // namespace ui
