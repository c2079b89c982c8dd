// The rules of the element and window events: which label a platform event raises, in which
// mode, what it stores for the script first, and the guards, filters and replacements around
// it. The platform reports through DialogEventSink (dialog_events.h); these are the steps.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/dialog_access.h"

namespace nudge {

class Runtime;

// The first file of a drop or a drag, written for the script's handler.
inline constexpr const char* kDropNameVariable = "DropDateiname";
inline constexpr const char* kDragNameVariable = "DragDateiname";
struct DialogWindow;

// Whether a Tag carries the marker letter (0xFF followed by the letter).
bool HasMarker(std::string_view tag, char letter);

// The label of an element event: "Anzeige_Element_" or, for lists and combo boxes,
// "Anzeige_Liste_", then the name and the suffix.
std::string ElementEventLabel(DialogControlKind kind, std::string_view name, std::string_view suffix);

// Every carriage return and line feed pair becomes "¶"; true when there was one.
bool ReplaceLineBreaks(std::string& text);

} // namespace nudge
