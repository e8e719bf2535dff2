#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::common {

// The key-press handler of a text box: it sees each character code and returns the code to
// pass on, or 0 to discard the key.
using KeyPressHandler = std::function<std::uint32_t(std::uint32_t)>;

// Text that arrives in a text box other than by a key of its own (pasted, dropped, committed
// by an input method) is taken as if it were typed: each whole character (a surrogate pair is
// one) passes the handler. Returns what the handler passed on, as it changed it.
std::u16string passAsTyped(std::u16string_view text, const KeyPressHandler& onKeyPress);

// Text set from outside the program (an assistive tool, through the accessibility interface;
// another program, by WM_SETTEXT) comes as a whole new text, even where only a few characters
// were inserted. What it inserted, between the start and the end that stayed as they were, is
// taken as typed; when none of it is taken, the box keeps the text it had, as after a refused
// key. A box holds at most maxLength code units (0: no limit): what does not fit is cut off
// first, as a toolkit's text box does with any text set. Returns the text the box is to hold.
std::u16string takeAsTypedFromOutside(std::u16string_view before, std::u16string_view set,
                                      const KeyPressHandler& onKeyPress, std::size_t maxLength);

// The UTF-16 code units of one character code.
std::u16string unitsOf(std::uint32_t code);

} // namespace platform::common
