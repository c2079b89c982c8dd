// Drawing surfaces and a printer in memory, for the portable drawing rules: every call is
// logged as a line of text a test compares; text is measured by a simple rule a test can
// reckon with.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/drawing_access.h"

namespace nudge::test {

// Keeps each drawing call as one text line in log, then reports success unless refuse is set; a
// refused call therefore still shows up in the log.
class FakeSurface final : public DrawingSurface {
public:
    // Text measures 0.2 mm per character and point of width, 0.4 mm per point of height.
    static constexpr double kWidthPerCharPoint = 0.2;
    static constexpr double kHeightPerPoint = 0.4;

    // Area size and twips per pixel are plain fields a test sets, and the getters below return
    // them unchanged.
    double width = 120;
    double height = 90;
    double twipsX = 15;
    double twipsY = 15;
    bool refuse = false;  // every drawing call fails
    std::vector<std::string> log;

    double AreaWidth() override { return width; }
    double AreaHeight() override { return height; }
    double TwipsPerPixelX() override { return twipsX; }
    double TwipsPerPixelY() override { return twipsY; }
    // Sizes above 0 up to 2048 points are usable; zero, negative and larger sizes are not.
    bool FontUsable(const DrawFont& font) override { return font.size > 0 && font.size <= 2048; }
    // Width grows with character count times point size: 5 characters at 10 points measure 5 * 10
    // * 0.2 = 10 wide and 10 * 0.4 = 4 high. Bytes are counted, so a multibyte character counts
    // more than once.
    TextExtent MeasureText(const DrawFont& font, std::string_view text) override {
        return {static_cast<double>(text.size()) * font.size * kWidthPerCharPoint, font.size * kHeightPerPoint};
    }
    // The line holds position, colour, font name and size, then " F", " U" or " K" for bold,
    // underline and italic, then the text in brackets, for example "text 12.5 3 #FF0000 Arial 10 F
    // [Hi]".
    bool WriteText(const DrawFont& font, uint32_t colour, double x, double y, std::string_view text) override {
        log.push_back("text " + Num(x) + " " + Num(y) + " " + Hex(colour) + " " + font.name + " " + Num(font.size) +
                      (font.bold ? " F" : "") + (font.underline ? " U" : "") + (font.italic ? " K" : "") + " [" +
                      std::string(text) + "]");
        return !refuse;
    }
    // Positions, weight, height and escapement are logged as whole numbers, and italic is written
    // before underline, the reverse of WriteText.
    bool DrawRotatedText(const RotatedFont& font, uint32_t colour, int x, int y, std::string_view text) override {
        log.push_back("rotated " + std::to_string(x) + " " + std::to_string(y) + " " + Hex(colour) + " " +
                      font.faceName + " " + std::to_string(font.weight) + (font.italic ? " K" : "") +
                      (font.underline ? " U" : "") + " h" + std::to_string(font.height) + " e" +
                      std::to_string(font.escapement) + " [" + std::string(text) + "]");
        return !refuse;
    }
    bool DrawLine(double x1, double y1, double x2, double y2, uint32_t colour) override {
        log.push_back("line " + Num(x1) + " " + Num(y1) + " " + Num(x2) + " " + Num(y2) + " " + Hex(colour));
        return !refuse;
    }
    bool DrawRectangle(double x, double y, double w, double h, uint32_t colour, bool filled) override {
        log.push_back("rect " + Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h) + " " + Hex(colour) +
                      (filled ? " filled" : ""));
        return !refuse;
    }
    bool DrawEllipse(int left, int top, int right, int bottom, uint32_t colour, bool filled) override {
        log.push_back("ellipse " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) +
                      " " + std::to_string(bottom) + " " + Hex(colour) + (filled ? " filled" : ""));
        return !refuse;
    }
    // The target box is logged first, and the source box inside the temporary picture follows
    // "from".
    bool DrawTempPicture(double x, double y, double w, double h, double sx, double sy, double sw,
                         double sh) override {
        log.push_back("picture " + Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h) + " from " + Num(sx) + " " +
                      Num(sy) + " " + Num(sw) + " " + Num(sh));
        return !refuse;
    }

    // Numbers with at most three decimals and no trailing zeros: "12.5", "-3", "0.333".
    static std::string Num(double value) {
        // Example: 12.5 prints as "12.500" and becomes "12.5"; 3 goes "3.000", "3." and then "3".
        // A tiny negative such as -0.0001 prints as "-0.000", is cut to "-0" and then mapped to
        // "0", so no negative zero appears.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.3f", value);
        std::string text = buffer;
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
        if (text == "-0") text = "0";
        return text;
    }
    // Gives a "#" and at least six upper-case hex digits, so 255 reads "#0000FF"; a value above
    // 0xFFFFFF prints more digits.
    static std::string Hex(uint32_t colour) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(colour));
        return buffer;
    }
};

