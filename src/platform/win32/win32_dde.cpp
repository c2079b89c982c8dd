#include "platform/win32/win32_dde.h"

#include <vector>

#include <cstring>

#include "platform/win32/hidden_form.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_dde_client.h"

namespace nudge::win32 {
namespace {

// DDEML calls a plain function; the process has one server.
Win32Dde* g_server = nullptr;

constexpr UINT_PTR kRetryTimer = 0x2121;
// While a handler runs, waiting transactions are looked at again this often.
constexpr UINT kRetryMs = 15;
// How long "BEENDEN" waits for its client to take the acknowledgement and leave.
constexpr DWORD kEndGraceMs = 1000;

// The executable's file name without folder and extension: the service name.
std::wstring ServiceName() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return L"nudge";
        if (length < buffer.size()) {
            std::wstring path(buffer.data(), length);
            const size_t slash = path.find_last_of(L"\\/");
            std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
            const size_t dot = name.rfind(L'.');
            if (dot != std::wstring::npos && dot > 0) name.erase(dot);
            return name;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The bytes of a data handle.
std::vector<char> BytesOf(HDDEDATA data) {
    std::vector<char> bytes;
    if (data == nullptr) return bytes;
    const DWORD size = ::DdeGetData(data, nullptr, 0, 0);
    bytes.resize(size);
    if (size > 0) ::DdeGetData(data, reinterpret_cast<LPBYTE>(bytes.data()), size, 0);
    return bytes;
}

// UTF-16 text up to its first NUL.
std::string TextOfWide(const std::vector<char>& bytes) {
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    const size_t nul = text.find(L'\0');
    if (nul != std::wstring::npos) text.resize(nul);
    return Narrow(text);
}

// Text in the system's ANSI code page up to its first NUL.
std::string TextOfAnsi(const std::vector<char>& bytes) {
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != '\0') ++length;
    if (length == 0) return {};
    const int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(length), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(length), wide.data(), n);
    return Narrow(wide);
}

} // namespace

Win32Dde::Win32Dde() = default;

Win32Dde::~Win32Dde() {
    if (window_ != nullptr) ::KillTimer(window_, kRetryTimer);
    if (registered_) ::DdeNameService(instance_.get(), service_.get(), nullptr, DNS_UNREGISTER);
    wildTopic_.reset();
    item_.reset();
    service_.reset();
    instance_.reset();
    if (g_server == this) g_server = nullptr;
}

std::unique_ptr<DdeConversation> Win32Dde::Connect(const std::string& service, const std::string& topic) {
    if (!client_) client_ = std::make_unique<Win32DdeClient>();
    return client_->Connect(service, topic);
}

bool Win32Dde::Start(HWND window) {
    if (registered_ || rules_ == nullptr || window == nullptr) return registered_;
    window_ = window;
    g_server = this;
    // Advise links are refused by DDEML itself; registrations of other servers do not concern us.
    const UINT result = ::DdeInitializeW(instance_.put(), &Win32Dde::Callback,
                                         APPCLASS_STANDARD | CBF_FAIL_ADVISES | CBF_SKIP_REGISTRATIONS |
                                             CBF_SKIP_UNREGISTRATIONS,
                                         0);
    if (result != DMLERR_NO_ERROR) {
        instance_.reset();
        return false;
    }
    service_ = DdeStringHandle(instance_.get(), ServiceName());
    item_ = DdeStringHandle(instance_.get(), L"L_DDE");
    registered_ = ::DdeNameService(instance_.get(), service_.get(), nullptr, DNS_REGISTER) != nullptr;
    return registered_;
}

HDDEDATA CALLBACK Win32Dde::Callback(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                     ULONG_PTR, ULONG_PTR) {
    if (g_server == nullptr) return nullptr;
    return g_server->OnTransaction(type, format, conversation, hsz1, hsz2, data);
}

std::wstring Win32Dde::StringOf(HSZ handle) const {
    if (handle == nullptr) return {};
    const DWORD length = ::DdeQueryStringW(instance_.get(), handle, nullptr, 0, CP_WINUNICODE);
    std::wstring text(length + 1, L'\0');
    ::DdeQueryStringW(instance_.get(), handle, text.data(), length + 1, CP_WINUNICODE);
    text.resize(length);
    return text;
}

bool Win32Dde::OurTopic(HSZ topic) { return rules_->AcceptsTopic(Narrow(StringOf(topic))); }

HDDEDATA Win32Dde::WildConnect(HSZ topic, HSZ service) {
    if (service != nullptr && ::DdeCmpStringHandles(service, service_.get()) != 0) return nullptr;
    if (topic != nullptr && !OurTopic(topic)) return nullptr;
    // A client that names no topic is offered the one the rules accept now. The handle stays
    // alive until the next such offer, as the client's conversation is made from it.
    if (topic == nullptr) {
        wildTopic_ = DdeStringHandle(instance_.get(), Widen(rules_->Topic()));
        topic = wildTopic_.get();
    }
    // Our one pair, then the pair of zeros that ends the list.
    HSZPAIR pairs[2] = {};
    pairs[0].hszSvc = service_.get();
    pairs[0].hszTopic = topic;
    return ::DdeCreateDataHandle(instance_.get(), reinterpret_cast<LPBYTE>(pairs), sizeof(pairs), 0, nullptr, 0, 0);
}

