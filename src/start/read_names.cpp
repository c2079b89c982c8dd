#include "start/read_names.h"

#include "dialog/dialog_commands.h"
#include "graphics/graphics_commands.h"
#include "vars/name_groups.h"
#include "vars/system_names.h"

namespace nudge {

void RegisterReadNames(NameChain& chain) {
    RegisterNameGroups(chain);
    RegisterPrinterNames(chain);
    RegisterDialogNames(chain);
    RegisterSystemNames(chain);
}

} // namespace nudge