// Uses a FakeSurface as its page. present decides what most calls return, but the calls are logged
// either way, so a test sees the attempts made on a missing printer.
class FakePrinter final : public PrinterAccess {
public:
    // 4.8 twips per dot is 1440 twips per inch divided by 300 dots.
    FakePrinter() {
        page.width = 200;
        page.height = 287;
        page.twipsX = 4.8;  // 300 dots per inch
        page.twipsY = 4.8;
    }

    bool present = true;
    bool setupAnswer = true;  // the user's answer in the setup dialog
    double offsetX = 5;
    double offsetY = 5;
    FakeSurface page;
    // Setup, page and job calls and pictures, in order, beside the page's own log.
    std::vector<std::string> log;
    int pageNumber = 0;
    int finishes = 0;  // FinishAtProgramEnd calls (every run of a test script ends the program)

    bool Present() override { return present; }
    DrawingSurface& Page() override { return page; }
    // Logs the scripted answer and returns it; unlike the other calls it ignores present.
    bool ShowSetupDialog() override {
        log.push_back(setupAnswer ? "setup ok" : "setup cancel");
        return setupAnswer;
    }
    bool NewPage() override {
        log.push_back("new page");
        return present;
    }
    bool EndJob() override {
        log.push_back("end job");
        return present;
    }
    bool PhysicalOffsetMm(double& x, double& y) override {
        x = offsetX;
        y = offsetY;
        return present;
    }
    bool StretchTempPicture(int x, int y, int w, int h) override {
        log.push_back("stretch " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                      std::to_string(h));
        return present;
    }
    int PageNumber() override { return pageNumber; }
    void FinishAtProgramEnd() override { ++finishes; }
    // Every read is counted, even when the printer is absent and nothing comes back.
    std::optional<PrinterFacts> Facts() override {
        ++factReads;
        if (!present) return std::nullopt;
        return facts;
    }
    // The driver keeps what `accepts` lets through; without a rule every value is kept.
    bool ChangeSetting(PrinterSetting setting, int32_t value) override {
        // The request is logged with the setting's numeric value before any check, so refused
        // changes appear too. When the printer is present and the change is accepted, the value
        // goes into facts and is returned by later Facts calls.
        log.push_back("setting " + std::to_string(static_cast<int>(setting)) + " " + std::to_string(value));
        if (!present || (accepts && !accepts(setting, value))) return false;
        switch (setting) {
        case PrinterSetting::Orientation: facts.orientation = value; break;
        case PrinterSetting::Duplex: facts.duplex = value; break;
        case PrinterSetting::Copies: facts.copies = value; break;
        case PrinterSetting::PaperBin: facts.paperBin = value; break;
        case PrinterSetting::Zoom: facts.zoom = value; break;
        }
        return true;
    }
    PrinterFacts facts{"PDF", "cups-pdf:/", "winspool", 24, 1, 1, 1, 15, 100};
    // When set, it decides per setting and value whether the change is kept; a false answer leaves
    // facts unchanged and makes ChangeSetting return false.
    std::function<bool(PrinterSetting, int32_t)> accepts;
    int factReads = 0;
};

} // namespace nudge::test
