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

// The UTF-16 code units of one character code.
std::u16string unitsOf(std::uint32_t code);

} // namespace platform::common
