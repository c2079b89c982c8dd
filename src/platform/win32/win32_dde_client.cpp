#include "platform/win32/win32_dde_client.h"

#include <cstring>
#include <vector>

#include "platform/win32/wide.h"

namespace nudge::win32 {
namespace {

// A client instance receives no transactions of its own.
HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// The data handle a request brings back, freed once.
class DdeDataHandle {
public:
    explicit DdeDataHandle(HDDEDATA handle) : handle_(handle) {}
    ~DdeDataHandle() {
        if (handle_ != nullptr) ::DdeFreeDataHandle(handle_);
    }
    DdeDataHandle(const DdeDataHandle&) = delete;
    DdeDataHandle& operator=(const DdeDataHandle&) = delete;
    HDDEDATA get() const { return handle_; }

private:
    HDDEDATA handle_;
};

// A name as a string handle. DdeCreateStringHandleW fails for an empty name and for one over
// 255 characters; the caller treats that as a failed step, never as "any".
DdeStringHandle NameHandle(DWORD instance, const std::string& name) {
    if (name.empty()) return {};
    return DdeStringHandle(instance, Widen(name));
}

// Why a transaction on the conversation failed.
DdeOutcome Failure(DWORD instance) {
    switch (::DdeGetLastError(instance)) {
    case DMLERR_EXECACKTIMEOUT:
    case DMLERR_DATAACKTIMEOUT:
    case DMLERR_POKEACKTIMEOUT: return DdeOutcome::TimedOut;
    default: return DdeOutcome::Refused;  // refused, or the server left
    }
}

class Win32DdeConversation final : public DdeConversation {
public:
    Win32DdeConversation(DWORD instance, HCONV conversation) : instance_(instance), conversation_(conversation) {}
    ~Win32DdeConversation() override { ::DdeDisconnect(conversation_); }
    Win32DdeConversation(const Win32DdeConversation&) = delete;
    Win32DdeConversation& operator=(const Win32DdeConversation&) = delete;

    DdeOutcome Execute(const std::string& command, int timeoutMs) override {
        std::wstring text = Widen(command);
        // A synchronous execute answers TRUE, not a data handle.
        const HDDEDATA done = ::DdeClientTransaction(reinterpret_cast<LPBYTE>(text.data()),
                                                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
                                                     conversation_, nullptr, 0, XTYP_EXECUTE,
                                                     static_cast<DWORD>(timeoutMs), nullptr);
        return done != nullptr ? DdeOutcome::Done : Failure(instance_);
    }

    DdeOutcome Request(const std::string& item, int timeoutMs, std::string& data) override {
        const DdeStringHandle name = NameHandle(instance_, item);
        if (name.get() == nullptr) return DdeOutcome::Refused;
        DdeDataHandle result(::DdeClientTransaction(nullptr, 0, conversation_, name.get(), CF_TEXT, XTYP_REQUEST,
                                                    static_cast<DWORD>(timeoutMs), nullptr));
        if (result.get() == nullptr) return Failure(instance_);
        const DWORD size = ::DdeGetData(result.get(), nullptr, 0, 0);
        std::string bytes(size, '\0');
        if (size > 0) ::DdeGetData(result.get(), reinterpret_cast<LPBYTE>(bytes.data()), size, 0);
        bytes.resize(std::strlen(bytes.c_str()));
        data = std::move(bytes);
        return DdeOutcome::Done;
    }

    DdeOutcome Poke(const std::string& item, const std::string& text, int timeoutMs) override {
        const DdeStringHandle name = NameHandle(instance_, item);
        if (name.get() == nullptr) return DdeOutcome::Refused;
        std::string bytes = text;  // with its terminating NUL
        const HDDEDATA done = ::DdeClientTransaction(reinterpret_cast<LPBYTE>(bytes.data()),
                                                     static_cast<DWORD>(bytes.size() + 1), conversation_, name.get(),
                                                     CF_TEXT, XTYP_POKE, static_cast<DWORD>(timeoutMs), nullptr);
        return done != nullptr ? DdeOutcome::Done : Failure(instance_);
    }

private:
    DWORD instance_;
    HCONV conversation_;
};

// Whether the conversation's partner window belongs to this process.
bool PartnerIsThisProcess(HCONV conversation) {
    CONVINFO info{};
    info.cb = sizeof info;
    if (::DdeQueryConvInfo(conversation, QID_SYNC, &info) == 0) return false;
    DWORD process = 0;
    ::GetWindowThreadProcessId(info.hwndPartner, &process);
    return process == ::GetCurrentProcessId();
}

} // namespace

bool Win32DdeClient::EnsureInstance() {
    if (instance_.get() != 0) return true;
    if (::DdeInitializeW(instance_.put(), &ClientCallback, APPCMD_CLIENTONLY, 0) == DMLERR_NO_ERROR) return true;
    instance_.reset();
    return false;
}

std::unique_ptr<DdeConversation> Win32DdeClient::Connect(const std::string& service, const std::string& topic) {
    if (!EnsureInstance()) return nullptr;
    // Only an empty service becomes the null handle that means any server.
    const DdeStringHandle serviceName = NameHandle(instance_.get(), service);
    if (!service.empty() && serviceName.get() == nullptr) return nullptr;
    const DdeStringHandle topicName = NameHandle(instance_.get(), topic);
    if (topicName.get() == nullptr) return nullptr;
    HCONV conversation = ::DdeConnect(instance_.get(), serviceName.get(), topicName.get(), nullptr);
    if (conversation == nullptr) return nullptr;
    // Our own server carries transactions out from the message loop, after the client command
    // has finished: a transaction with it would only wait for its timeout.
    if (PartnerIsThisProcess(conversation)) {
        ::DdeDisconnect(conversation);
        return nullptr;
    }
    return std::make_unique<Win32DdeConversation>(instance_.get(), conversation);
}

} // namespace nudge::win32
