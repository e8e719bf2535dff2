#include "core/regional_settings.h"

namespace core {

std::string timeSeparatorOf(std::string_view timePattern) {
    const auto isHour = [](char c) { return c == 'h' || c == 'H'; };
    std::size_t at = 0;
    while (at < timePattern.size() && !isHour(timePattern[at])) {
        ++at;
    }
    while (at < timePattern.size() && isHour(timePattern[at])) {
        ++at;
    }
    std::string separator;
    bool quoted = false;
    for (; at < timePattern.size(); ++at) {
        const char c = timePattern[at];
        if (c == '\'') {
            // Two quotes in a row stand for one quote character.
            if (at + 1 < timePattern.size() && timePattern[at + 1] == '\'') {
                separator += '\'';
                ++at;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        if (!quoted && c == 'm') {
            return separator.empty() ? std::string(":") : separator;
        }
        separator += c;
    }
    return ":";
}

} // namespace core
