// Command 2: "file|options" plays a video as a child window of the current dialog window, at a
// place and size in millimetres or centred at its natural size, with or without sound, waiting
// for its end or not; P, R and O pause, resume and close the open video. The device is always
// the MCI alias "AVIFile", so there is at most one video.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/command_table.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "dialog/dialog_model.h"
#include "graphics/graphics_commands.h"
#include "graphics/mci_strings.h"
#include "services/locate_file.h"
#include "services/units.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

// The window the open video was made in; 0 when none.
struct VideoHolder {
    DialogWindowId window = 0;
};

bool VideoOpen(Runtime& rt) { return AnswersTrue(QueryMci(rt, "status AVIFile ready")); }

// Closes the video: a ready device with the command (its failure shown); a device that is not
// ready (its window went while it played) silently, so the alias is free again.
void CloseVideo(Runtime& rt) {
    if (VideoOpen(rt)) {
        SendMciCommand(rt, "close AVIFile");
    } else {
        QueryMci(rt, "close AVIFile");
    }
    rt.State<VideoHolder>().window = 0;
}

// The video's own size in pixels: the third and fourth number of "where AVIFile source"
// ("left top width height"); 0 for what the device does not answer.
struct NaturalSize {
    double width = 0;
    double height = 0;
};

NaturalSize AskNaturalSize(Runtime& rt) {
    const std::optional<std::string> answer = QueryMci(rt, "where AVIFile source");
    NaturalSize size;
    if (!answer) return size;
    size_t start = 0;
    for (int field = 0; field < 4 && start <= answer->size(); ++field) {
        size_t end = answer->find(' ', start);
        if (end == std::string::npos) end = answer->size();
        const double value = LeadingNumber(std::string_view(*answer).substr(start, end - start));
        if (field == 2) size.width = value;
        if (field == 3) size.height = value;
        start = end + 1;
    }
    return size;
}

// A pixel value as the placement string takes it; beyond 16 bits the command fails.
int16_t Pixels16(double pixels) {
    const std::optional<int16_t> whole = RoundToInt16(pixels);
    if (!whole) throw ScriptError{"\xDC" "berlauf"};
    return *whole;
}

bool NotZero(double millimetres) {
    const std::optional<int32_t> whole = RoundToInt32(millimetres);
    return !whole || *whole != 0;
}

// The current dialog window, loaded when a step first needs it (P, R and O on their own do not).
class TargetWindow {
public:
    explicit TargetWindow(Runtime& rt) : rt_(rt) {}
    DialogWindowId Id() {
        if (!window_) window_ = CurrentLoadedWindow(rt_);
        return window_->id;
    }
    double WidthMm() { return rt_.host.Dialogs().ClientBox(Id()).width / kTwipsPerMillimetre; }
    double HeightMm() { return rt_.host.Dialogs().ClientBox(Id()).height / kTwipsPerMillimetre; }

private:
    Runtime& rt_;
    std::shared_ptr<DialogWindow> window_;
};

// A video stays inside the window it was opened in; when that window unloads, the device is
// closed with it. Left open, it would stay "not ready" and keep the alias, and every later
// open would fail.
void CloseVideoWithItsWindow(Runtime& rt, DialogWindowId opened) {
    rt.State<VideoHolder>().window = opened;
    DialogsOf(rt).beforeUnload = [&rt](DialogWindowId unloading) {
        VideoHolder& holder = rt.State<VideoHolder>();
        if (holder.window == 0 || holder.window != unloading) return;
        holder.window = 0;
        QueryMci(rt, "close AVIFile");
    };
}

