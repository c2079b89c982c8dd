/*
 * Registers the three group providers; file and screen share a rank, and joystick has its own.
 */
#include "vars/name_groups.h"

#include "core/name_chain.h"

namespace nudge {

void RegisterNameGroups(NameChain& chain) {
    chain.Add(NameRank::Groups, MakeFileNames());
    chain.Add(NameRank::Groups, MakeScreenNames());
    chain.Add(NameRank::JoystickGroup, MakeJoystickNames());
}

} // namespace nudge
