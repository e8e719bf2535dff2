// Feeds arbitrary bytes to the settings reader and the date-literal parser. Whatever comes
// back must be a target the program can count to, or no target with a reason; a target that
// is read must be written and read back unchanged.
#include "require.h"
#include "settings/date_literal.h"
#include "settings/settings_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void checkTarget(const core::Target& target) {
    require(core::composeTarget(target).has_value());
    const auto date = core::DateTime::fromParts(target.year, target.month, target.day);
    require(date.has_value());
    require(target.hour < 24 && target.minute < 60 && target.second < 60);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const auto parsed = settings::parseSettingsFileContent(bytes);
    if (parsed.target) {
        checkTarget(*parsed.target);
        const auto written = settings::settingsFileContent(*parsed.target);
        require(written.has_value());
        const auto again = settings::parseSettingsFileContent(*written);
        require(again.target == parsed.target);
    } else {
        require(!parsed.problem.empty());
    }

    const auto literal = settings::parseDateLiteral(bytes);
    if (literal) {
        require(literal->isInRange());
        require(settings::parseDateLiteral(settings::formatDateLiteral(*literal)) == literal);
    }
    return 0;
}
