#include "shell/progman.h"

#include <optional>

#include "core/host.h"
#include "core/runtime.h"
#include "shell/dde_client.h"
#include "vars/params.h"
#include "vars/variables.h"

namespace nudge {
namespace {

constexpr int kAttempts = 20;
constexpr int kOpenPumps = 10;
constexpr int kOpenTimeoutTenths = 100;
constexpr int kEndTimeoutTenths = 50;
constexpr const char* kTopic = "PROGMAN|PROGMAN";
// The item that reads the group list, and the one the platform documents for it; Wine's shell
// answers only the second with the groups.
constexpr const char* kGroupsItem = "Progman";
constexpr const char* kGroupsItemDocumented = "Groups";

DdeLink& Link(Runtime& rt) { return rt.State<DdeLinks>().progman; }

void EndConversation(DdeLink& link) {
    link.timeoutTenths = kEndTimeoutTenths;
    CloseLink(link);
}

// The busy pointer while the shell is asked, the normal one afterwards, also on the way out of
// a program that ends meanwhile.
class BusyPointer {
public:
    explicit BusyPointer(Runtime& rt) : rt_(rt) { rt_.host.SetBusyMousePointer(); }
    ~BusyPointer() { rt_.host.SetNormalMousePointer(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    Runtime& rt_;
};

// One request of the group list in a conversation of its own; nullopt when it could not be made.
std::optional<std::string> RequestGroupList(Runtime& rt, const char* item) {
    rt.errorPending = false;
    std::optional<std::string> list;
    DdeLink& link = Link(rt);
    if (OpenProgmanLink(rt)) {
        link.item = item;
        std::string data;
        if (LinkRequest(rt, link, data)) list = std::move(data);
    }
    EndConversation(link);
    return list;
}

// Command 42: result variable "=" application name "|" proposed group.
Flow StartMenuEntryCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string text = ctx.text;
    const std::string variable = TakeResultVariable(text);
    const std::string proposed = SplitAtSeparator(text, "|");
    const std::string& application = text;

    std::optional<std::string> list;
    {
        BusyPointer busy(rt);
        list = RequestGroupList(rt, kGroupsItem);
        // An answer without a group name (Wine's shell always answers so) is asked again with
        // the documented item, in a new conversation: after a failed request the shell of Wine
        // reports the next transaction of the same conversation as failed although it ran.
        if (!list || GroupNames(*list).empty()) {
            std::optional<std::string> documented = RequestGroupList(rt, kGroupsItemDocumented);
            if (documented) list = std::move(documented);
        }
    }
    std::string result;
    if (!list) {
        rt.host.ShowMessage("Eintrag im Startmen\xFC kann nicht erstellt werden!", "Fehler",
                            mb::kOk | mb::kIconExclamation);
    } else {
        rt.errorPending = false;
        result = rt.host.ChooseGroup(application, GroupNames(*list), proposed).value_or(std::string());
    }
    SetVariable(rt, variable, result);
    return Flow::Next;
}

// Command 43: command line "|" item "|" group "|" group file "|" options. Every failure is
// ignored and nothing is shown.
Flow ProgmanCommand(CommandContext& ctx) {
    Runtime& rt = ctx.rt;
    std::string text = ctx.text;
    const std::string commandLine = TakeField(text, "|");
    const std::string item = TakeField(text, "|");
    const std::string group = TakeField(text, "|");
    const std::string options = TakeOptions(text);
    std::string groupFile = text;
    const bool removeGroup = HasOption(options, 'G');
    const bool removeItem = HasOption(options, 'I');

    if (!groupFile.empty() || removeGroup) {
        if (groupFile.find('.') == std::string::npos) groupFile += ".GRP";
        if (removeGroup) {
            ExecuteProgmanCommand(rt, DeleteGroupCommand(group));
        } else {
            ExecuteProgmanCommand(rt, CreateGroupCommand(group, groupFile));
            ExecuteProgmanCommand(rt, ShowGroupCommand(group, 1));
        }
    } else if (!group.empty()) {
        // Showing the group makes it the active one, where the item goes.
        ExecuteProgmanCommand(rt, ShowGroupCommand(group, 2));
        ExecuteProgmanCommand(rt, ShowGroupCommand(group, 1));
    }
    if (!removeGroup) {
        BusyPointer busy(rt);
        DdeLink& link = Link(rt);
        rt.errorPending = false;
        if (OpenProgmanLink(rt)) {
            // A missing item to replace is no reason not to add.
            LinkExecute(rt, link, ReplaceItemCommand(item));
            if (!removeItem) LinkExecute(rt, link, AddItemCommand(commandLine, item));
        }
        EndConversation(link);
    }
    rt.errorPending = false;
    return Flow::Next;
}

} // namespace

std::string ProgmanText(const std::string& text) {
    if (text.find('"') != std::string::npos || text.find_first_of(",()[]") == std::string::npos) return text;
    return "\"" + text + "\"";
}

std::string CreateGroupCommand(const std::string& group, const std::string& groupFile) {
    return "[CreateGroup(" + ProgmanText(group) + "," + ProgmanText(groupFile) + ")]";
}

std::string ShowGroupCommand(const std::string& group, int how) {
    return "[ShowGroup(" + ProgmanText(group) + ", " + std::to_string(how) + ")]";
}

std::string DeleteGroupCommand(const std::string& group) { return "[DeleteGroup(" + ProgmanText(group) + ")]"; }

std::string ReplaceItemCommand(const std::string& item) { return "[ReplaceItem(" + ProgmanText(item) + ")]"; }

std::string AddItemCommand(const std::string& commandLine, const std::string& item) {
    return "[AddItem(" + ProgmanText(commandLine) + "," + ProgmanText(item) + ")]";
}

std::vector<std::string> GroupNames(const std::string& list) {
    std::vector<std::string> names;
    size_t at = 0;
    for (size_t end = list.find("\r\n"); end != std::string::npos; end = list.find("\r\n", at)) {
        if (end > at) names.push_back(list.substr(at, end - at));
        at = end + 2;
    }
    return names;
}

bool OpenProgmanLink(Runtime& rt) {
    DdeLink& link = Link(rt);
    bool open = false;
    for (int attempt = 0; attempt < kAttempts && !open; ++attempt) {
        rt.errorPending = false;
        link.topic = kTopic;
        link.item = kGroupsItem;
        open = OpenLink(rt, link);
        if (!open) rt.host.PumpMessages();
    }
    for (int i = 0; i < kOpenPumps; ++i) rt.host.PumpMessages();
    link.timeoutTenths = kOpenTimeoutTenths;
    return open;
}

void ExecuteProgmanCommand(Runtime& rt, const std::string& command) {
    DdeLink& link = Link(rt);
    if (OpenProgmanLink(rt)) LinkExecute(rt, link, command);
    EndConversation(link);
}

void RegisterProgmanCommands(CommandTable& table) {
    table.Register(42, &StartMenuEntryCommand);
    table.Register(43, &ProgmanCommand);
}

} // namespace nudge
