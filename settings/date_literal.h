#pragma once

#include "core/date_time.h"

#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The day a literal with a time part alone lies on.
inline constexpr std::chrono::local_days zeroDate{std::chrono::year{1899} / 12 / 30};

// A date literal: "#", a date part "yyyy-mm-dd", a time part "hh:mm:ss" or both separated
// by one space, and "#" again. A value on the zero date is written with its time part alone,
// one at 00:00:00 with its date part alone, the zero value itself as "#00:00:00#".
std::string formatDateLiteral(core::DateTime value);

// Why a text is no date literal that names a moment: it does not have the form, or it has the
// form but names a day or a time that does not exist, or a year before 100 or after 9999.
enum class LiteralProblem { Form, NoSuchDay, NoSuchTime, OutOfRange };

struct LiteralReading {
    std::optional<core::DateTime> value;
    LiteralProblem problem{LiteralProblem::Form}; // when there is no value
};

// Reads a literal as written above. Spaces around it are allowed; a literal with no date part
// lies on the zero date.
LiteralReading readDateLiteral(std::string_view text);

// The value of readDateLiteral(): nothing when it is not a literal or not a valid date and time
// within the years 100 to 9999.
std::optional<core::DateTime> parseDateLiteral(std::string_view text);

} // namespace settings
