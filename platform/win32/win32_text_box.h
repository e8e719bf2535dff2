#pragma once

#include "platform/win32/win32_control.h"

#include <string>

namespace platform::win32 {

// A single-line EDIT control whose typed characters pass through the key-press handler first,
// one whole character at a time (a surrogate pair is one character). Pasted text passes
// through it too, character by character, and so does what another program or an assistive
// tool inserts by setting the whole text (WM_SETTEXT).
class Win32TextBox final : public Win32Control<common::ControlBase<TextBox>> {
public:
    Win32TextBox(Win32Window& window, const TextBoxDesign& design);

    std::string text() const override;
    void setText(const std::string& text) override;
    void setOnKeyPress(std::function<std::uint32_t(std::uint32_t)> handler) override {
        m_onKeyPress = std::move(handler);
    }
    void setFocus() override;
    bool hasFocus() const override;
    bool takesFocus() const override { return true; }

private:
    static LRESULT CALLBACK subclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR id, DWORD_PTR data);
    LRESULT onChar(HWND hwnd, WPARAM wParam, LPARAM lParam);
    LRESULT onSetText(HWND hwnd, WPARAM wParam, LPARAM lParam);
    void typeCharacter(std::uint32_t code, LPARAM lParam);
    void paste();

    std::function<std::uint32_t(std::uint32_t)> m_onKeyPress;
    std::size_t m_maxLength;
    wchar_t m_pendingHighSurrogate{0};
    bool m_settingOwnText{false};
};

} // namespace platform::win32
