// Pictures and icons that scripts name: a picture source (a file, an image element's name, or
// "%ANZEIGE%", "%CLIP%", "%DESKTOP%") and window icons. Both leave their result in the
// platform's TempPic, from where the caller takes it.
#pragma once

#include <string>

namespace nudge {

class Runtime;
class SettableNameTable;

// True when TempPic holds a picture afterwards; its type and size are then TempPicture()'s.
bool LoadPictureSource(Runtime& rt, const std::string& source);

// TempPic receives the icon of an ".ICO" file that can be found and loaded, and the runtime's
// own icon otherwise.
void LoadWindowIcon(Runtime& rt, const std::string& fileName);

// BILDSPEICHERN <source>: the picture source saved to the file the value names, or put on the
// clipboard for "%CLIP%". A source that cannot be loaded does nothing.
void RegisterPictureSaving(SettableNameTable& table);

} // namespace nudge