HDDEDATA Win32Dde::Block(HCONV conversation, UINT type, HDDEDATA data, Kind kind, std::string text) {
    pending_.push_back(Work{conversation, kind, std::move(text)});
    blocked_[conversation] = Conversation{type, data, false};
    ::PostMessageW(window_, HiddenForm::kDdeWorkMessage, 0, 0);
    return CBR_BLOCK;
}

HDDEDATA Win32Dde::OnTransaction(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data) {
    if (rules_ == nullptr) return nullptr;
    switch (type) {
    case XTYP_CONNECT:
        // hsz1 is the topic; DDEML already matched the service.
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(OurTopic(hsz1) ? TRUE : FALSE));
    case XTYP_WILDCONNECT:
        return WildConnect(hsz1, hsz2);
    case XTYP_CONNECT_CONFIRM:
        connected_.insert(conversation);
        return nullptr;
    case XTYP_EXECUTE:
    case XTYP_POKE: {
        auto it = blocked_.find(conversation);
        if (it != blocked_.end() && it->second.done) {
            const bool handedBack = it->second.type == type;
            blocked_.erase(it);
            // The transaction handed back after it was carried out.
            if (handedBack) return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FACK));
        }
        if (type == XTYP_EXECUTE) {
            // The Unicode instance gets execute text as UTF-16, also from ANSI clients.
            return Block(conversation, type, data, Kind::Execute, TextOfWide(BytesOf(data)));
        }
        if (::DdeCmpStringHandles(hsz2, item_.get()) != 0) return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FNOTPROCESSED));
        if (format == CF_UNICODETEXT) return Block(conversation, type, data, Kind::Poke, TextOfWide(BytesOf(data)));
        if (format == CF_TEXT) return Block(conversation, type, data, Kind::Poke, TextOfAnsi(BytesOf(data)));
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(DDE_FNOTPROCESSED));
    }
    case XTYP_REQUEST: {
        // A conversation that sends a request is waiting for nothing else.
        if (auto it = blocked_.find(conversation); it != blocked_.end() && it->second.done) blocked_.erase(it);
        if (::DdeCmpStringHandles(hsz2, item_.get()) != 0) return nullptr;
        const std::wstring text = Widen(rules_->Request());
        if (format == CF_UNICODETEXT) {
            return ::DdeCreateDataHandle(instance_.get(),
                                         reinterpret_cast<LPBYTE>(const_cast<wchar_t*>(text.c_str())),
                                         static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), 0, item_.get(),
                                         CF_UNICODETEXT, 0);
        }
        if (format != CF_TEXT) return nullptr;
        const int n = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size() + 1), nullptr, 0,
                                            nullptr, nullptr);
        std::vector<char> bytes(static_cast<size_t>(n));
        ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size() + 1), bytes.data(), n, nullptr,
                              nullptr);
        return ::DdeCreateDataHandle(instance_.get(), reinterpret_cast<LPBYTE>(bytes.data()),
                                     static_cast<DWORD>(bytes.size()), 0, item_.get(), CF_TEXT, 0);
    }
    case XTYP_ADVSTART:
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(FALSE));
    case XTYP_DISCONNECT:
        // A blocked transaction of a client that left is still carried out, but not acknowledged.
        blocked_.erase(conversation);
        connected_.erase(conversation);
        pending_.push_back(Work{nullptr, Kind::Ended, {}});
        ::PostMessageW(window_, HiddenForm::kDdeWorkMessage, 0, 0);
        return nullptr;
    default:
        return nullptr;
    }
}

void Win32Dde::Acknowledge(HCONV conversation) {
    if (conversation == nullptr) return;
    auto it = blocked_.find(conversation);
    if (it == blocked_.end()) return;
    it->second.done = true;
    ::DdeEnableCallback(instance_.get(), conversation, EC_ENABLEALL);
}

void CALLBACK Win32Dde::RetryTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(window, id);
    if (g_server != nullptr) g_server->RunPending();
}

void Win32Dde::ScheduleRetry() { ::SetTimer(window_, kRetryTimer, kRetryMs, &Win32Dde::RetryTimer); }

void Win32Dde::RunPending() {
    if (running_ || rules_ == nullptr) return;
    while (!pending_.empty()) {
        if (rules_->Busy()) {
            ScheduleRetry();
            return;
        }
        Work work = std::move(pending_.front());
        pending_.pop_front();
        running_ = true;
        switch (work.kind) {
        case Kind::Execute:
            if (rules_->EndsProgram(work.text)) {
                // The client hears that the command arrived before the program goes, and may
                // end its conversation first: a client that disconnects from a server which is
                // going away waits 10 s for the answer under Wine, and holds the program's end
                // as long.
                Acknowledge(work.conversation);
                const DWORD start = ::GetTickCount();
                MSG msg;
                while ((blocked_.count(work.conversation) != 0 || connected_.count(work.conversation) != 0) &&
                       ::GetTickCount() - start < kEndGraceMs) {
                    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                        ::TranslateMessage(&msg);
                        ::DispatchMessageW(&msg);
                    } else {
                        ::Sleep(1);
                    }
                }
                rules_->Execute(work.text);
            } else {
                rules_->Execute(work.text);
                Acknowledge(work.conversation);
            }
            break;
        case Kind::Poke:
            rules_->Poke(work.text);
            Acknowledge(work.conversation);
            // Measured under Wine: a blocked poke is acknowledged when its conversation is
            // enabled again, without being handed back to the callback.
            blocked_.erase(work.conversation);
            break;
        case Kind::Ended:
            rules_->ConversationEnded();
            break;
        }
        running_ = false;
    }
}

} // namespace nudge::win32
