#pragma once

#include "platform/common/control_base.h"

#include <functional>

namespace platform::common {

// A push button's click handler and role, over a binding's button. The window's dialog
// manager presses it for Enter and Esc and draws it as the default, by its role.
class ButtonBase : public ControlBase<Button> {
public:
    void setOnClick(std::function<void()> handler) final { m_onClick = std::move(handler); }
    bool isDefault() const {
        return m_role == ButtonRole::Default || m_role == ButtonRole::DefaultAndCancel;
    }
    bool isCancel() const {
        return m_role == ButtonRole::Cancel || m_role == ButtonRole::DefaultAndCancel;
    }

    // The binding calls this when the button was pressed, however: by a click, a key or an
    // access key. The handler may unload the window and with it this button.
    void clicked() {
        if (m_onClick) {
            auto handler = m_onClick;
            handler();
        }
    }

protected:
    explicit ButtonBase(ButtonRole role) : m_role(role) {}

private:
    ButtonRole m_role;
    std::function<void()> m_onClick;
};

} // namespace platform::common
