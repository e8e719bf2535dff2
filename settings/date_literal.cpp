#include "settings/date_literal.h"

#include "core/formats.h"

#include <algorithm>
#include <charconv>
#include <span>

namespace settings {

namespace {

// Splits text at every separator into exactly as many numbers as it has room for, each of one
// to maxDigits digits.
bool splitNumbers(std::string_view text, char separator, std::size_t maxDigits,
                  std::span<int> numbers) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const bool last = i + 1 == numbers.size();
        const std::size_t end = last ? text.size() : text.find(separator);
        const std::string_view digits = text.substr(0, end);
        if (end == std::string_view::npos || digits.empty() || digits.size() > maxDigits ||
            digits.find_first_not_of("0123456789") != std::string_view::npos) {
            return false;
        }
        std::from_chars(digits.data(), digits.data() + digits.size(), numbers[i]);
        text.remove_prefix(last ? end : end + 1);
    }
    return true;
}

} // namespace

std::string formatDateLiteral(core::DateTime value) {
    using core::format::zeroPadded;
    const std::string date = zeroPadded(value.year(), 4) + "-" + zeroPadded(value.month(), 2) +
                             "-" + zeroPadded(value.day(), 2);
    const std::string time = zeroPadded(value.hour(), 2) + ":" + zeroPadded(value.minute(), 2) +
                             ":" + zeroPadded(value.second(), 2);
    if (value.startOfDay() == zeroDate) {
        return "#" + time + "#";
    }
    if (value.time() == value.startOfDay()) {
        return "#" + date + "#";
    }
    return "#" + date + " " + time + "#";
}

LiteralReading readDateLiteral(std::string_view text) {
    const LiteralReading noLiteral{std::nullopt, LiteralProblem::Form};
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    text.remove_suffix(text.size() - (text.find_last_not_of(" \t") + 1));
    if (text.size() < 2 || text.front() != '#' || text.back() != '#') {
        return noLiteral;
    }
    text = text.substr(1, text.size() - 2);

    std::string_view datePart;
    std::string_view timePart;
    if (const auto space = text.find(' '); space != std::string_view::npos) {
        datePart = text.substr(0, space);
        timePart = text.substr(space + 1);
    } else if (text.find(':') != std::string_view::npos) {
        timePart = text;
    } else {
        datePart = text;
    }

    int date[3] = {1899, 12, 30};
    int time[3] = {0, 0, 0};
    if ((!datePart.empty() || timePart.empty()) &&
        (!splitNumbers(datePart, '-', 4, date) || datePart.find('-') != 4)) {
        return noLiteral;
    }
    if ((!timePart.empty() || datePart.empty()) && !splitNumbers(timePart, ':', 2, time)) {
        return noLiteral;
    }
    // The form is right; what is wrong is the day or the time it names.
    if (date[0] < core::DateTime::firstYear || date[0] > core::DateTime::lastYear) {
        return {std::nullopt, LiteralProblem::OutOfRange};
    }
    if (!core::DateTime::fromParts(date[0], date[1], date[2])) {
        return {std::nullopt, LiteralProblem::NoSuchDay};
    }
    const auto value =
        core::DateTime::fromParts(date[0], date[1], date[2], time[0], time[1], time[2]);
    return {value, value ? LiteralProblem::Form : LiteralProblem::NoSuchTime};
}

std::optional<core::DateTime> parseDateLiteral(std::string_view text) {
    return readDateLiteral(text).value;
}

} // namespace settings
