#include "shell/font_command.h"

#include "core/host.h"
#include "core/path_text.h"
#include "core/runtime.h"
#include "core/text.h"
#include "files/copy_files.h"
#include "services/locate_file.h"
#include "vars/params.h"

namespace nudge {
namespace {

enum class FontMode { Install, InPlace, Remove };

// The entry the font list of the registry gets: "<name without extension> (TrueType)".
std::string FontListEntry(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    return fileName.substr(0, dot) + " (TrueType)";
}

Flow FontCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string name = ctx.text;
    TakeField(name, "|");
    const std::string options = TakeOptions(name);
    const FontMode mode = HasOption(options, 'T')   ? FontMode::InPlace
                          : HasOption(options, 'D') ? FontMode::Remove
                                                    : FontMode::Install;
    FileSystem& files = rt.host.Files();

    const DirectoryAndName located = SplitDirectoryAndName(LocateFile(rt, FontFileName(name)));
    std::string directory = EnsureTrailingBackslash(located.directory.empty() ? files.ProgramDir() : located.directory);
    const std::string fileName = located.name;
    // The resource file is the font's path with "FOT" for its last three characters: a font
    // file whose name ends so would be written over by its own resource file.
    if (fileName.size() < 3 || UpperCase(fileName.substr(fileName.size() - 3)) == "FOT") return Flow::Next;

    const std::string fontFolder = EnsureTrailingBackslash(files.WindowsDir()) + "FONTS\\";
    if (mode == FontMode::Install && UpperCase(directory) != UpperCase(fontFolder)) {
        CopyFiles(rt, directory + fileName + "|" + fontFolder + "|");
        directory = fontFolder;
    }
    const std::string fontPath = directory + fileName;
    const std::string resourcePath = fontPath.substr(0, fontPath.size() - 3) + "FOT";

    FontAccess& fonts = rt.host.Fonts();
    RegistryAccess& registry = rt.host.Registry();
    if (mode == FontMode::Remove) {
        fonts.RemoveFont(resourcePath);
        // Without the rights to the machine's part of the registry the entry simply stays.
        registry.DeleteValue(RegistryRoot::kLocalMachine, kFontListKey, FontListEntry(fileName));
    } else if (PathExists(rt, fontPath) && fonts.AddFont(resourcePath, fontPath) && mode == FontMode::Install) {
        // Listed in the registry, an installed font is there again after a restart.
        registry.Write(RegistryRoot::kLocalMachine, kFontListKey, FontListEntry(fileName),
                       RegistryData{reg_type::kString, fileName + std::string(1, '\0')});
    }
    fonts.AnnounceFontChange();
    return Flow::Next;
}

} // namespace

std::string FontFileName(const std::string& name) {
    const DirectoryAndName parts = SplitDirectoryAndName(name);
    return parts.name.find('.') == std::string::npos ? name + ".TTF" : name;
}

void RegisterFontCommand(CommandTable& table) { table.Register(32, &FontCommand); }

} // namespace nudge
