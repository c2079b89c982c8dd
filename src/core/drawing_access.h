// Drawing targets as the portable drawing rules (commands 40, 36, 15, 51) see them: the dialog
// window's persistent drawing and the printer's page. The rules keep the state that scripts
// change (current position, font, colours) and do the arithmetic; a surface only measures and
// draws. Coordinates are millimetres from the top left of the drawing area unless a name says
// pixels; colours are 0x00BBGGRR; texts are Windows-1252.
//
// Nothing here throws; a call that the platform refuses answers false.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nudge {

// The font of the straight text output.
struct DrawFont {
    std::string name = "Arial";
    double size = 8.25;  // points
    bool bold = false;
    bool underline = false;
    bool italic = false;
};

// The logical font of rotated text, filled field by field (the platform's font record: width 0,
// orientation 0, variable pitch, everything else zero).
struct RotatedFont {
    std::string faceName;  // at most 31 characters
    int weight = 400;      // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    int height = 0;        // device pixels; negative asks for the character height
    int escapement = 0;    // tenths of a degree, counter-clockwise
};

struct TextExtent {
    double width = 0;   // mm
    double height = 0;  // mm
};

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // The drawing area (ScaleWidth x ScaleHeight): the window's inner area, the printable area
    // of the page.
    virtual double AreaWidth() = 0;
    virtual double AreaHeight() = 0;
    // Twips per device pixel (15 at 96 dots per inch; 4.8 on a 300 dpi printer).
    virtual double TwipsPerPixelX() = 0;
    virtual double TwipsPerPixelY() = 0;

    // False when the platform cannot make the font at that size (0, negative, beyond its range);
    // an unknown name is no failure, the platform substitutes a face.
    virtual bool FontUsable(const DrawFont& font) = 0;
    // Width and height of one line of text (no line breaks inside) in that font; the height is
    // the font's line height, also for an empty text.
    virtual TextExtent MeasureText(const DrawFont& font, std::string_view text) = 0;
    // One line of text with its top left at (x, y), on a transparent background.
    virtual bool WriteText(const DrawFont& font, uint32_t colour, double x, double y, std::string_view text) = 0;
    // Text in a rotated font at a point in device pixels; control characters are drawn as they
    // are, the text is not split.
    virtual bool DrawRotatedText(const RotatedFont& font, uint32_t colour, int xPixels, int yPixels,
                                 std::string_view text) = 0;

    // Shapes: a one-device-pixel pen in the colour; a rectangle or an ellipse is filled with
    // the colour when `filled`, its inside left as it is otherwise.
    virtual bool DrawLine(double x1, double y1, double x2, double y2, uint32_t colour) = 0;
    virtual bool DrawRectangle(double x, double y, double width, double height, uint32_t colour, bool filled) = 0;
    // The ellipse inside a box given in device pixels.
    virtual bool DrawEllipse(int left, int top, int right, int bottom, uint32_t colour, bool filled) = 0;
    // The part (sourceX, sourceY, sourceWidth, sourceHeight; mm of the picture) of the picture
    // that TempPic holds, stretched into (x, y, width, height).
    virtual bool DrawTempPicture(double x, double y, double width, double height, double sourceX, double sourceY,
                                 double sourceWidth, double sourceHeight) = 0;
};

// Settings of the current printer that scripts write (the DEVMODE fields of the same names).
enum class PrinterSetting { Orientation, Duplex, Copies, PaperBin, Zoom };

// What the current printer tells about itself.
struct PrinterFacts {
    std::string name;
    std::string port;
    std::string driver;
    int bitsPerPixel = 0;  // of its device context
    int orientation = 0;   // 1 portrait, 2 landscape
    int duplex = 0;        // 1 single-sided, 2 and 3 double-sided
    int copies = 0;
    int paperBin = 0;      // the platform's bin numbers
    int zoom = 0;          // percent
};

// The current printer and its print job. The job and its first page open at the first output
// on the page surface; a finished page or job leaves the next output to open the next one.
class PrinterAccess {
public:
    virtual ~PrinterAccess() = default;

    // False when the machine has no printer the runtime can print on.
    virtual bool Present() = 0;
    // The page of the open job (a job opens when something is drawn on it).
    virtual DrawingSurface& Page() = 0;
    // The print-setup dialog, preset with the current printer and its settings. OK makes the
    // choice the current printer (an open job finishes on the printer it began on); false when
    // the user cancels or the dialog cannot be shown.
    virtual bool ShowSetupDialog() = 0;
    // Ends the page when one is open; the next output begins the next page.
    virtual bool NewPage() = 0;
    // Ends the job when one is open, which sends it to the printer.
    virtual bool EndJob() = 0;
    // The distance of the printable area from the paper's edges (PHYSICALOFFSETX/Y), in mm.
    virtual bool PhysicalOffsetMm(double& x, double& y) = 0;
    // TempPic's whole picture stretched to (x, y, width, height) in printer pixels; a negative
    // width or height mirrors it.
    virtual bool StretchTempPicture(int x, int y, int width, int height) = 0;
    // Number of the page being drawn (1 first); 0 while no job is open.
    virtual int PageNumber() = 0;
    // Program end: a job with something drawn is ended and sent, an empty one is withdrawn.
    virtual void FinishAtProgramEnd() = 0;
    // The printer's names and settings; nullopt without a printer. Never opens a job.
    virtual std::optional<PrinterFacts> Facts() = 0;
    // Changes one setting of this runtime's printer (never the system's default settings). The
    // driver checks the value; false when it refuses it or there is no printer. Takes effect
    // from the next page.
    virtual bool ChangeSetting(PrinterSetting setting, int32_t value) = 0;
};

} // namespace nudge
