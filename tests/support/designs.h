#pragma once

#include "platform/toolkit.h"

#include <optional>

// Designs the tests of the windows and controls share.
namespace designs {

// A plain window with room for any control, with a close box and no icon.
inline const platform::WindowDesign testWindow{
    "Test", 6000, 6000, platform::WindowBorder::FixedSingle, true, true, false, std::nullopt};

// A window with the settings dialog's font, in which a calendar of its size shows one month.
inline const platform::WindowDesign dialogWindow{
    "Test", 6000,  7320,  platform::WindowBorder::FixedToolWindow,
    false,  false, false, platform::Font{"MS Sans Serif", 12}};

// A label designed like the main window's display labels: grey, framed, centred, growing
// with its caption.
inline platform::LabelDesign displayLabel(int left = 0, int top = 0) {
    return {"",
            {left, top, 165, 420},
            platform::Colour{224, 224, 224},
            platform::Colour{0, 0, 0},
            true,
            platform::Alignment::Centre,
            true,
            {"MS Sans Serif", 13.5}};
}

// One copy of the engraved credit line: a dark one, and over it a light one that may be only
// decoration.
inline platform::LabelDesign creditLabel(int offset, platform::Colour colour,
                                         bool decorative = false) {
    return {"Korvendahl 2003",
            {offset, 1000 + offset, 2970, 240},
            std::nullopt,
            colour,
            false,
            platform::Alignment::Left,
            false,
            {"MS Sans Serif", 9.75, true},
            decorative};
}

inline const platform::Font buttonFont{"MS Sans Serif", 13.5};

inline platform::ButtonDesign button(const char* caption, int left, platform::ButtonRole role) {
    return {caption, {left, 4260, 1095, 435}, role, buttonFont};
}

inline platform::TextBoxDesign timeField(int top = 100) {
    return {{100, top, 615, 435}, platform::Alignment::Right, 2, {"Arial", 18, true}};
}

} // namespace designs
