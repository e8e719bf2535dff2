#include "platform/common/window_base.h"

#include <algorithm>

namespace platform::common {

namespace {

// All windows of the program live on its one thread, in the order they were made.
std::vector<WindowBase*> windows;
WindowBase* lastActive = nullptr;

} // namespace

WindowBase::WindowBase(Twips twips) : m_twips(twips) {
    windows.push_back(this);
}

WindowBase::~WindowBase() {
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (lastActive == this) {
        lastActive = nullptr;
    }
}

bool WindowBase::unload() {
    if (m_asking) {
        return false;
    }
    if (m_onQueryUnload) {
        m_asking = true;
        const CloseAnswer answer = m_onQueryUnload();
        m_asking = false;
        if (answer != CloseAnswer::Close) {
            return false;
        }
    }
    close();
    return true;
}

void WindowBase::close() {
    hide();
    if (m_onUnload) {
        // The handler may destroy this window: nothing here touches it after.
        auto handler = m_onUnload;
        handler();
    }
}

bool WindowBase::endSession() {
    return !m_onQueryUnload || unload();
}

bool WindowBase::endSessionOfEveryWindow() {
    // A window that closes may take others with it: each is looked for before it is asked.
    const std::vector<WindowBase*> asked = windows;
    for (WindowBase* window : asked) {
        if (std::find(windows.begin(), windows.end(), window) != windows.end() &&
            !window->endSession()) {
            return false;
        }
    }
    return true;
}

bool WindowBase::endSessionUnasked() {
    bool closed = false;
    const std::vector<WindowBase*> closing = windows;
    for (WindowBase* window : closing) {
        if (std::find(windows.begin(), windows.end(), window) != windows.end() &&
            window->m_onQueryUnload) {
            window->close();
            closed = true;
        }
    }
    return closed;
}

void WindowBase::setOuterWidth(int twips) {
    // The frame the windows were designed in: 3 pixels a side, at every resolution.
    constexpr int designedFramePixels = 2 * 3;
    const int outer = m_twips.toPixels(twips);
    setClientPixelWidth(std::max(outer - std::min(framePixelWidth(), designedFramePixels), 1));
}

void WindowBase::rescaled() {
    if (m_onRescale) {
        m_onRescale();
    }
}

void WindowBase::activated() {
    lastActive = this;
}

WindowBase* WindowBase::owner() {
    if (lastActive && lastActive->isVisible()) {
        return lastActive;
    }
    const auto shown =
        std::find_if(windows.begin(), windows.end(), [](WindowBase* w) { return w->isVisible(); });
    return shown != windows.end() ? *shown : nullptr;
}

} // namespace platform::common
