// The client half of DDE on DDEML: a DDEML instance of its own (not the server's), one
// conversation per open link. Execute text goes as UTF-16; requests and pokes as CF_TEXT in
// Windows-1252, the code page of the script's texts.
#pragma once

#include "platform/win32/windows_api.h"
#include <ddeml.h>

#include <memory>
#include <string>

#include "core/dde_access.h"
#include "platform/win32/win32_dde.h"

namespace nudge::win32 {

class Win32DdeClient {
public:
    // Connects on the topic; an empty service is any server that offers it. Null when nobody
    // answered, a name has no string handle, or the partner is this process's own server.
    std::unique_ptr<DdeConversation> Connect(const std::string& service, const std::string& topic);

private:
    bool EnsureInstance();

    DdeInstance instance_;
};

} // namespace nudge::win32
