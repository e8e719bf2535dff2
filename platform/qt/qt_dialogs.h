#pragma once

#include "platform/toolkit.h"

namespace platform::qt {

class QtMessageBox final : public MessageBox {
public:
    Answer ask(const std::string& text, const std::string& title) override;
    void warn(const std::string& text, const std::string& title) override;
};

class QtBeeper final : public Beeper {
public:
    void beep() override;
};

} // namespace platform::qt
