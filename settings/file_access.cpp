#include "settings/file_access.h"

namespace settings::file_access {

namespace {

constexpr std::string_view temporaryMarker = "~";
constexpr std::string_view temporaryEnding = ".harrwerk-tmp";
constexpr std::size_t uniqueDigits = 12;
constexpr std::string_view hexDigits = "0123456789abcdef";

} // namespace

std::string temporaryName(std::string_view target, std::uint64_t unique) {
    std::string name = ".";
    name += target;
    name += temporaryMarker;
    for (std::size_t digit = uniqueDigits; digit-- > 0;) {
        name += hexDigits[(unique >> (4 * digit)) & 0xF];
    }
    name += temporaryEnding;
    return name;
}

bool isTemporaryName(std::string_view name, std::string_view target) {
    const std::size_t prefixLength = 1 + target.size() + temporaryMarker.size();
    if (name.size() != prefixLength + uniqueDigits + temporaryEnding.size() ||
        name.substr(0, prefixLength) != temporaryName(target, 0).substr(0, prefixLength) ||
        name.substr(prefixLength + uniqueDigits) != temporaryEnding) {
        return false;
    }
    for (const char c : name.substr(prefixLength, uniqueDigits)) {
        if (hexDigits.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

} // namespace settings::file_access
