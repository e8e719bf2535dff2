// Feeds arbitrary time patterns to the reader of the time separator. Whatever the pattern,
// the separator is never empty, and it is ":" or made only of what the pattern holds.
#include "core/regional_settings.h"
#include "require.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view pattern(reinterpret_cast<const char*>(data), size);
    const std::string separator = core::timeSeparatorOf(pattern);
    require(!separator.empty());
    if (separator != ":") {
        require(separator.size() <= pattern.size());
        for (const char c : separator) {
            require(pattern.find(c) != std::string_view::npos);
        }
        // The minutes end the separator, so it never holds a minute letter of its own.
        require(separator.find('m') == std::string::npos ||
                pattern.find("'") != std::string_view::npos);
    }
    return 0;
}
