#pragma once

#include "core/regional_settings.h"

class QLocale;

namespace platform::qt {

// The names, the long date pattern and the separators of a Qt locale. The program reads them
// from QLocale::system(); tests pass a fixed locale.
core::RegionalSettings regionalSettingsFrom(const QLocale& locale);

} // namespace platform::qt
