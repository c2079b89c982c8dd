// The system's font table as command 32 uses it: font files added from a font resource file
// made beside them, removed again, and the news of the change sent to every window.
#pragma once

#include <string>

namespace nudge {

class FontAccess {
public:
    virtual ~FontAccess() = default;
    // Makes the resource file `resourcePath` for the TrueType file `fontPath` (an existing one
    // is left as it is) and adds the font from the resource file; false when it was not added.
    virtual bool AddFont(const std::string& resourcePath, const std::string& fontPath) = 0;
    // Takes the font added from `resourcePath` out of the font table; false when it was not in.
    virtual bool RemoveFont(const std::string& resourcePath) = 0;
    // Tells every top-level window that the fonts changed; a window that does not answer is
    // given up on after a moment.
    virtual void AnnounceFontChange() = 0;
};

} // namespace nudge
