#include "settings/date_literal.h"

#include "core/formats.h"

#include <charconv>

namespace settings {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits text at every separator into exactly `count` whole numbers of digits only, each
// at most `maxDigits` long.
template <std::size_t count>
bool splitNumbers(std::string_view text, char separator, std::size_t maxDigits,
                  int (&numbers)[count]) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t end = i + 1 < count ? text.find(separator) : text.size();
        if (end == std::string_view::npos) {
            return false;
        }
        const std::string_view digits = text.substr(0, end);
        if (digits.empty() || digits.size() > maxDigits) {
            return false;
        }
        for (const char c : digits) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
        std::from_chars(digits.data(), digits.data() + digits.size(), numbers[i]);
        text.remove_prefix(i + 1 < count ? end + 1 : end);
    }
    return true;
}

} // namespace

std::string formatDateLiteral(core::DateTime value) {
    const bool onZeroDate = value.startOfDay() == zeroDate;
    const bool atMidnight = value.time() == value.startOfDay();
    std::string datePart = core::format::zeroPadded(value.year(), 4) + "-" +
                           core::format::zeroPadded(value.month(), 2) + "-" +
                           core::format::zeroPadded(value.day(), 2);
    std::string timePart = core::format::zeroPadded(value.hour(), 2) + ":" +
                           core::format::zeroPadded(value.minute(), 2) + ":" +
                           core::format::zeroPadded(value.second(), 2);
    if (onZeroDate) {
        return "#" + timePart + "#";
    }
    if (atMidnight) {
        return "#" + datePart + "#";
    }
    return "#" + datePart + " " + timePart + "#";
}

std::optional<core::DateTime> parseDateLiteral(std::string_view text) {
    text = trimmed(text);
    if (text.size() < 2 || text.front() != '#' || text.back() != '#') {
        return std::nullopt;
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
    if (!datePart.empty() || timePart.empty()) {
        if (!splitNumbers(datePart, '-', 4, date) ||
            datePart.substr(0, datePart.find('-')).size() != 4) {
            return std::nullopt;
        }
    }
    if (!timePart.empty() || datePart.empty()) {
        if (!splitNumbers(timePart, ':', 2, time)) {
            return std::nullopt;
        }
    }
    return core::DateTime::fromParts(date[0], date[1], date[2], time[0], time[1], time[2]);
}

} // namespace settings
