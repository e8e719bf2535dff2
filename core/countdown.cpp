#include "core/countdown.h"

#include "core/formats.h"

namespace core {

namespace {

constexpr const char* crlf = "\r\n";

} // namespace

Captions buildCaptions(const Target& target, DateTime now, const RegionalSettings& settings) {
    Captions captions;
    const DateTime today{now.startOfDay()};
    captions.date = " Heute ist " + format::weekdayName(today, settings) + ", der " +
                    format::dayMonthYear(today, settings);
    captions.time = " Jetzt ist es " + format::clockTime(now, settings) + " Uhr ";

    const auto instant = composeTarget(target);
    if (!instant) {
        // The loader and the dialog only ever store valid targets; this keeps a bad one visible
        // instead of counting to a made-up date.
        captions.countdown = "Das Zieldatum ist ungültig.";
        return captions;
    }

    const std::chrono::seconds remaining = *instant - now;
    // Whole days, rounded down: one second past the target is day -1.
    const std::int64_t dayCount = std::chrono::floor<std::chrono::days>(remaining).count();
    const DateTime twoDigitDay = *instant - std::chrono::days{99};
    const DateTime threeDigitDay = *instant - std::chrono::days{999};
    // Hours, minutes and seconds are cut from the formatted difference, so that they always
    // agree with how the difference is formatted elsewhere.
    const std::string difference = format::differenceTime(remaining, settings);
    const std::string hours = difference.substr(0, 2);
    const std::string minutes = difference.substr(2 + settings.timeSeparator.size(), 2);
    const std::string seconds = difference.substr(difference.size() - 2);

    std::string& text = captions.countdown;
    text = "Es sind noch " + format::groupedNumber(dayCount, settings) + " Tage," + crlf + hours +
           " Stunden " + minutes + " Minuten und " + seconds + " Sekunden" + crlf + "bis zum" +
           crlf + format::longDate(*instant, settings) + crlf +
           format::clockTime(*instant, settings) + " Uhr";
    if (threeDigitDay > today) {
        text += std::string(crlf) + " Am " + format::longDate(threeDigitDay, settings) +
                " wird es dreistellig ";
    }
    if (twoDigitDay > today) {
        text += std::string(crlf) + " Am " + format::longDate(twoDigitDay, settings) +
                " wird es zweistellig ";
    }
    text += std::string(crlf) + " Aber nicht alle Tage sind Arbeitstage! ";
    return captions;
}

} // namespace core
