/*
 * Lets a test set times and answers beforehand and read afterwards which messages were shown and
 * with what status the program asked to end.
 */
#include "fakes.h"

#include "platform/qt/qt_regional_settings.h"

#include <QCoreApplication>
#include <QLocale>

void FakeClock::set(int year, int month, int day, int hour, int minute, int second) {
    // The parts must form a valid date within the range, since the result is dereferenced
    // directly.
    current = *core::DateTime::fromParts(year, month, day, hour, minute, second);
}

platform::Answer FakeMessageBox::ask(const std::string& text, const std::string& title) {
    shown.push_back({text, title, true});
    if (answers.empty()) {
        return platform::Answer::No;
    }
    const platform::Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

void FakeMessageBox::warn(const std::string& text, const std::string& title) {
    shown.push_back({text, title, false});
}

TestToolkit::TestToolkit(std::optional<std::string> programDirectory)
    : m_programDirectory(std::move(programDirectory)) {
    // At 96 pixels per inch, 1440 twips per inch make 15 twips per pixel.
    m_qt.setTwipsPerPixelX(15);
}

core::RegionalSettings TestToolkit::regionalSettings() const {
    return platform::qt::regionalSettingsFrom(QLocale(QLocale::German, QLocale::Germany));
}

void TestToolkit::quit(int status) {
    quitStatus = status;
    m_qt.quit(status);
}
