// Feeds arbitrary bytes to the conversions between UTF-8 and UTF-16, read once as UTF-8 and
// once as UTF-16 code units. Any UTF-16, unpaired surrogates included, must come back
// unchanged through UTF-8; any bytes must convert to UTF-16 that then stays the same through
// UTF-8 and back.
#include "core/utf16.h"
#include "require.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const core::Utf8Sequence first = core::decodeUtf8(bytes);
    require(first.length <= bytes.size() && first.length <= 4);

    const std::u16string fromBytes = core::toUtf16(bytes);
    require(fromBytes.size() <= bytes.size());
    require(core::toUtf16(core::toUtf8(fromBytes)) == fromBytes);

    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    const std::string utf8 = core::toUtf8(units);
    require(core::toUtf16(utf8) == units);
    return 0;
}