Flow VideoCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string name = ctx.text;
    const std::string options = TakeOptions(name);
    TargetWindow target(rt);

    double left = 0, top = 0, width = 0, height = 0;
    bool silent = false, centre = false, noWait = false;
    int position = 0;
    Option option;
    while (NextOption(options, position, option)) {
        switch (option.letter) {
        case 'X':
            left = Evaluate(rt, option.value);
            if (left < 0) left += target.WidthMm();
            break;
        case 'Y':
            top = Evaluate(rt, option.value);
            if (top < 0) top += target.HeightMm();
            break;
        case 'B':
            width = Evaluate(rt, option.value);
            if (width < 0) width += target.WidthMm();
            break;
        case 'H':
            height = Evaluate(rt, option.value);
            if (height < 0) height += target.HeightMm();
            break;
        case 'Z': centre = true; break;
        case 'S': silent = true; break;
        case 'I': noWait = true; break;
        case 'P':
            if (VideoOpen(rt)) SendMciCommand(rt, "pause AVIFile");
            return Flow::Next;
        case 'R':
            if (VideoOpen(rt)) SendMciCommand(rt, "resume AVIFile");
            break;
        case 'O':
            CloseVideo(rt);
            return Flow::Next;
        default: break;
        }
    }

    const ScreenMetrics screen = rt.host.System().Screen();
    const double pixelsPerMmX = kTwipsPerMillimetre / (screen.twipsPerPixelX > 0 ? screen.twipsPerPixelX : 15);
    const double pixelsPerMmY = kTwipsPerMillimetre / (screen.twipsPerPixelY > 0 ? screen.twipsPerPixelY : 15);
    // A place or size beyond what the placement string can carry fails before anything is sent.
    Pixels16(left * pixelsPerMmX);
    Pixels16(top * pixelsPerMmY);
    Pixels16(width * pixelsPerMmX);
    Pixels16(height * pixelsPerMmY);

    const std::string file = LocateFile(rt, name);
    SetVariable(rt, kVideoLengthVariable, std::string("0"));
    // An empty name plays the open video again with the new options.
    const bool replay = file.empty() && VideoOpen(rt);
    if (!replay) {
        if (file.empty() || file.back() == '\\' || !PathExists(rt, file)) {
            if (rt.values.errorMessages) {
                rt.Message("Video-Datei nicht gefunden:\r\n" + file, "Fehler!", mb::kIconStop);
            }
            return Flow::Next;
        }
        CloseVideo(rt);
        const DialogWindowId parent = target.Id();
        const std::string open = "open \"" + file + "\" style child parent " +
                                 std::to_string(rt.host.Dialogs().NativeHandle(parent)) + " alias AVIFile";
        if (!SendMciCommand(rt, open)) return Flow::Next;
        CloseVideoWithItsWindow(rt, parent);
    }
    SendMciCommand(rt, silent ? "Set AVIFile audio all off" : "Set AVIFile audio all on");

    std::optional<NaturalSize> natural;
    auto naturalSize = [&]() -> const NaturalSize& {
        if (!natural) natural = AskNaturalSize(rt);
        return *natural;
    };
    if (centre) {
        left = (target.WidthMm() - naturalSize().width / pixelsPerMmX) / 2;
        top = (target.HeightMm() - naturalSize().height / pixelsPerMmY) / 2;
    }
    if (NotZero(left) || NotZero(top) || NotZero(width)) {
        const int16_t l = Pixels16(left * pixelsPerMmX);
        const int16_t t = Pixels16(top * pixelsPerMmY);
        int16_t w = Pixels16(width * pixelsPerMmX);
        int16_t h = Pixels16(height * pixelsPerMmY);
        // A size of 0 would make a window of 0 pixels that shows nothing: the video keeps its
        // own width or height instead.
        if (w == 0) w = Pixels16(naturalSize().width);
        if (h == 0) h = Pixels16(naturalSize().height);
        SendMciCommand(rt, "put AVIFile Window at " + std::to_string(l) + " " + std::to_string(t) + " " +
                               std::to_string(w) + " " + std::to_string(h));
    }

    // The length in seconds: frames / (frames per 1000 seconds / 1000); 0 when either answer is
    // missing or the rate is not above 0.
    const std::optional<std::string> frames = QueryMci(rt, "status AVIFile length");
    const std::optional<std::string> rate = QueryMci(rt, "status AVIFile frame rate");
    double seconds = 0;
    if (frames && rate) {
        const std::optional<int32_t> count = RoundToInt32(LeadingNumber(*frames));
        const double perSecond = LeadingNumber(*rate) / 1000;
        if (count && perSecond > 0) seconds = *count / perSecond;
    }
    SetVariable(rt, kVideoLengthVariable, seconds);

    SendMciCommand(rt, "break AVIFile on 27");
    if (noWait) {
        SendMciCommand(rt, "play AVIFile");
        return Flow::Next;
    }
    // The interface does not react until the video has ended (or Escape ended it).
    SendMciCommand(rt, "play AVIFile wait");
    SendMciCommand(rt, "close AVIFile");
    rt.State<VideoHolder>().window = 0;
    return Flow::Next;
}

} // namespace

void RegisterVideoCommand(CommandTable& table) { table.Register(2, &VideoCommand); }

} // namespace nudge
