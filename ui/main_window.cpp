#include "ui/main_window.h"

#include "core/clock_reading.h"
#include "core/countdown.h"
#include "settings/program_folder.h"
#include "settings/settings_file.h"
#include "ui/layout.h"
#include "ui/settings_dialog.h"

namespace ui {

namespace {

using platform::Alignment;
using platform::ButtonRole;
using platform::Colour;
using platform::Font;

constexpr Colour lightGrey{224, 224, 224};
constexpr Colour darkGrey{64, 64, 64};
constexpr Colour black{0, 0, 0};

const Font buttonFont{"MS Sans Serif", 13.5};
const Font displayFont{"MS Sans Serif", 13.5};
const Font creditFont{"MS Sans Serif", 9.75, true};

// The first tick comes this long after start-up, so that the one-time layout does not wait for
// the clock's next second; each later tick comes as the clock shows its next second.
constexpr int firstTickMilliseconds = 100;

// The background is designed, so the text colour is too: the system's text colour could
// vanish on light grey in a dark colour scheme.
platform::LabelDesign displayLabel(int top) {
    return {"",   {2393, top, 165, 420}, lightGrey, black,
            true, Alignment::Centre,     true,      displayFont};
}

platform::LabelDesign creditLabel(int left, int top, Colour colour, bool decorative) {
    return {"Korvendahl 2003",
            {left, top, 2970, 240},
            std::nullopt,
            colour,
            false,
            Alignment::Left,
            false,
            creditFont,
            decorative};
}

} // namespace

frmHarrwerk::frmHarrwerk(const platform::Services& services)
    : m_services(services), m_regionalSettings(services.toolkit.regionalSettings()) {
    m_window = m_services.toolkit.createWindow({"Frohes Erwarten!", 4965, 4830,
                                                platform::WindowBorder::FixedSingle, true, true,
                                                true, std::nullopt});
    // Added in tab order; only the buttons take the focus.
    m_cmdEnde =
        &m_window->addButton({"&Fertig", {4260, 4260, 1095, 435}, ButtonRole::Normal, buttonFont});
    m_lblDatum = &m_window->addLabel(displayLabel(60));
    m_lblZeit = &m_window->addLabel(displayLabel(570));
    m_lblNochZeit = &m_window->addLabel(displayLabel(1080));
    // The light copy lies one pixel lower right, above the dark one: an engraved line. It is
    // only drawn, so that screen readers read the credit once.
    m_lblId[0] = &m_window->addLabel(creditLabel(0, 4560, darkGrey, false));
    m_lblId[1] = &m_window->addLabel(creditLabel(15, 4575, lightGrey, true));
    m_cmdSet = &m_window->addButton(
        {"&Einstellen", {1860, 4260, 1515, 435}, ButtonRole::DefaultAndCancel, buttonFont});

    m_cmdEnde->setOnClick([this] { cmdEnde_Click(); });
    m_cmdSet->setOnClick([this] { cmdSet_Click(); });
    m_window->setOnQueryUnload([this] { return Form_QueryUnload(); });
    m_window->setOnUnload([this] { unloaded(); });
    // On a screen of another resolution the window stands as made there, and is laid out
    // again as at the start, with the margin of three of its pixels; a layout still to come
    // waits for its tick.
    m_window->setOnRescale([this] {
        Abstand = margin();
        if (Angeordnet) {
            arrange();
        }
    });
    m_timer1 = m_services.toolkit.createTimer([this] { Timer1_Timer(); });
    // Names, patterns and separators are taken anew when the user changes them; the next
    // second shows them, as the system's own clock does.
    m_services.toolkit.setOnRegionalSettingsChanged(
        [this] { m_regionalSettings = m_services.toolkit.regionalSettings(); });
}

frmHarrwerk::~frmHarrwerk() {
    m_services.toolkit.setOnRegionalSettingsChanged(nullptr);
}

void frmHarrwerk::Load() {
    Datei =
        settings::settingsFilePath(m_services.location.directory, m_services.location.userDirectory,
                                   m_services.location.separator);
    const settings::LoadResult loaded = settings::loadTarget(Datei);
    setTarget(loaded.target);
    if (loaded.status == settings::LoadStatus::Unusable) {
        m_services.messageBox.warn(loaded.reason, "Frohes Erwarten!");
    }
    Abstand = margin();
    AltZeit = m_services.clock.read().time;
    Anzeige(AltZeit);
    // The timer starts only now: a message box above runs an event loop of its own, and a
    // tick during it would lay out the window before its margin is known.
    m_timer1->start(firstTickMilliseconds);
}

void frmHarrwerk::Show() {
    m_window->show();
    if (!m_shownBefore) {
        // The window opens on cmdEnde; when it comes back from the dialog the focus stays
        // where it was.
        m_cmdEnde->setFocus();
        m_shownBefore = true;
    }
}

void frmHarrwerk::Hide() {
    m_window->hide();
}

bool frmHarrwerk::Unload() {
    return m_window->unload();
}

void frmHarrwerk::Anzeige(core::DateTime now) {
    const core::Captions captions = core::buildCaptions(target(), now, m_regionalSettings);
    m_lblDatum->setCaption(captions.date);
    m_lblZeit->setCaption(captions.time);
    // Hidden while it changes, so that it never shows a half-built text.
    m_lblNochZeit->setVisible(false);
    m_lblNochZeit->setCaption(captions.countdown);
    m_lblNochZeit->setVisible(true);
}

void frmHarrwerk::Timer1_Timer() {
    // One reading serves the comparison, the rebuild and the next tick, so the display shows
    // exactly the second that was compared, and the next tick comes as that second ends.
    const core::ClockReading reading = m_services.clock.read();
    const core::DateTime now = reading.time;
    if (now != AltZeit) {
        Anzeige(now);
        AltZeit = now;
    }
    if (!Angeordnet) {
        arrange();
        Angeordnet = true;
    }
    // Waking only when the second changes, the window wakes once a second, whether shown or
    // hidden.
    m_timer1->start(core::millisecondsToNextSecond(reading));
}

std::int32_t frmHarrwerk::margin() const {
    return roundHalfEven(static_cast<float>(m_window->twipsPerPixelX()) * 3);
}

void frmHarrwerk::arrange() {
    LayoutInput input;
    input.countdownWidth = static_cast<float>(m_lblNochZeit->width());
    input.timeWidth = static_cast<float>(m_lblZeit->width());
    input.dateWidth = static_cast<float>(m_lblDatum->width());
    input.endButtonWidth = static_cast<float>(m_cmdEnde->width());
    input.setButtonWidth = static_cast<float>(m_cmdSet->width());
    input.endButtonTop = static_cast<float>(m_cmdEnde->top());
    input.margin = Abstand;
    const LayoutResult layout = arrangeWindow(input);

    m_window->setOuterWidth(roundHalfEven(layout.windowWidth));
    m_lblNochZeit->setLeft(roundHalfEven(layout.countdownLeft));
    m_lblZeit->setLeft(roundHalfEven(layout.timeLeft));
    m_lblDatum->setLeft(roundHalfEven(layout.dateLeft));
    m_cmdEnde->setLeft(roundHalfEven(layout.endButtonLeft));
    m_lblNochZeit->setAutoSize(false);
    m_cmdSet->setTop(roundHalfEven(layout.setButtonTop));
    m_cmdSet->setLeft(roundHalfEven(layout.setButtonLeft));
}

void frmHarrwerk::arrangeAgain() {
    m_lblNochZeit->setAutoSize(true);
    AltZeit = m_services.clock.read().time;
    Anzeige(AltZeit);
    arrange();
    Angeordnet = true;
}

void frmHarrwerk::cmdEnde_Click() {
    Unload();
}

void frmHarrwerk::cmdSet_Click() {
    // Each opening loads the dialog afresh.
    m_settingsDialog = std::make_unique<frmEinstellen>(m_services, *this);
    m_settingsDialog->Load();
    m_settingsDialog->Show();
    Hide();
}

void frmHarrwerk::settingsDialogClosed() {
    // The dialog calls this from one of its own handlers; it goes once that has returned.
    m_services.toolkit.defer(
        [this, alive = std::weak_ptr<int>(m_alive), closing = m_settingsDialog.get()] {
            if (!alive.expired() && m_settingsDialog.get() == closing) {
                m_settingsDialog.reset();
            }
        });
}

platform::CloseAnswer frmHarrwerk::Form_QueryUnload() {
    const platform::Answer answer = m_services.messageBox.ask("... jetzt beenden?", "Programm ...");
    return answer == platform::Answer::Yes ? platform::CloseAnswer::Close
                                           : platform::CloseAnswer::Cancel;
}

void frmHarrwerk::unloaded() {
    m_timer1->stop();
    m_services.toolkit.quit(0);
}

core::Target frmHarrwerk::target() const {
    return {ZielJahr, ZielMonat, ZielTag, ZielStunde, ZielMinute, ZielSekunde};
}

void frmHarrwerk::setTarget(const core::Target& target) {
    ZielJahr = target.year;
    ZielMonat = target.month;
    ZielTag = target.day;
    ZielStunde = target.hour;
    ZielMinute = target.minute;
    ZielSekunde = target.second;
}

} // namespace ui
