#pragma once

#include "platform/toolkit.h"

// A label designed like the main window's display labels: grey, framed, centred, growing
// with its caption.
inline platform::LabelDesign displayLabel(int left = 0, int top = 0) {
    return {"",
            {left, top, 165, 420},
            platform::Colour{224, 224, 224},
            {},
            true,
            platform::Alignment::Centre,
            true,
            {"MS Sans Serif", 13.5}};
}
