// The runtime's own DDE server on DDEML: service = the executable's name without extension,
// topic = what the rules accept (DDENAME), item L_DDE. Executes and pokes are blocked inside
// the DDEML callback and carried out from a message posted to the hidden window, because script
// code must not run inside the callback; the client's acknowledgement follows when they are
// done.
#pragma once

#include "platform/win32/windows_api.h"
#include <ddeml.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/dde_access.h"

namespace nudge::win32 {

// A DDEML instance, uninitialised once.
class DdeInstance {
public:
    DdeInstance() = default;
    ~DdeInstance() { reset(); }
    DdeInstance(const DdeInstance&) = delete;
    DdeInstance& operator=(const DdeInstance&) = delete;
    DWORD get() const { return id_; }
    DWORD* put() {
        reset();
        return &id_;
    }
    void reset() {
        if (id_ != 0) ::DdeUninitialize(id_);
        id_ = 0;
    }

private:
    DWORD id_ = 0;
};

// A string handle of an instance, freed once.
class DdeStringHandle {
public:
    DdeStringHandle() = default;
    DdeStringHandle(DWORD instance, const std::wstring& text)
        : instance_(instance), handle_(::DdeCreateStringHandleW(instance, text.c_str(), CP_WINUNICODE)) {}
    ~DdeStringHandle() { reset(); }
    DdeStringHandle(DdeStringHandle&& other) noexcept : instance_(other.instance_), handle_(other.handle_) {
        other.handle_ = nullptr;
    }
    DdeStringHandle& operator=(DdeStringHandle&& other) noexcept {
        if (this != &other) {
            reset();
            instance_ = other.instance_;
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    HSZ get() const { return handle_; }
    void reset() {
        if (handle_ != nullptr) ::DdeFreeStringHandle(instance_, handle_);
        handle_ = nullptr;
    }

private:
    DWORD instance_ = 0;
    HSZ handle_ = nullptr;
};

class Win32DdeClient;

class Win32Dde final : public DdeAccess {
public:
    Win32Dde();
    ~Win32Dde() override;
    Win32Dde(const Win32Dde&) = delete;
    Win32Dde& operator=(const Win32Dde&) = delete;

    void Serve(DdeServerRules& rules) override { rules_ = &rules; }
    std::unique_ptr<DdeConversation> Connect(const std::string& service, const std::string& topic) override;
    // Registers the service once; `window` receives the posted work
    // (HiddenForm::kDdeWorkMessage), which the window hands to RunPending.
    bool Start(HWND window);
    // Carries out the transactions that wait, in the order they arrived.
    void RunPending();

private:
    enum class Kind { Execute, Poke, Ended };
    struct Work {
        HCONV conversation;
        Kind kind;
        std::string text;
    };
    // A conversation whose transaction was blocked: once carried out, the callback is enabled
    // again and DDEML hands the same transaction back, which is then acknowledged.
    // The handed-back transaction is known by its type: under Wine DDEML hands back a blocked
    // execute (with a copy of its data) but acknowledges a blocked poke by itself, so a later
    // transaction of the conversation must not be taken for a handed-back one.
    struct Conversation {
        UINT type = 0;
        HDDEDATA data = nullptr;
        bool done = false;
    };

    static HDDEDATA CALLBACK Callback(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2,
                                      HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2);
    HDDEDATA OnTransaction(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data);
    HDDEDATA Block(HCONV conversation, UINT type, HDDEDATA data, Kind kind, std::string text);
    HDDEDATA WildConnect(HSZ topic, HSZ service);
    bool OurTopic(HSZ topic);
    std::wstring StringOf(HSZ handle) const;
    void Acknowledge(HCONV conversation);
    void ScheduleRetry();
    static void CALLBACK RetryTimer(HWND window, UINT message, UINT_PTR id, DWORD time);

    DdeServerRules* rules_ = nullptr;
    std::unique_ptr<Win32DdeClient> client_;
    HWND window_ = nullptr;
    DdeInstance instance_;
    DdeStringHandle service_;
    DdeStringHandle item_;
    DdeStringHandle wildTopic_;
    bool registered_ = false;
    bool running_ = false;
    std::deque<Work> pending_;
    std::map<HCONV, Conversation> blocked_;
    std::set<HCONV> connected_;  // conversations open now (confirmed, not yet disconnected)
};

} // namespace nudge::win32
