// A small DDEML program for the tests of the runtime's DDE server, run in the same Wine prefix
// and on the same display.
//
//   dde_peer client SERVICE TOPIC ACTION...
//     SERVICE "*" names no service. Connects, then carries out the actions in order and writes
//     one line per action to standard output (UTF-8):
//       execute:TEXT        "execute ok" or "execute failed ERROR"
//       request:ITEM        "request TEXT" (CF_UNICODETEXT) or "request failed ERROR"
//       requesta:ITEM       the same as CF_TEXT, read in the ANSI code page
//       poke:ITEM=TEXT      "poke ok" or "poke failed ERROR" (CF_UNICODETEXT)
//       pokea:ITEM=TEXT     the same as CF_TEXT in the ANSI code page
//       timeout:MS          the timeout of the following transactions (default 10000): "timeout MS"
//       time:N:TEXT         N executes of TEXT: "time N MICROSECONDS_PER_EXECUTE failures F"
//       executebig:N        an execute of N times "x": "execute ok" or "execute failed ERROR"
//       disconnect          ends the conversation: "disconnect"
//     Exit code 0; 2 when the connection fails ("connect failed ERROR").
//   dde_peer rounds SERVICE TOPIC ITEM N
//     N times a connect, a request of ITEM as CF_TEXT and a disconnect, as a script's DDE
//     request does: "rounds N MICROSECONDS_PER_ROUND failures F".
//   dde_peer server SERVICE TOPIC LOG
//     Serves SERVICE/TOPIC and appends a line per happening to LOG: "connect TOPIC",
//     "wildconnect TOPIC" (a client that named no service),
//     "execute TEXT", "poke ITEM TEXT", "request ITEM" (answered with "Antwort ITEM" in the
//     format asked for; the item "Gross" with 10 MB of "x"), "disconnect". The execute
//     "ABLEHNEN" is refused; "STIRB" ends the server at once, unanswered; "WARTE:MS" is answered after MS milliseconds. Ends on the execute
//     "ENDE" or after 60 seconds.
#include <windows.h>
#include <ddeml.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

DWORD g_instance = 0;
HSZ g_service = nullptr;
HSZ g_topic = nullptr;
FILE* g_log = nullptr;
bool g_end = false;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                        nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring FromAnsi(const char* bytes, size_t length) {
    if (length == 0) return {};
    const int n = ::MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(length), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(length), out.data(), n);
    return out;
}

std::string ToAnsi(const std::wstring& text) {
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size() + 1), nullptr, 0,
                                        nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size() + 1), out.data(), n, nullptr,
                          nullptr);
    return out;
}

std::wstring StringOf(HSZ handle) {
    if (handle == nullptr) return {};
    const DWORD length = ::DdeQueryStringW(g_instance, handle, nullptr, 0, CP_WINUNICODE);
    std::wstring text(length + 1, L'\0');
    ::DdeQueryStringW(g_instance, handle, text.data(), length + 1, CP_WINUNICODE);
    text.resize(length);
    return text;
}

// Data as text: UTF-16 for CF_UNICODETEXT, the ANSI code page otherwise; up to the first NUL.
std::wstring TextOf(HDDEDATA data, UINT format) {
    const DWORD size = ::DdeGetData(data, nullptr, 0, 0);
    std::vector<char> bytes(size + 2, '\0');
    if (size > 0) ::DdeGetData(data, reinterpret_cast<LPBYTE>(bytes.data()), size, 0);
    if (format == CF_UNICODETEXT) {
        std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), size / sizeof(wchar_t));
        return text.substr(0, text.find(L'\0'));
    }
    return FromAnsi(bytes.data(), std::string(bytes.data(), size).find('\0') == std::string::npos
                                      ? size
                                      : std::string(bytes.data(), size).find('\0'));
}

void Log(const std::wstring& line) {
    if (g_log == nullptr) return;
    std::fputs((Utf8(line) + "\n").c_str(), g_log);
    std::fflush(g_log);
}

