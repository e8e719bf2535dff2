#pragma once

#include "core/regional_settings.h"

// The regional settings of a named locale ("de-DE", "en-US"), read through the binding the
// tests are built with (Qt's locale data, or Windows' national-language API), so that no test
// depends on the machine's own settings.
core::RegionalSettings regionalSettingsOf(const char* localeName);
