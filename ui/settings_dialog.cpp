#include "ui/settings_dialog.h"

#include "core/formats.h"
#include "core/target.h"
#include "settings/settings_file.h"
#include "ui/main_window.h"

namespace ui {

namespace {

using platform::Alignment;
using platform::ButtonRole;
using platform::Font;

const Font dialogFont{"MS Sans Serif", 12};
const Font fieldFont{"Arial", 18, true};
const Font infoFont{"Arial", 12, true, true};

constexpr const char* fieldNames[3] = {"die Stunde", "die Minuten", "die Sekunden"};

platform::TextBoxDesign timeField(int top) {
    return {{3780, top, 615, 435}, Alignment::Right, 2, fieldFont};
}

// The labels have no colours of their own: they are drawn in the system's, like the dialog.
platform::LabelDesign infoLabel(const char* caption, platform::Bounds bounds, Alignment alignment,
                                bool autoSize) {
    return {caption, bounds, std::nullopt, std::nullopt, false, alignment, autoSize, infoFont};
}

} // namespace

frmEinstellen::frmEinstellen(const platform::Services& services, frmHarrwerk& main)
    : m_services(services), m_main(main) {
    m_window = m_services.toolkit.createWindow({"Einstellungen", 5775, 7320,
                                                platform::WindowBorder::FixedToolWindow, false,
                                                false, false, dialogFont});
    // Added in tab order.
    m_cmdOk =
        &m_window->addButton({"&Ok", {4560, 6840, 1215, 435}, ButtonRole::Default, dialogFont});
    m_txtTime[0] = &m_window->addTextBox(timeField(4980));
    m_calendar1 = &m_window->addCalendar({{0, 420, 5715, 4395}});
    m_lblInfo[0] = &m_window->addLabel(
        infoLabel("Hier das Zieldatum einstellen", {60, 60, 3375, 315}, Alignment::Left, false));
    m_lblInfo[1] = &m_window->addLabel(
        infoLabel("Hier die Stunde einstellen", {765, 5100, 2880, 270}, Alignment::Right, true));
    m_txtTime[1] = &m_window->addTextBox(timeField(5520));
    m_lblInfo[2] = &m_window->addLabel(
        infoLabel("Hier die Minuten einstellen", {645, 5640, 3000, 270}, Alignment::Right, true));
    m_txtTime[2] = &m_window->addTextBox(timeField(6000));
    m_lblInfo[3] = &m_window->addLabel(
        infoLabel("Hier die Sekunden einstellen", {420, 6120, 3225, 270}, Alignment::Right, true));
    m_cmdBreak = &m_window->addButton(
        {"&Abbrechen", {2880, 6840, 1635, 435}, ButtonRole::Cancel, dialogFont});

    // A screen reader names each field by the label beside it, and reads the calendar's date
    // as the main window writes dates.
    m_lblInfo[0]->setLabelFor(*m_calendar1);
    m_calendar1->setRegionalSettings(m_services.toolkit.regionalSettings());
    for (std::size_t index = 0; index < 3; ++index) {
        m_lblInfo[index + 1]->setLabelFor(*m_txtTime[index]);
    }
    for (int index = 0; index < 3; ++index) {
        m_txtTime[static_cast<std::size_t>(index)]->setOnKeyPress(
            [this, index](std::uint32_t key) { return txtTime_KeyPress(index, key); });
    }
    m_cmdOk->setOnClick([this] { cmdOk_Click(); });
    m_cmdBreak->setOnClick([this] { cmdBreak_Click(); });
    // There is no close box; should the system close the dialog all the same, it counts as
    // Cancel, so that the main window comes back.
    m_window->setOnUnload([this] {
        if (m_loaded) {
            m_main.Show();
            m_loaded = false;
            m_main.settingsDialogClosed();
        }
    });
}

frmEinstellen::~frmEinstellen() = default;

void frmEinstellen::Load() {
    m_calendar1->setYear(static_cast<std::int16_t>(m_main.ZielJahr));
    m_calendar1->setMonth(static_cast<std::int16_t>(m_main.ZielMonat));
    m_calendar1->setDay(static_cast<std::int16_t>(m_main.ZielTag));
    m_shownAtLoad = {m_calendar1->year(), m_calendar1->month(), m_calendar1->day()};
    m_txtTime[0]->setText(core::format::twoDigits(m_main.ZielStunde));
    m_txtTime[1]->setText(core::format::twoDigits(m_main.ZielMinute));
    m_txtTime[2]->setText(core::format::twoDigits(m_main.ZielSekunde));
    m_loaded = true;
}

void frmEinstellen::Show() {
    m_window->show();
    m_cmdOk->setFocus();
}

std::uint32_t frmEinstellen::txtTime_KeyPress(int /*index*/, std::uint32_t keyAscii) {
    constexpr std::uint32_t backspace = 8;
    // Codes beyond 255 are refused outright rather than cut to eight bits, which could turn
    // them into digits.
    if (keyAscii > 255 || ((keyAscii > '9' || keyAscii < '0') && keyAscii != backspace)) {
        m_services.beeper.beep();
        return 0;
    }
    return keyAscii;
}

std::optional<std::uint8_t> frmEinstellen::fieldValue(int index) const {
    // A field holds two characters, so two digits are a number from 0 to 99.
    const std::string text = m_txtTime[static_cast<std::size_t>(index)]->text();
    if (text.empty() || text.size() > 2) {
        return std::nullopt;
    }
    std::uint8_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = static_cast<std::uint8_t>(value * 10 + (c - '0'));
    }
    return value;
}

