// System names that ask the machine and the desktop: folders, Windows version, clipboard,
// fonts, the colour dialog and the folder browser, temporary files, another instance.
#include <cmath>

#include "core/host.h"
#include "core/name_chain.h"
#include "core/path_text.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "services/embedded_files.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/number_text.h"
#include "vars/params.h"
#include "vars/system_name_functions.h"

namespace nudge {

NameValue CurrentPath(Runtime& rt, const NameQuery&) {
    return EnsureTrailingBackslash(rt.host.Files().CurrentDirectory());
}

NameValue SpecialFolder(Runtime& rt, const NameQuery& q) {
    const auto number = RoundToInt32(EvaluateValue(rt, q.writtenArgument, 0));
    if (!number) return std::string();
    std::string path = rt.host.System().SpecialFolderPath(*number);
    if (const size_t nul = path.find('\0'); nul != std::string::npos) path.resize(nul);
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

// The dialog starts at the argument's colour, or where the previous choice left it; the
// starting colour is remembered even when the user cancels, as the dialog's own colour is.
NameValue ColourChoice(Runtime& rt, const NameQuery& q) {
    const uint32_t initial = q.writtenArgument.empty() ? rt.values.colourChoice : ParseColour(rt, q.writtenArgument);
    rt.values.colourChoice = initial;
    const auto chosen = rt.host.System().ChooseColour(initial);
    if (!chosen) return std::string(q.writtenArgument);
    rt.values.colourChoice = *chosen;
    return std::to_string(*chosen);
}

std::string ColourCountText(Runtime& rt, int bitsPerPixel) {
    if (bitsPerPixel == 1) bitsPerPixel = 4;
    return WriteDouble(std::pow(2.0, bitsPerPixel), rt.locale);
}

NameValue ScreenColours(Runtime& rt, const NameQuery&) {
    return ColourCountText(rt, rt.host.System().Screen().bitsPerPixel);
}

// "title;start folder": the text before the first ";" is the title, the rest the folder the
// browser starts at.
NameValue FolderChoice(Runtime& rt, const NameQuery& q) {
    std::string_view written = q.writtenArgument;
    const size_t semicolon = written.find(';');
    const std::string title(written.substr(0, semicolon));
    const std::string start(semicolon == std::string_view::npos ? std::string_view() : written.substr(semicolon + 1));
    std::string path = rt.host.System().BrowseForFolder(title, start);
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

// Major "." minor read as a number: 4.10 gives 4,1 and 10.0 gives 10.
NameValue WindowsVersion(Runtime& rt, const NameQuery&) {
    const uint32_t version = rt.host.System().WindowsVersion();
    const unsigned major = version & 0xFF;
    const unsigned minor = (version >> 8) & 0xFF;
    double scale = 10;
    while (minor >= scale) scale *= 10;
    return WriteSingle(static_cast<float>(major + minor / scale), rt.locale);
}

NameValue WindowsNt(Runtime& rt, const NameQuery&) {
    return WriteTruth((rt.host.System().WindowsVersion() & 0x80000000u) == 0, rt.locale);
}

NameValue ClipboardText(Runtime& rt, const NameQuery&) { return rt.host.System().ClipboardText(); }
NameValue MultimediaText(Runtime& rt, const NameQuery&) { return rt.values.mciReturnText; }
NameValue MultimediaError(Runtime& rt, const NameQuery&) { return rt.values.mciErrorText; }

NameValue AlreadyRunning(Runtime& rt, const NameQuery&) {
    return std::string(rt.host.System().OtherInstanceAtStart() ? "-1" : "0");
}

NameValue TempPath(Runtime& rt, const NameQuery&) {
    std::string path = rt.host.EnvironmentVariable("TEMP");
    if (path.empty()) path = rt.host.System().TempPath();
    if (path.empty()) path = "C:\\";
    return EnsureTrailingBackslash(path);
}

// A new empty file; the runtime remembers the latest one and deletes it at the end.
NameValue TempFile(Runtime& rt, const NameQuery&) {
    std::string path = MakeTempFileName(rt, "");
    if (path.empty()) return std::nullopt;
    rt.tempDateiFile = path;
    return path;
}

NameValue ProgramFor(Runtime& rt, const NameQuery& q) {
    std::string program = rt.host.System().ProgramFor(std::string(q.upperArgument));
    if (const size_t nul = program.find('\0'); nul != std::string::npos) program.resize(nul);
    return program;
}

NameValue DdeTopic(Runtime& rt, const NameQuery&) { return rt.values.ddeTopic; }

NameValue FontCount(Runtime& rt, const NameQuery&) {
    return std::to_string(rt.host.System().ScreenFonts().size());
}

NameValue FontName(Runtime& rt, const NameQuery& q) {
    const auto n = RoundToInt32(Evaluate(rt, q.upperArgument));
    const std::vector<std::string> fonts = rt.host.System().ScreenFonts();
    if (!n || *n < 1 || static_cast<size_t>(*n) > fonts.size()) return std::nullopt;
    return fonts[static_cast<size_t>(*n - 1)];
}

} // namespace nudge
