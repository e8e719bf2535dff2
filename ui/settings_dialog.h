#pragma once

#include "platform/toolkit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace ui {

class frmHarrwerk;

// The dialog in which the user chooses a new target. It reads the main window's target members
// when it loads and sets the main window's target on OK. Of its own it keeps only whether it is
// loaded and the date the calendar showed at loading.
class frmEinstellen {
public:
    frmEinstellen(const platform::Services& services, frmHarrwerk& main);
    ~frmEinstellen();
    frmEinstellen(const frmEinstellen&) = delete;
    frmEinstellen& operator=(const frmEinstellen&) = delete;

    void Load();
    void Show();

    // Event handlers. KeyPress returns the character code to pass on, 0 to discard it.
    std::uint32_t txtTime_KeyPress(int index, std::uint32_t keyAscii);
    void cmdOk_Click();
    void cmdBreak_Click();

    platform::Window& window() { return *m_window; }
    platform::TextBox& txtTime(int index) { return *m_txtTime[static_cast<std::size_t>(index)]; }
    platform::Calendar& Calendar1() { return *m_calendar1; }
    platform::Button& cmdOk() { return *m_cmdOk; }
    platform::Button& cmdBreak() { return *m_cmdBreak; }
    platform::Label& lblInfo(int index) { return *m_lblInfo[static_cast<std::size_t>(index)]; }

private:
    std::optional<std::uint8_t> fieldValue(int index) const;
    void unload();

    platform::Services m_services;
    frmHarrwerk& m_main;
    bool m_loaded{false};
    // The date the calendar showed when the dialog loaded. A calendar may not show every
    // date the file can hold (the Windows one starts in 1753); unless the user picks a day,
    // even the one shown, or the selection moves, the stored date stays.
    std::array<std::int16_t, 3> m_shownAtLoad{};
    std::unique_ptr<platform::Window> m_window;
    platform::Button* m_cmdOk{nullptr};
    std::array<platform::TextBox*, 3> m_txtTime{};
    platform::Calendar* m_calendar1{nullptr};
    std::array<platform::Label*, 4> m_lblInfo{};
    platform::Button* m_cmdBreak{nullptr};
};

} // namespace ui
