#include "platform/common/window_base.h"

#include "platform/common/button_base.h"

namespace platform::common {

bool WindowBase::unload() {
    if (!queryClose()) {
        return false;
    }
    dismiss();
    unloaded();
    return true;
}

bool WindowBase::closeFromSystem() {
    if (!queryClose()) {
        return false;
    }
    unloaded();
    return true;
}

bool WindowBase::queryClose() {
    return !m_onQueryUnload || m_onQueryUnload() == CloseAnswer::Close;
}

void WindowBase::unloaded() {
    if (m_onUnload) {
        auto handler = m_onUnload;
        handler();
    }
}

ButtonBase* WindowBase::buttonForEnter() const {
    // As in a dialog: a focused button is pressed by Enter, elsewhere the default button is.
    for (ButtonBase* button : m_buttons) {
        if (button->hasWindowFocus()) {
            return button;
        }
    }
    for (ButtonBase* button : m_buttons) {
        if (button->isDefault()) {
            return button;
        }
    }
    return nullptr;
}

ButtonBase* WindowBase::buttonForEscape() const {
    for (ButtonBase* button : m_buttons) {
        if (button->isCancel()) {
            return button;
        }
    }
    return nullptr;
}

void WindowBase::showDefaultButton() {
    const ButtonBase* pressedByEnter = buttonForEnter();
    for (ButtonBase* button : m_buttons) {
        button->showAsDefault(button == pressedByEnter);
    }
}

} // namespace platform::common
