#pragma once

#include "core/regional_settings.h"

namespace platform::win32 {

// The names, the long date pattern and the separators of a Windows locale, through the
// national-language API. localeName is a locale name such as L"de-DE"; nullptr stands for the
// user's own regional settings, which the program reads. Tests name their locale.
core::RegionalSettings regionalSettingsFrom(const wchar_t* localeName);

} // namespace platform::win32
