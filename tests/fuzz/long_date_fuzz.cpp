// Feeds arbitrary long date patterns to the long date formatter, on dates across the whole
// range. Whatever the pattern, the formatter must stop and give the text that the pattern's
// letters stand for: a pattern without letters or quotes stands as it is, and no element
// can yield more than the longest name or year.
#include "core/formats.h"
#include "regional_written.h"
#include "require.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first four bytes choose the day, the rest is the pattern.
    std::uint32_t chosen = 0;
    if (size >= sizeof(chosen)) {
        std::memcpy(&chosen, data, sizeof(chosen));
        data += sizeof(chosen);
        size -= sizeof(chosen);
    }
    using namespace std::chrono;
    const local_days firstDay{year{core::DateTime::firstYear} / January / 1};
    const local_days lastDay{year{core::DateTime::lastYear} / December / 31};
    const core::DateTime value{firstDay + days{chosen % ((lastDay - firstDay).count() + 1)} +
                               seconds{chosen % 86'400}};
    require(value.isInRange());

    core::RegionalSettings settings = written::german();
    settings.longDatePattern.assign(reinterpret_cast<const char*>(data), size);
    const std::string text = core::format::longDate(value, settings);

    const std::string_view pattern = settings.longDatePattern;
    // "Donnerstag" and "September" are the longest names; an element is at least one letter.
    require(text.size() <= pattern.size() * std::string_view("Donnerstag").size());
    if (pattern.find_first_of("dMyg'") == std::string_view::npos) {
        require(text == pattern);
    }
    return 0;
}
