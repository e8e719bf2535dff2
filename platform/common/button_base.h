#pragma once

#include "platform/common/control_base.h"

#include <functional>

namespace platform::common {

// A push button's click handler and role, over a binding's button.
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

    // Whether the button is its window's focused control, active or not.
    virtual bool hasWindowFocus() const = 0;
    // Draws the button with the frame of the one that Enter presses, or without.
    virtual void showAsDefault(bool isDefault) = 0;

protected:
    explicit ButtonBase(ButtonRole role) : m_role(role) {}

private:
    ButtonRole m_role;
    std::function<void()> m_onClick;
};

} // namespace platform::common
