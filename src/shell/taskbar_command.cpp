/*
 * Carries out command 56 and turns notifications from the taskbar icon into script labels.
 * TaskbarCommand takes the tooltip, options and icon file from the text; with E it shows the icon,
 * or only retitles it when it is already shown, and without E it removes the icon.
 * InstallTaskbarEnd hooks the icon's removal into program end.
 */
#include "shell/taskbar_command.h"

#include "core/events.h"
#include "core/host.h"
#include "core/runtime.h"
#include "dialog/pictures.h"
#include "vars/params.h"

namespace nudge {
namespace {

Flow TaskbarCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string tip = ctx.text;
    // "tooltip|options" or "tooltip|options|icon file": the last part is the icon file only
    // when there is a part before it.
    std::string options = TakeOptions(tip);
    std::string iconFile;
    const std::string before = TakeOptions(tip);
    if (!before.empty()) {
        iconFile = options;
        options = before;
    }
    TaskbarAccess& taskbar = rt.host.Taskbar();
    // E is accepted in either case; any options without it remove the icon.
    if (!HasOption(options, 'E') && !HasOption(options, 'e')) {
        taskbar.RemoveIcon();
        return Flow::Next;
    }
    // substr counts bytes, so at most 63 bytes of the tooltip are shown.
    const std::string shownTip = tip.substr(0, kTaskbarTipLength);
    // An icon already shown only gets the new tooltip; the icon file is not loaded again.
    if (taskbar.IconShown()) {
        taskbar.SetTip(shownTip);
        return Flow::Next;
    }
    LoadWindowIcon(rt, iconFile);
    taskbar.ShowIcon(shownTip);
    return Flow::Next;
}

} // namespace

std::string TaskbarLabelOf(int64_t notification) {
    switch (notification) {
    case 513: return "Taskleiste_MaustasteLinks_unten";
    case 514: return "Taskleiste_MaustasteLinks_oben";
    case 515: return "Taskleiste_MaustasteLinks_Doppelklick";
    case 516: return "Taskleiste_MaustasteRechts_unten";
    case 517: return "Taskleiste_MaustasteRechts_oben";
    case 518: return "Taskleiste_MaustasteRechts_Doppelklick";
    default: return {};
    }
}

void TaskbarNotified(Runtime& rt, int64_t notification) {
    std::string label = TaskbarLabelOf(notification);
    if (!label.empty()) PostDeferred(rt, std::move(label));
}

void RegisterTaskbarCommand(CommandTable& table) { table.Register(56, &TaskbarCommand); }

void InstallTaskbarEnd(Runtime& rt) {
    // Captures the runtime by reference; the hook is stored in that same runtime.
    rt.endHooks.removeTaskbarIcon = [&rt] { rt.host.Taskbar().RemoveIcon(); };
}

} // namespace nudge
