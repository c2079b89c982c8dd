/*
 * Computes colour bands for a dialog window's gradient background and hands them to the platform
 * to paint. GradientBands works only with pixel sizes and packed colours. FillGradient supplies
 * the client size and the window's background and foreground colours, then passes the bands on in
 * order, so later bands paint over the edge of earlier ones.
 */
#include "dialog/gradient.h"

#include <cmath>

namespace nudge {
namespace {

constexpr int kSteps = 128;

// Takes the byte at shift 0, 8 or 16 of the packed colour.
int Channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

// Half to even, as the platform's conversion to a whole number rounds.
int Nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

} // namespace

std::vector<ColourBand> GradientBands(int width, int height, uint32_t start, uint32_t end,
                                      GradientDirection direction) {
    // With equal colours a single band covers the whole area.
    const int steps = start == end ? 1 : kSteps;
    double increment[3];
    for (int c = 0; c < 3; ++c) {
        increment[c] = static_cast<double>(Channel(end, 8 * c) - Channel(start, 8 * c)) / steps;
    }
    std::vector<ColourBand> bands;
    bands.reserve(steps);
    ColourBand rect{0, 0, width, height, 0};
    for (int i = 1; i <= steps; ++i) {
        uint32_t colour = 0;
        for (int c = 0; c < 3; ++c) {
            // A channel from 0 to 255 has an increment of 255/128. Step 1 gives 1.99, rounded to
            // 2, and step 128 gives exactly 255.
            const int value = Nearest(Channel(start, 8 * c) + i * increment[c]);
            colour |= static_cast<uint32_t>(value & 0xFF) << (8 * c);
        }
        rect.colour = colour;
        // Empty or inverted rectangles are skipped, but their step still advances the colour.
        if (rect.right > rect.left && rect.bottom > rect.top) bands.push_back(rect);
        if (direction == GradientDirection::TopToBottom) {
            rect.top = rect.bottom - 1;
            // With a height of 256, the rectangle after step 1 runs from 255 to 4 and is skipped.
            // Step 3 then paints from 3 to 6, overlapping the band before it by one row.
            rect.bottom = Nearest(static_cast<double>(i + 1) * height / kSteps);
        } else {
            rect.left = rect.right - 1;
            rect.right = Nearest(static_cast<double>(i + 1) * width / kSteps);
        }
    }
    return bands;
}

void FillGradient(DialogAccess& dialogs, DialogWindowId window, GradientDirection direction) {
    int width = 0;
    int height = 0;
    dialogs.ClientPixels(window, width, height);
    dialogs.FillBands(window, GradientBands(width, height, dialogs.BackColour(window),
                                            dialogs.ForeColour(window), direction));
}

} // namespace nudge
