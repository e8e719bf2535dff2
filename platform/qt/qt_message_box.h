#pragma once

#include "platform/toolkit.h"

#include <QFont>

namespace platform::qt {

class QtMessageBox final : public MessageBox {
public:
    Answer ask(const std::string& text, const std::string& title) override;
    void warn(const std::string& text, const std::string& title) override;
};

// The font in which a window's title is shown, as near as Qt can tell.
QFont titleBarFont();

} // namespace platform::qt
