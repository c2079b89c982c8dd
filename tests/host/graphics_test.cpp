// Text, shapes and pictures: what commands 40, 36, 15 and 51 draw on the fake window surface
// and the fake printer, as lines of the surfaces' logs.
#include <gtest/gtest.h>

#include "dialog/dialog_model.h"
#include "graphics/graphics_commands.h"
#include "script_runner.h"
#include "services/units.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;
constexpr double kMm = kTwipsPerMillimetre;

class GraphicsTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        RegisterTextCommands(rt.commands);  // the recorder of the other tests gives 40 back
    }
    DialogWindowId WindowId() { return DialogsOf(rt).current->id; }
    FakeSurface& Window() { return static_cast<FakeSurface&>(*host.dialogs.WindowSurface(WindowId())); }
    Texts& WindowLog() { return Window().log; }
    Texts& PageLog() { return host.printer.page.log; }
    // Runs the lines and answers the window's log, emptied first.
    Texts Drawn(const std::vector<std::string>& lines) {
        Run({"39\tBild|W'120'H'100'"});
        WindowLog().clear();
        Run(lines);
        return WindowLog();
    }
    std::string Num(double value) { return FakeSurface::Num(value); }
    // "Hallo" in the default font: 5 characters of 8.25 points.
    static constexpr double kHalloWidth = 5 * 8.25 * FakeSurface::kWidthPerCharPoint;
    static constexpr double kLineHeight = 8.25 * FakeSurface::kHeightPerPoint;
};