void frmEinstellen::cmdOk_Click() {
    // Text can arrive by pasting; nothing is taken over unless all three fields hold numbers.
    std::array<std::uint8_t, 3> time{};
    for (int index = 0; index < 3; ++index) {
        const auto value = fieldValue(index);
        if (!value) {
            m_services.messageBox.warn(std::string("Bitte für ") + fieldNames[index] +
                                           " eine ganze Zahl von 0 bis 99 eingeben.",
                                       "Einstellungen");
            txtTime(index).setFocus();
            return;
        }
        time[static_cast<std::size_t>(index)] = *value;
    }
    core::Target chosen{m_main.ZielJahr, m_main.ZielMonat, m_main.ZielTag,
                        time[0],         time[1],          time[2]};
    const std::array<std::int16_t, 3> selected{m_calendar1->year(), m_calendar1->month(),
                                               m_calendar1->day()};
    if (m_calendar1->picked() || selected != m_shownAtLoad) {
        chosen.year = selected[0];
        chosen.month = selected[1];
        chosen.day = selected[2];
    }
    if (!core::composeTarget(chosen)) {
        m_services.messageBox.warn("Mit dieser Uhrzeit läuft das Ziel über das Jahr 9999 hinaus. "
                                   "Bitte ein früheres Datum wählen.",
                                   "Einstellungen");
        txtTime(0).setFocus();
        return;
    }

    m_main.setTarget(chosen);

    const settings::SaveResult saved =
        settings::saveTarget(m_main.Datei, chosen, m_services.location.userDirectory);
    if (saved.status == settings::SaveStatus::Failed) {
        m_services.messageBox.warn(saved.reason + "\r\nDas neue Ziel gilt bis zum Programmende.",
                                   "Einstellungen");
    }
    // After the save, which may wait a moment for a file in use or for the user to read why it
    // failed: the window comes back with the new target and the time as they are now.
    m_main.arrangeAgain();
    m_main.Show();
    unload();
}

void frmEinstellen::cmdBreak_Click() {
    m_main.Show();
    unload();
}

void frmEinstellen::unload() {
    m_loaded = false;
    m_window->unload();
    m_main.settingsDialogClosed();
}

} // namespace ui
