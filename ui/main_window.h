#pragma once

#include "core/date_time.h"
#include "core/regional_settings.h"
#include "core/target.h"
#include "platform/toolkit.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {

class frmEinstellen;

// The countdown window. It owns the target for the whole run; the settings dialog reads the
// target members directly and sets a new target through setTarget.
class frmHarrwerk {
public:
    explicit frmHarrwerk(const platform::Services& services);
    ~frmHarrwerk();
    frmHarrwerk(const frmHarrwerk&) = delete;
    frmHarrwerk& operator=(const frmHarrwerk&) = delete;

    std::int32_t ZielJahr{0};
    std::int32_t ZielMonat{0};
    std::int32_t ZielTag{0};
    std::uint8_t ZielStunde{0};
    std::uint8_t ZielMinute{0};
    std::uint8_t ZielSekunde{0};
    std::string Datei;
    core::DateTime AltZeit;

    // Start-up: finds the settings file, takes the target from it, and builds the first
    // display. Shows the reason once if the file could not be used.
    void Load();
    void Show();
    void Hide();
    // Closes the window through the close query; returns whether it closed.
    bool Unload();

    // Rebuilds the three captions from the target and this clock reading.
    void Anzeige(core::DateTime now);

    // Event handlers.
    void Timer1_Timer();
    void cmdEnde_Click();
    void cmdSet_Click();
    platform::CloseAnswer Form_QueryUnload();

    core::Target target() const;
    void setTarget(const core::Target& target);
    // Shows a new target at once, for the window to come back with: the captions are rebuilt
    // from it now rather than at the next change of the second, since a screen reader reads
    // the window as it comes back and never again unasked. The new target can bring note lines
    // that the first layout left no room for: the countdown label fits its caption again and
    // the window is laid out anew on it, as the first tick did.
    void arrangeAgain();

    // The settings dialog reports that it has unloaded itself.
    void settingsDialogClosed();
    frmEinstellen* settingsDialog() const { return m_settingsDialog.get(); }

    platform::Window& window() { return *m_window; }
    platform::Label& lblDatum() { return *m_lblDatum; }
    platform::Label& lblZeit() { return *m_lblZeit; }
    platform::Label& lblNochZeit() { return *m_lblNochZeit; }
    platform::Button& cmdEnde() { return *m_cmdEnde; }
    platform::Button& cmdSet() { return *m_cmdSet; }
    platform::Label& lblId(int index) { return *m_lblId[index]; }

private:
    // Abstand at the window's resolution: three of its pixels.
    std::int32_t margin() const;
    void arrange();
    void unloaded();

    std::int32_t Abstand{0};
    bool Angeordnet{false};
    bool m_shownBefore{false};

    platform::Services m_services;
    core::RegionalSettings m_regionalSettings;
    std::unique_ptr<platform::Window> m_window;
    platform::Button* m_cmdEnde{nullptr};
    platform::Label* m_lblDatum{nullptr};
    platform::Label* m_lblZeit{nullptr};
    platform::Label* m_lblNochZeit{nullptr};
    platform::Label* m_lblId[2]{nullptr, nullptr};
    platform::Button* m_cmdSet{nullptr};
    std::unique_ptr<platform::Timer> m_timer1;
    std::unique_ptr<frmEinstellen> m_settingsDialog;
    // Lets deferred work find out whether this window still exists.
    std::shared_ptr<int> m_alive{std::make_shared<int>(0)};
};

} // namespace ui
