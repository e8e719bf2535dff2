#pragma once

#include "core/date_time.h"
#include "core/regional_settings.h"
#include "core/target.h"

#include <string>

namespace core {

// The three captions of the countdown window. Line breaks are CR LF.
struct Captions {
    std::string date;      // lblDatum
    std::string time;      // lblZeit
    std::string countdown; // lblNochZeit

    friend bool operator==(const Captions&, const Captions&) = default;
};

// Builds all three captions from the target fields and one reading of the clock, so that a
// rebuild never straddles a second or midnight.
Captions buildCaptions(const Target& target, DateTime now, const RegionalSettings& settings);

} // namespace core
