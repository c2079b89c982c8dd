// "DRUCKER.": the current printer's names and settings, read through references and written
// through assignments. Reading never opens a print job; a written setting takes effect from the
// next page.
#include <optional>

#include "core/name_chain.h"
#include "core/runtime.h"
#include "graphics/graphics_commands.h"
#include "graphics/printer_pen.h"
#include "services/units.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/number_text.h"
#include "vars/settable_names.h"
#include "vars/system_name_functions.h"

namespace nudge {
namespace {

// Every name the group owns begins with this exact text; the rest of the name is the property,
// compared exactly with the names in PrinterValue.
constexpr std::string_view kPrefix = "DRUCKER.";

// Maps a property to its text, or nullopt when the printer gives no facts or the property is
// unknown. Widths and heights are written in the runtime's locale, and pixels per millimetre is
// twips per millimetre divided by the page's twips per pixel.
std::optional<std::string> PrinterValue(Runtime& rt, std::string_view property) {
    PrinterAccess& printer = rt.host.Printer();
    const std::optional<PrinterFacts> facts = printer.Facts();
    if (!facts) return std::nullopt;
    if (property == "PIXELPERMM") return WriteDouble(kTwipsPerMillimetre / printer.Page().TwipsPerPixelX(), rt.locale);
    if (property == "FARBEN") return ColourCountText(rt, facts->bitsPerPixel);
    if (property == "SEITE") return std::to_string(printer.PageNumber());
    if (property == "NAME") return facts->name;
    if (property == "BREITE") return WriteSingle(static_cast<float>(printer.Page().AreaWidth()), rt.locale);
    if (property == "H\xD6HE") return WriteSingle(static_cast<float>(printer.Page().AreaHeight()), rt.locale);
    if (property == "AUSRICHTUNG") return std::to_string(facts->orientation);
    if (property == "SCHRIFT") return PrinterPenOf(rt).font.name;
    if (property == "ANSCHLUSS") return facts->port;
    if (property == "TREIBER") return facts->driver;
    if (property == "DOPPELSEITIG") return std::to_string(facts->duplex);
    if (property == "KOPIEN") return std::to_string(facts->copies);
    if (property == "EINZUG") return std::to_string(facts->paperBin);
    if (property == "ZOOM") return std::to_string(facts->zoom);
    return std::nullopt;
}

class PrinterNames final : public NameProvider {
public:
    // Names outside the group get nullopt. Owned names always get an answer, the value or else the
    // name itself.
    std::optional<std::string> Lookup(Runtime& rt, const NameQuery& query) override {
        if (!Owns(query.name)) return std::nullopt;
        // No printer, or a property the group does not have: the name itself.
        if (auto value = PrinterValue(rt, query.name.substr(kPrefix.size()))) return value;
        return std::string(query.name);
    }
    // A prefix test: substr clamps to the name's length, so a name shorter than the prefix
    // compares unequal.
    bool Owns(std::string_view name) const override { return name.substr(0, kPrefix.size()) == kPrefix; }
};

// 0 and 1 are portrait, anything else landscape: so writing back the 1 that a portrait page
// reads keeps the page as it is.
void SetOrientation(Runtime& rt, const SettableWrite& write) {
    // Example: writing 0 or 1 stores 1, while 2, -1 or 3.5 all store 2.
    const double number = Evaluate(rt, write.value);
    const int orientation = (number == 0 || number == 1) ? 1 : 2;
    // A setting the printer refuses becomes a ScriptError.
    if (!rt.host.Printer().ChangeSetting(PrinterSetting::Orientation, orientation)) throw ScriptError{};
}

// Builds one write action per setting. The value is rounded to int16, and a value with no int16
// result, or one the printer refuses, throws ScriptError.
SettableAction SetInt16(PrinterSetting setting) {
    return [setting](Runtime& rt, const SettableWrite& write) {
        const auto value = RoundToInt16(Evaluate(rt, write.value));
        if (!value || !rt.host.Printer().ChangeSetting(setting, *value)) throw ScriptError{};
    };
}

// Works like the int16 actions but with the int32 range, for zoom values beyond int16.
void SetZoom(Runtime& rt, const SettableWrite& write) {
    const auto value = RoundToInt32(Evaluate(rt, write.value));
    if (!value || !rt.host.Printer().ChangeSetting(PrinterSetting::Zoom, *value)) throw ScriptError{};
}

} // namespace

// The provider answers every read in the group; only these five settings can be written, and the
// other properties stay read-only.
void RegisterPrinterNames(NameChain& chain) {
    chain.Add(NameRank::Groups, std::make_unique<PrinterNames>());
    SettableNameTable& table = SettableNames(chain);
    table.Add("DRUCKER.AUSRICHTUNG", &SetOrientation);
    table.Add("DRUCKER.DOPPELSEITIG", SetInt16(PrinterSetting::Duplex));
    table.Add("DRUCKER.KOPIEN", SetInt16(PrinterSetting::Copies));
    table.Add("DRUCKER.EINZUG", SetInt16(PrinterSetting::PaperBin));
    table.Add("DRUCKER.ZOOM", &SetZoom);
}

} // namespace nudge
