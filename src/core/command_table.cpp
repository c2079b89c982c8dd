#include "core/command_table.h"

namespace nudge {
namespace {

Flow DoNothing(CommandContext&) { return Flow::Next; }

} // namespace

// Every code starts out doing nothing; the layers above register the handlers.
CommandTable::CommandTable() { handlers_.fill(&DoNothing); }

void CommandTable::Register(CommandCode code, CommandHandler handler) {
    if (code >= 1 && code <= kHighestCode && handler != nullptr) handlers_[code] = handler;
}

CommandHandler CommandTable::Find(CommandCode code) const {
    if (code < 1 || code > kHighestCode) return &DoNothing;
    return handlers_[code];
}

} // namespace nudge
