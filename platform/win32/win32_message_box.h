#pragma once

#include "platform/toolkit.h"

#include <windows.h>

// windows.h names MessageBoxW "MessageBox" as well; here the name is the toolkit's class.
#undef MessageBox

namespace platform::win32 {

// The system's message box, owned by the program's window that was active last, with German buttons
// whatever language Windows itself speaks.
class Win32MessageBox final : public MessageBox {
public:
    Answer ask(const std::string& text, const std::string& title) override;
    void warn(const std::string& text, const std::string& title) override;
};

} // namespace platform::win32
