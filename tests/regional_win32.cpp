#include "regional.h"

#include "platform/win32/win32_regional_settings.h"

#include <string>

core::RegionalSettings regionalSettingsOf(const char* localeName) {
    const std::string name(localeName);
    const std::wstring wideName(name.begin(), name.end());
    return platform::win32::regionalSettingsFrom(wideName.c_str());
}
