// What the test environment's PDF printers made of a print job, for tests under Wine: the PDF
// that cups-pdf wrote (found by the job's title in its file name), rendered by pdfinfo and
// pdftoppm at 300 dots per inch (one pixel per printer pixel), and its pixels.
#pragma once

#include "platform/win32/windows_api.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/wide.h"

namespace nudge::win32 {

inline constexpr double kDotsPerMm = 300 / 25.4;

inline int Dots(double mm) { return static_cast<int>(std::lround(mm * kDotsPerMm)); }

inline std::string ToWindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

inline std::string ReadFileText(const std::string& path) {
    std::string text;
    FILE* file = _wfopen(Widen(path).c_str(), L"rb");
    if (file == nullptr) return text;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// A page rendered by pdftoppm (binary PPM).
struct PageImage {
    int width = 0;
    int height = 0;
    std::string rgb;

    bool Load(const std::string& path) {
        const std::string data = ReadFileText(path);
        int maxValue = 0;
        int consumed = 0;
        if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &width, &height, &maxValue, &consumed) != 3) return false;
        rgb = data.substr(static_cast<size_t>(consumed) + 1);
        return maxValue == 255 && rgb.size() >= static_cast<size_t>(width) * height * 3;
    }
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
        const size_t at = (static_cast<size_t>(y) * width + x) * 3;
        return RGB(static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
                   static_cast<unsigned char>(rgb[at + 2]));
    }
    // Dark pixels (all channels below 128) in the box [left, right) x [top, bottom).
    int DarkIn(int left, int top, int right, int bottom) const {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const COLORREF c = At(x, y);
                if (c != CLR_INVALID && GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128) ++dark;
            }
        return dark;
    }
};

inline bool Near(COLORREF a, COLORREF b) {
    if (a == CLR_INVALID) return false;
    return std::abs(GetRValue(a) - GetRValue(b)) < 48 && std::abs(GetGValue(a) - GetGValue(b)) < 48 &&
           std::abs(GetBValue(a) - GetBValue(b)) < 48;
}

// What cups-pdf made of one job, rendered.
struct PrintedJob {
    std::string info;  // pdfinfo's report
    std::vector<PageImage> pages;
    int Pages() const {
        const size_t at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
    }
    int Rotation() const {
        const size_t at = info.find("Page rot:");
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 9);
    }
};

// Polls `test` every 50 ms until it holds or `timeoutMs` passed.
template <class Test>
bool PollFor(Test test, DWORD timeoutMs) {
    for (const ULONGLONG until = ::GetTickCount64() + timeoutMs;;) {
        if (test()) return true;
        if (::GetTickCount64() > until) return false;
        ::Sleep(50);
    }
}

// The finished PDF (a Linux path) in the Linux folder `pdfDir` whose name holds `title`; empty
// when none came within `timeoutMs`.
inline std::string FindPrintedPdf(const std::string& pdfDir, const std::string& title, DWORD timeoutMs) {
    std::string found;
    PollFor(
        [&] {
            WIN32_FIND_DATAW data;
            HANDLE search = ::FindFirstFileW(Widen(ToWindowsPath(pdfDir) + "\\*" + title + "*.pdf").c_str(), &data);
            if (search == INVALID_HANDLE_VALUE) return false;
            const std::string name = Narrow(data.cFileName);
            ::FindClose(search);
            // The file grows while the job is converted; it is whole once it ends with its trailer.
            const std::string bytes = ReadFileText(ToWindowsPath(pdfDir) + "\\" + name);
            if (bytes.find("%%EOF", bytes.size() > 64 ? bytes.size() - 64 : 0) == std::string::npos) return false;
            found = pdfDir + "/" + name;
            return true;
        },
        timeoutMs);
    return found;
}

// pdfinfo and pdftoppm run as Linux programs; Wine starts them but cannot wait for them, so the
// status file they write is waited for. `name` makes the rendered files' names unique.
inline bool RenderPdf(const std::string& pdf, PrintedJob& job, const std::string& name) {
    const std::string prefix = "/tmp/nudge-printer-test-" + name;
    const std::string status = prefix + ".status";
    ::DeleteFileW(Widen(ToWindowsPath(status)).c_str());
    std::wstring line = Widen("/bin/sh " + std::string(NUDGE_SOURCE_DIR) + "/tests/win/pdf_pages.sh " + pdf + " " +
                              prefix + " " + status);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    std::string state;
    if (!PollFor([&] { return !(state = ReadFileText(ToWindowsPath(status))).empty(); }, 30000)) return false;
    job.info = ReadFileText(ToWindowsPath(prefix + ".info"));
    for (int page = 1; page <= std::max(job.Pages(), 0); ++page) {
        PageImage image;
        if (!image.Load(ToWindowsPath(prefix + "-" + std::to_string(page) + ".ppm"))) return false;
        job.pages.push_back(std::move(image));
    }
    std::printf("[ rendered ] %s -> %s-N.png\n", pdf.c_str(), prefix.c_str());
    return state.rfind("ok", 0) == 0;
}

} // namespace nudge::win32
