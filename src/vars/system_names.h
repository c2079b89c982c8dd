// The read-only system names that references can read ("[CMDLINE]" and the like), as one
// provider in the name chain, answering in the order of its table.
#pragma once

namespace nudge {

class NameChain;

void RegisterSystemNames(NameChain& chain);

} // namespace nudge