HDDEDATA CALLBACK ServerCallback(UINT type, UINT format, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR,
                                 ULONG_PTR) {
    switch (type) {
    case XTYP_CONNECT:
        Log(L"connect " + StringOf(hsz1));
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(::DdeCmpStringHandles(hsz1, g_topic) == 0));
    case XTYP_WILDCONNECT: {
        // A client that names no service (or no topic) is offered our one pair.
        if (hsz1 != nullptr && ::DdeCmpStringHandles(hsz1, g_topic) != 0) return nullptr;
        if (hsz2 != nullptr && ::DdeCmpStringHandles(hsz2, g_service) != 0) return nullptr;
        Log(L"wildconnect " + StringOf(hsz1));
        HSZPAIR pairs[2] = {};
        pairs[0].hszSvc = g_service;
        pairs[0].hszTopic = g_topic;
        return ::DdeCreateDataHandle(g_instance, reinterpret_cast<LPBYTE>(pairs), sizeof(pairs), 0, nullptr, 0, 0);
    }
    case XTYP_EXECUTE: {
        const std::wstring text = TextOf(data, CF_UNICODETEXT);
        Log(L"execute " + text);
        if (text == L"ENDE") g_end = true;
        if (text == L"ABLEHNEN") return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
        // A server that dies in the middle of a conversation, without an answer.
        if (text == L"STIRB") ::ExitProcess(3);
        if (text.rfind(L"WARTE:", 0) == 0) ::Sleep(static_cast<DWORD>(std::wcstoul(text.c_str() + 6, nullptr, 10)));
        return reinterpret_cast<HDDEDATA>(DDE_FACK);
    }
    case XTYP_POKE:
        Log(L"poke " + StringOf(hsz2) + L" " + TextOf(data, format));
        return reinterpret_cast<HDDEDATA>(DDE_FACK);
    case XTYP_REQUEST: {
        Log(L"request " + StringOf(hsz2));
        const std::wstring answer =
            StringOf(hsz2) == L"Gross" ? std::wstring(10u << 20, L'x') : L"Antwort " + StringOf(hsz2);
        if (format == CF_TEXT) {
            std::string bytes = ToAnsi(answer);
            return ::DdeCreateDataHandle(g_instance, reinterpret_cast<LPBYTE>(bytes.data()),
                                         static_cast<DWORD>(bytes.size()), 0, hsz2, CF_TEXT, 0);
        }
        return ::DdeCreateDataHandle(g_instance, reinterpret_cast<LPBYTE>(const_cast<wchar_t*>(answer.c_str())),
                                     static_cast<DWORD>((answer.size() + 1) * sizeof(wchar_t)), 0, hsz2,
                                     CF_UNICODETEXT, 0);
    }
    case XTYP_DISCONNECT:
        Log(L"disconnect");
        return nullptr;
    default:
        return nullptr;
    }
}

HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

void Out(const std::wstring& line) {
    std::fputs((Utf8(line) + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::wstring Error() { return std::to_wstring(::DdeGetLastError(g_instance)); }

int RunServer(const std::wstring& service, const std::wstring& topic, const std::wstring& log) {
    g_log = _wfopen(log.c_str(), L"a");
    if (::DdeInitializeW(&g_instance, &ServerCallback, APPCLASS_STANDARD | CBF_FAIL_ADVISES, 0) != DMLERR_NO_ERROR) {
        return 1;
    }
    g_service = ::DdeCreateStringHandleW(g_instance, service.c_str(), CP_WINUNICODE);
    g_topic = ::DdeCreateStringHandleW(g_instance, topic.c_str(), CP_WINUNICODE);
    ::DdeNameService(g_instance, g_service, nullptr, DNS_REGISTER);
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (!g_end && ::GetTickCount() - start < 60000) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    ::DdeNameService(g_instance, g_service, nullptr, DNS_UNREGISTER);
    ::DdeFreeStringHandle(g_instance, g_service);
    ::DdeFreeStringHandle(g_instance, g_topic);
    ::DdeUninitialize(g_instance);
    if (g_log != nullptr) std::fclose(g_log);
    return 0;
}

bool Execute(HCONV conversation, const std::wstring& text, DWORD timeout) {
    HDDEDATA result = ::DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<wchar_t*>(text.c_str())),
                                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), conversation,
                                             nullptr, 0, XTYP_EXECUTE, timeout, nullptr);
    return result != nullptr;
}