TEST_F(GraphicsTest, WindowTextPositionsAlignmentAndLineEnds) {
    Run({"39\tBild|W'120'H'100'"});
    const double area = Window().width;
    const std::string w = Num(area);
    struct Case {
        std::vector<std::string> lines;
        Texts drawn;
    };
    const Case cases[] = {
        // The next text goes on behind the first.
        {{"40\tHallo|X'10'Y'20'", "40\tWelt|"},
         {"text 10 20 #000000 Arial 8.25 [Hallo]", "text " + Num(10 + kHalloWidth) + " 20 #000000 Arial 8.25 [Welt]"}},
        // R ends the line: the next text starts at the left edge one line lower.
        {{"40\tHallo|X'0'Y'0'R", "40\tWelt|"},
         {"text 0 0 #000000 Arial 8.25 [Hallo]", "text 0 " + Num(kLineHeight) + " #000000 Arial 8.25 [Welt]"}},
        // A line end inside the text starts the next line at the left edge.
        {{"40\tA\r\nBB|X'30'Y'10'"},
         {"text 30 10 #000000 Arial 8.25 [A]", "text 0 " + Num(10 + kLineHeight) + " #000000 Arial 8.25 [BB]"}},
        // At the left edge B and T align within the whole width; elsewhere at the position.
        {{"40\tHallo|X'0'Y'0'B"}, {"text " + Num(area - kHalloWidth) + " 0 #000000 Arial 8.25 [Hallo]"}},
        {{"40\tHallo|X'0'Y'0'T"}, {"text " + Num((area - kHalloWidth) / 2) + " 0 #000000 Arial 8.25 [Hallo]"}},
        {{"40\tHallo|X'50'Y'0'B"}, {"text " + Num(50 - kHalloWidth) + " 0 #000000 Arial 8.25 [Hallo]"}},
        {{"40\tHallo|X'50'Y'0'T"}, {"text " + Num(50 - kHalloWidth / 2) + " 0 #000000 Arial 8.25 [Hallo]"}},
        // Negative places count from the right and bottom edges.
        {{"40\tHallo|X'-30'Y'-10'"},
         {"text " + Num(area - 30) + " " + Num(Window().height - 10) + " #000000 Arial 8.25 [Hallo]"}},
        // Style letters, size and face.
        {{"40\tHallo|X'0'Y'0'FUKS'12'N'Courier New'"}, {"text 0 0 #000000 Courier New 12 F U K [Hallo]"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Drawn(c.lines), c.drawn) << c.lines.front();
    }
}

TEST_F(GraphicsTest, ColourAndStyleAreForOneCommandFaceAndSizeStay) {
    EXPECT_EQ(Drawn({"40\tA|X'0'Y'0'C'12'FS'10'N'Times New Roman'", "40\tB|"}),
              (Texts{"text 0 0 #0000FF Times New Roman 10 F [A]",
                     "text " + Num(10 * FakeSurface::kWidthPerCharPoint) + " 0 #000000 Times New Roman 10 [B]"}));
    EXPECT_EQ(host.dialogs.W(WindowId()).fore, 0u);  // the window's colour is black again
    // A font size the platform cannot make fails alone; the size stays.
    for (const char* size : {"0", "-5", "100000"}) {
        EXPECT_EQ(Drawn({"40\tC|X'0'Y'0'S'" + std::string(size) + "'"}), (Texts{"text 0 0 #000000 Times New Roman 10 [C]"}))
            << size;
    }
    // A new load starts with Arial 8.25 at the top left.
    Run({"39\t|U"});
    EXPECT_EQ(Drawn({"40\tD|"}), (Texts{"text 0 0 #000000 Arial 8.25 [D]"}));
}

TEST_F(GraphicsTest, CentringMeasuresTheFontSetSoFar) {
    Run({"39\tBild|W'120'H'100'"});
    const double width = Window().width;
    const double height = Window().height;
    auto centred = [&](double size) {
        const double w = 5 * size * FakeSurface::kWidthPerCharPoint;
        const double h = size * FakeSurface::kHeightPerPoint;
        return Num((width - w) / 2) + " " + Num((height - h) / 2);
    };
    EXPECT_EQ(Drawn({"40\tHallo|Z"}), (Texts{"text " + centred(8.25) + " #000000 Arial 8.25 [Hallo]"}));
    EXPECT_EQ(Drawn({"40\tHallo|ZS'20'"}), (Texts{"text " + centred(8.25) + " #000000 Arial 20 [Hallo]"}));
    EXPECT_EQ(Drawn({"40\tHallo|S'20'Z"}), (Texts{"text " + centred(20) + " #000000 Arial 20 [Hallo]"}));
}

TEST_F(GraphicsTest, RotatedTextUsesTheFontRecordAndDoesNotMove) {
    // 8.25 points at 15 twips per pixel: 11 pixels high; 90 degrees clockwise.
    EXPECT_EQ(Drawn({"40\tHallo|X'10'Y'20'W'90'", "40\tWelt|"}),
              (Texts{"rotated 38 76 #000000 Arial 400 h-11 e-900 [Hallo]", "text 10 20 #000000 Arial 8.25 [Welt]"}));
    // R before W appends a line end that is drawn as it is; R after W appends nothing.
    EXPECT_EQ(Drawn({"40\tHallo|X'0'Y'0'RW'90'"}), (Texts{"rotated 0 0 #000000 Arial 400 h-11 e-900 [Hallo\r\n]"}));
    EXPECT_EQ(Drawn({"40\tHallo|X'0'Y'0'W'90'R"}), (Texts{"rotated 0 0 #000000 Arial 400 h-11 e-900 [Hallo]"}));
    // The face is cut to 31 characters, bold is weight 700.
    const std::string face(40, 'f');
    EXPECT_EQ(Drawn({"40\tA|X'0'Y'0'FKN'" + face + "'W'-45'"}),
              (Texts{"rotated 0 0 #000000 " + face.substr(0, 31) + " 700 K h-11 e450 [A]"}));
    // An angle beyond 16 bits fails and the text is drawn straight; a place beyond the
    // platform's coordinates draws nothing.
    EXPECT_EQ(Drawn({"40\tA|X'0'Y'0'N'Arial'W'99999'"}), (Texts{"text 0 0 #000000 Arial 8.25 [A]"}));
    EXPECT_EQ(Drawn({"40\tA|X'1e12'Y'0'W'90'"}), Texts{});
}

TEST_F(GraphicsTest, LClearsTheWindowAndTheTextStartsAtTheTopLeft) {
    Run({"39\tBild|W'120'H'100'", "40\tHallo|X'50'Y'50'"});
    const int clears = host.dialogs.W(WindowId()).clears;
    EXPECT_EQ(Drawn({"40\tWelt|L"}), (Texts{"text 0 0 #000000 Arial 8.25 [Welt]"}));
    EXPECT_EQ(host.dialogs.W(WindowId()).clears, clears + 1);
    // Clearing with command 39 also returns the position.
    EXPECT_EQ(Drawn({"40\tA|X'50'Y'50'", "39\t|L", "40\tB|"}),
              (Texts{"text 50 50 #000000 Arial 8.25 [A]", "text 0 0 #000000 Arial 8.25 [B]"}));
}

TEST_F(GraphicsTest, PrinterTextPagesJobAndPaperEdge) {
    FakePrinter& printer = host.printer;
    Run({"36\tSeite 1|X'10'Y'20'L", "36\tSeite 2|E"});
    EXPECT_EQ(PageLog(), (Texts{"text 10 20 #000000 Arial 8.25 [Seite 1]", "text 0 0 #000000 Arial 8.25 [Seite 2]"}));
    EXPECT_EQ(printer.log, (Texts{"new page", "end job"}));

    PageLog().clear();
    printer.log.clear();
    // P counts X and Y from the paper's edge (offsets 5 mm); without X only Y moves. B at the
    // left edge puts the text left of the printable area. The colour stays for the next text.
    Run({"36\tA|X'10'Y'10'P", "36\tB|Y'30'PC'12'", "36\tHallo|X'0'Y'40'B", "36\tC|X'0'Y'50'"});
    EXPECT_EQ(PageLog(), (Texts{"text 5 5 #000000 Arial 8.25 [A]",
                                "text " + Num(5 + 1 * 8.25 * FakeSurface::kWidthPerCharPoint) + " 25 #0000FF Arial 8.25 [B]",
                                "text " + Num(-kHalloWidth) + " 40 #0000FF Arial 8.25 [Hallo]",
                                "text 0 50 #0000FF Arial 8.25 [C]"}));
    // Shapes on the printer leave its text colour black.
    PageLog().clear();
    Run({"15\tPC'12'X'10'Y'10'W'10'H'10'R", "36\tD|X'0'Y'0'"});
    EXPECT_EQ(PageLog(), (Texts{"rect 10 10 10 10 #0000FF", "text 0 0 #000000 Arial 8.25 [D]"}));
}

TEST_F(GraphicsTest, PrinterSetupCancelAndFailuresBeforeIt) {
    FakePrinter& printer = host.printer;
    struct Case {
        std::string statement;
        bool setupAnswer;
        Texts page;
        Texts printerLog;
    };
    const Case cases[] = {
        // Cancel in the setup dialog ends the command: nothing printed, the job not ended.
        {"36\tText|AE", false, {}, {"setup cancel"}},
        {"36\tText|X'0'Y'0'AE", true, {"text 0 0 #000000 Arial 8.25 [Text]"}, {"setup ok", "end job"}},
        // Before the setup dialog a failing option ends the command; after it, it is passed over.
        {"36\tText|X'0'Y'0'S'0'E", true, {}, {}},
        {"36\tText|X'0'Y'0'AS'0'E", true, {"text 0 0 #000000 Arial 8.25 [Text]"}, {"setup ok", "end job"}},
    };
    for (const Case& c : cases) {
        PageLog().clear();
        printer.log.clear();
        printer.setupAnswer = c.setupAnswer;
        Run({c.statement});
        EXPECT_EQ(PageLog(), c.page) << c.statement;
        EXPECT_EQ(printer.log, c.printerLog) << c.statement;
    }
}

TEST_F(GraphicsTest, WithoutAPrinterNothingIsPrinted) {
    host.printer.present = false;
    host.dialogs.pictureFiles["C:\\BILD.BMP"] = {picture_type::kBitmap, 1500, 750, 81};
    host.files.Put("C:\\bild.bmp", "x");
    Run({"36\tText|AE", "15\tPX'10'Y'10'W'10'H'10'R", "51\tC:\\bild.bmp|D"});
    EXPECT_EQ(PageLog(), Texts{});
    EXPECT_EQ(host.printer.log, Texts{});
}

TEST_F(GraphicsTest, ShapesOnTheWindow) {
    Run({"39\tBild|W'120'H'100'"});
    const double width = Window().width;
    const double height = Window().height;
    // Millimetres to window pixels (15 twips per pixel), rounded.
    auto px = [](double mm) { return std::to_string(static_cast<int>(std::nearbyint(mm * kMm / 15))); };
    struct Case {
        std::string options;
        Texts drawn;
    };
    const Case cases[] = {
        {"X'10'Y'10'W'50'H'30'R", {"rect 10 10 50 30 #000000"}},
        {"X'10'Y'10'W'50'H'30'FRC'4'L", {"rect 10 10 50 30 #000000 filled", "line 10 10 60 40 #000080"}},
        // W and H after X and Y keep that far from the right and bottom edges.
        {"X'10'Y'10'W'-10'H'-10'FE",
         {"ellipse " + px(10) + " " + px(10) + " " + px(width - 10) + " " + px(height - 10) + " #000000 filled"}},
        // W before X: the width reaches 10 mm short of the right edge from 0.
        {"W'-10'X'10'Y'0'H'5'R", {"rect 10 0 " + Num(width - 10) + " 5 #000000"}},
        {"NX'-5'Y'-5'W'10'H'10'R", {"rect -5 -5 10 10 #000000"}},
        {"X'-20'Y'-20'W'10'H'10'R", {"rect " + Num(width - 20) + " " + Num(height - 20) + " 10 10 #000000"}},
        {"X'0'Y'0'W'100'H'0'L", {"line 0 0 100 0 #000000"}},
        {"X'10'Y'10'W'20'H'20'RX'40'E", {"rect 10 10 20 20 #000000", "ellipse " + px(40) + " " + px(10) + " " + px(60) +
                                                                          " " + px(30) + " #000000"}},
        // Unknown letters are ignored; a place beyond the coordinates draws no ellipse.
        {"QX'1e12'W'1'H'1'E", {}},
    };
    for (const Case& c : cases) {
        WindowLog().clear();
        Run({"15\t" + c.options});
        EXPECT_EQ(WindowLog(), c.drawn) << c.options;
    }
    const int clears = host.dialogs.W(WindowId()).clears;
    Run({"15\tZ"});
    EXPECT_EQ(host.dialogs.W(WindowId()).clears, clears + 1);
}

TEST_F(GraphicsTest, ShapesOnThePrinterCountFromThePaperEdgeWithA) {
    // 300 dots per inch: 4.8 twips per pixel.
    auto px = [](double mm) { return std::to_string(static_cast<int>(std::nearbyint(mm * kMm / 4.8))); };
    Run({"15\tPX'20'Y'20'W'40'H'40'E", "15\tPAX'20'Y'20'W'40'H'40'E"});
    EXPECT_EQ(PageLog(), (Texts{"ellipse " + px(20) + " " + px(20) + " " + px(60) + " " + px(60) + " #000000",
                                "ellipse " + px(15) + " " + px(15) + " " + px(55) + " " + px(55) + " #000000"}));
    EXPECT_TRUE(host.dialogs.surfaces.empty()) << "no window was drawn on";
}

TEST_F(GraphicsTest, PicturesOfShapesTakeTheirSizeOrAreStretched) {
    host.dialogs.pictureFiles["C:\\BILD.BMP"] = {picture_type::kBitmap, 40 * kMm, 20 * kMm, 81};
    host.files.Put("C:\\bild.bmp", "x");
    EXPECT_EQ(Drawn({"15\tBI'C:\\bild.bmp'X'5'Y'6'"}), (Texts{"picture 5 6 40 20 from 0 0 40 20"}));
    EXPECT_EQ(Drawn({"15\tBI'C:\\bild.bmp'X'0'Y'0'W'80'H'10'J'10'K'5'S'20'"}),
              (Texts{"picture 0 0 80 10 from 10 5 20 20"}));
    EXPECT_EQ(host.dialogs.temp.type, picture_type::kNone);  // TempPic is emptied after use
    // A source that does not load, or B without I, draws nothing.
    EXPECT_EQ(Drawn({"15\tBI'C:\\fehlt.bmp'", "15\tBX'0'"}), Texts{});
}

TEST_F(GraphicsTest, PicturesOnThePrinter) {
    // 100 x 50 screen pixels; the printer has 300 dots per inch (236.22 dots in 20 mm).
    host.dialogs.pictureFiles["C:\\BILD.BMP"] = {picture_type::kBitmap, 1500, 750, 81};
    host.files.Put("C:\\bild.bmp", "x");
    struct Case {
        std::string statement;
        Texts printed;
    };
    const Case cases[] = {
        // One printer dot per picture pixel, at the printer's position.
        {"51\tC:\\bild.bmp|", {"stretch 0 0 100 50"}},
        {"51\tC:\\bild.bmp|X'20'Y'10'W'40'H'10'", {"stretch 236 118 472 118"}},
        // Proportions kept: from W alone, from H alone, inside W x H.
        {"51\tC:\\bild.bmp|W'40'A", {"stretch 0 0 472 236"}},
        {"51\tC:\\bild.bmp|H'10'A", {"stretch 0 0 236 118"}},
        {"51\tC:\\bild.bmp|W'40'H'10'A", {"stretch 0 0 236 118"}},
        // Mirrors: the corner moves to the other side and the extent turns negative.
        {"51\tC:\\bild.bmp|X'20'Y'10'O", {"stretch 336 118 -100 50"}},
        {"51\tC:\\bild.bmp|X'20'Y'10'OE", {"stretch 336 168 -100 -50"}},
        // From the paper's edge (5 mm offsets), and the job ended.
        {"51\tC:\\bild.bmp|X'25'Y'15'PD", {"stretch 236 118 100 50", "end job"}},
        // Nothing for a source that cannot be loaded or a place beyond the coordinates.
        {"51\tC:\\fehlt.bmp|D", {}},
        {"51\tC:\\bild.bmp|X'1e12'", {}},
    };
    for (const Case& c : cases) {
        host.printer.log.clear();
        Run({c.statement});
        EXPECT_EQ(host.printer.log, c.printed) << c.statement;
    }
}

TEST_F(GraphicsTest, ProgramEndFinishesThePrintJob) {
    EXPECT_TRUE(Run({"36\tText|"}));
    EXPECT_EQ(host.printer.finishes, 1);
}

} // namespace
} // namespace nudge::test
