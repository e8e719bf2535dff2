#include "ui/layout.h"

#include <cmath>

namespace ui {

std::int32_t roundHalfEven(float value) {
    // The default floating-point rounding mode rounds halves to even.
    return static_cast<std::int32_t>(std::lrint(value));
}

LayoutResult arrangeWindow(const LayoutInput& input) {
    const auto margin = static_cast<float>(input.margin);
    LayoutResult result;
    result.windowWidth = input.countdownWidth + 4 * margin;
    result.countdownLeft = margin;
    // Centred in whole twips: each width is rounded and halved as a whole number.
    const std::int32_t halfWindow = roundHalfEven(result.windowWidth) / 2;
    const std::int32_t timeLeft = halfWindow - roundHalfEven(input.timeWidth) / 2;
    const std::int32_t dateLeft = halfWindow - roundHalfEven(input.dateWidth) / 2;
    result.timeLeft = static_cast<float>(timeLeft);
    result.dateLeft = static_cast<float>(dateLeft);
    result.endButtonLeft = result.windowWidth - 3 * margin - input.endButtonWidth;
    result.setButtonTop = input.endButtonTop;
    result.setButtonLeft = result.endButtonLeft - input.setButtonWidth - 2 * margin;
    return result;
}

} // namespace ui