int RunClient(const std::wstring& service, const std::wstring& topic, int count, wchar_t** actions) {
    if (::DdeInitializeW(&g_instance, &ClientCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return 1;
    HSZ serviceHandle =
        service == L"*" ? nullptr : ::DdeCreateStringHandleW(g_instance, service.c_str(), CP_WINUNICODE);
    HSZ topicHandle = ::DdeCreateStringHandleW(g_instance, topic.c_str(), CP_WINUNICODE);
    HCONV conversation = ::DdeConnect(g_instance, serviceHandle, topicHandle, nullptr);
    if (conversation == nullptr) {
        Out(L"connect failed " + Error());
        ::DdeUninitialize(g_instance);
        return 2;
    }
    DWORD timeout = 10000;
    for (int i = 0; i < count; ++i) {
        const std::wstring action = actions[i];
        const size_t colon = action.find(L':');
        const std::wstring verb = action.substr(0, colon);
        const std::wstring arg = colon == std::wstring::npos ? std::wstring() : action.substr(colon + 1);
        if (verb == L"execute") {
            Out(Execute(conversation, arg, timeout) ? L"execute ok" : L"execute failed " + Error());
        } else if (verb == L"request" || verb == L"requesta") {
            const UINT format = verb == L"request" ? CF_UNICODETEXT : CF_TEXT;
            HSZ item = ::DdeCreateStringHandleW(g_instance, arg.c_str(), CP_WINUNICODE);
            HDDEDATA data =
                ::DdeClientTransaction(nullptr, 0, conversation, item, format, XTYP_REQUEST, timeout, nullptr);
            if (data == nullptr) {
                Out(L"request failed " + Error());
            } else {
                Out(L"request " + TextOf(data, format));
                ::DdeFreeDataHandle(data);
            }
            ::DdeFreeStringHandle(g_instance, item);
        } else if (verb == L"poke" || verb == L"pokea") {
            const size_t equals = arg.find(L'=');
            const std::wstring itemName = arg.substr(0, equals);
            const std::wstring text = equals == std::wstring::npos ? std::wstring() : arg.substr(equals + 1);
            HSZ item = ::DdeCreateStringHandleW(g_instance, itemName.c_str(), CP_WINUNICODE);
            HDDEDATA result;
            if (verb == L"poke") {
                result = ::DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<wchar_t*>(text.c_str())),
                                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)),
                                                conversation, item, CF_UNICODETEXT, XTYP_POKE, timeout, nullptr);
            } else {
                std::string bytes = ToAnsi(text);
                result = ::DdeClientTransaction(reinterpret_cast<LPBYTE>(bytes.data()),
                                                static_cast<DWORD>(bytes.size()), conversation, item, CF_TEXT,
                                                XTYP_POKE, timeout, nullptr);
            }
            Out(result != nullptr ? L"poke ok" : L"poke failed " + Error());
            ::DdeFreeStringHandle(g_instance, item);
        } else if (verb == L"timeout") {
            timeout = static_cast<DWORD>(std::wcstoul(arg.c_str(), nullptr, 10));
            Out(L"timeout " + arg);
        } else if (verb == L"time") {
            const size_t second = arg.find(L':');
            const int n = std::wcstol(arg.substr(0, second).c_str(), nullptr, 10);
            const std::wstring text = second == std::wstring::npos ? std::wstring() : arg.substr(second + 1);
            int failures = 0;
            const auto start = std::chrono::steady_clock::now();
            for (int k = 0; k < n; ++k) {
                if (!Execute(conversation, text, timeout)) ++failures;
            }
            const auto micros =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                    .count();
            Out(L"time " + std::to_wstring(n) + L" " + std::to_wstring(n > 0 ? micros / n : 0) + L" failures " +
                std::to_wstring(failures));
        } else if (verb == L"executebig") {
            const std::wstring text(std::wcstoul(arg.c_str(), nullptr, 10), L'x');
            Out(Execute(conversation, text, timeout) ? L"execute ok" : L"execute failed " + Error());
        } else if (verb == L"disconnect") {
            ::DdeDisconnect(conversation);
            conversation = nullptr;
            Out(L"disconnect");
            break;
        } else {
            Out(L"unknown action");
        }
    }
    if (conversation != nullptr) ::DdeDisconnect(conversation);
    if (serviceHandle != nullptr) ::DdeFreeStringHandle(g_instance, serviceHandle);
    ::DdeFreeStringHandle(g_instance, topicHandle);
    ::DdeUninitialize(g_instance);
    return 0;
}

int RunRounds(const std::wstring& service, const std::wstring& topic, const std::wstring& itemName, int n) {
    if (::DdeInitializeW(&g_instance, &ClientCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return 1;
    int failures = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < n; ++k) {
        HSZ serviceHandle = ::DdeCreateStringHandleW(g_instance, service.c_str(), CP_WINUNICODE);
        HSZ topicHandle = ::DdeCreateStringHandleW(g_instance, topic.c_str(), CP_WINUNICODE);
        HSZ item = ::DdeCreateStringHandleW(g_instance, itemName.c_str(), CP_WINUNICODE);
        HCONV conversation = ::DdeConnect(g_instance, serviceHandle, topicHandle, nullptr);
        HDDEDATA data = conversation == nullptr ? nullptr
                                                : ::DdeClientTransaction(nullptr, 0, conversation, item, CF_TEXT,
                                                                         XTYP_REQUEST, 10000, nullptr);
        if (data == nullptr) ++failures;
        if (data != nullptr) ::DdeFreeDataHandle(data);
        if (conversation != nullptr) ::DdeDisconnect(conversation);
        ::DdeFreeStringHandle(g_instance, item);
        ::DdeFreeStringHandle(g_instance, topicHandle);
        ::DdeFreeStringHandle(g_instance, serviceHandle);
    }
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    Out(L"rounds " + std::to_wstring(n) + L" " + std::to_wstring(n > 0 ? micros / n : 0) + L" failures " +
        std::to_wstring(failures));
    ::DdeUninitialize(g_instance);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 5 && std::wstring(argv[1]) == L"server") return RunServer(argv[2], argv[3], argv[4]);
    if (argc >= 6 && std::wstring(argv[1]) == L"rounds") {
        return RunRounds(argv[2], argv[3], argv[4], std::wcstol(argv[5], nullptr, 10));
    }
    if (argc >= 4 && std::wstring(argv[1]) == L"client") return RunClient(argv[2], argv[3], argc - 4, argv + 4);
    std::fputs("dde_peer client SERVICE TOPIC ACTION... | dde_peer server SERVICE TOPIC LOG\n", stderr);
    return 1;
}
