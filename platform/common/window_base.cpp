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
    if (m_onQueryUnload && m_onQueryUnload() != CloseAnswer::Close) {
        return false;
    }
    hide();
    if (m_onUnload) {
        // The handler may destroy this window: nothing here touches it after.
        auto handler = m_onUnload;
        handler();
    }
    return true;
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
