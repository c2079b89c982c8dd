#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "services/byte_reader.h"

namespace nudge::test {
namespace {

// One line read: what it gave, the text kept, its end and the reader's position behind it.
struct Step {
    LineRead read;
    std::string text;
    LineEnding ending;
    uint64_t position;
};

ByteReader ReaderOver(FakeFiles& files, const std::string& bytes) {
    files.Put("C:\\F.TXT", bytes);
    std::string error;
    return ByteReader(files.OpenRead("C:\\F.TXT", 0, error), 0);
}

// Makes each step's read with `next` and compares what it gave.
void ExpectSteps(ByteReader& reader, const std::vector<Step>& steps,
                 const std::function<LineRead(std::string&, LineEnding&)>& next) {
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        std::string text = "alt";
        LineEnding ending = LineEnding::kCr;
        const LineRead read = next(text, ending);
        EXPECT_EQ(read, steps[i].read);
        EXPECT_TRUE(text == steps[i].text) << text.size() << " bytes: " << text.substr(0, 20);
        EXPECT_EQ(ending, steps[i].ending);
        EXPECT_EQ(reader.Position(), steps[i].position);
    }
}

// Lines kept up to a limit: a longer line is cut and its rest passed over, so the next line and
// the position are those of an unlimited read.
TEST(ByteReader, LinesKeptUpToALimit) {
    using E = LineEnding;
    using R = LineRead;
    const std::string big(70000, 'x');  // longer than the reader's 64 KB buffer
    struct Case {
        std::string name;
        std::string bytes;
        size_t limit;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"shorter, exactly at and over the limit", "ab\r\nabc\r\nabcd\r\nz", 3,
         {{R::kWhole, "ab", E::kCrLf, 4}, {R::kWhole, "abc", E::kCrLf, 9}, {R::kCut, "abc", E::kCrLf, 15},
          {R::kWhole, "z", E::kNone, 16}, {R::kEnd, "", E::kNone, 16}}},
        {"a cut last line without end", "abcdef", 2, {{R::kCut, "ab", E::kNone, 6}, {R::kEnd, "", E::kNone, 6}}},
        {"CR alone and a LF inside a line", "abcd\rx\ny\r", 3,
         {{R::kCut, "abc", E::kCr, 5}, {R::kWhole, "x\ny", E::kCr, 9}, {R::kEnd, "", E::kNone, 9}}},
        {"limit 0 counts lines", "\r\nabc\r\n\r", 0,
         {{R::kWhole, "", E::kCrLf, 2}, {R::kCut, "", E::kCrLf, 7}, {R::kWhole, "", E::kCr, 8}, {R::kEnd, "", E::kNone, 8}}},
        {"a line across buffers, cut inside the first", big + "\r\nende\r\n", 10,
         {{R::kCut, std::string(10, 'x'), E::kCrLf, 70002}, {R::kWhole, "ende", E::kCrLf, 70008}}},
        {"a line across buffers, kept whole", big + "\r\nende", 70000,
         {{R::kWhole, big, E::kCrLf, 70002}, {R::kWhole, "ende", E::kNone, 70006}}},
        // The CR is the last byte of the first 64 KB read and its LF the first of the next.
        {"CR LF split between reads", std::string(65535, 'y') + "\r\nz", 65535,
         {{R::kWhole, std::string(65535, 'y'), E::kCrLf, 65537}, {R::kWhole, "z", E::kNone, 65538}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFiles files;
        ByteReader reader = ReaderOver(files, c.bytes);
        ExpectSteps(reader, c.steps, [&](std::string& text, LineEnding& ending) {
            return reader.ReadLine(text, c.limit, &ending);
        });
    }
}

// A line read in parts: each part up to the limit, the line's end with its last part, and the
// end of the file ending a line whose parts were handed out.
TEST(ByteReader, LinesReadInParts) {
    using E = LineEnding;
    using R = LineRead;
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"parts, then the next line", "abcdefg\r\nhi\r\n",
         {{R::kCut, "abc", E::kNone, 3}, {R::kCut, "def", E::kNone, 6}, {R::kWhole, "g", E::kCrLf, 9},
          {R::kWhole, "hi", E::kCrLf, 13}, {R::kEnd, "", E::kNone, 13}}},
        {"a line ending exactly at a part's end", "abcdef\r\nx",
         {{R::kCut, "abc", E::kNone, 3}, {R::kWhole, "def", E::kCrLf, 8}, {R::kWhole, "x", E::kNone, 9}}},
        {"the file ends behind a full part", "abcdef",
         {{R::kCut, "abc", E::kNone, 3}, {R::kWhole, "def", E::kNone, 6}, {R::kEnd, "", E::kNone, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFiles files;
        ByteReader reader = ReaderOver(files, c.bytes);
        ExpectSteps(reader, c.steps, [&](std::string& text, LineEnding& ending) {
            return reader.ReadLinePart(text, 3, &ending);
        });
    }
}

TEST(ByteReader, SkippingTheRestOfALineBegunInParts) {
    FakeFiles files;
    ByteReader reader = ReaderOver(files, "abcdefgh\rnext\r\n");
    std::string text;
    LineEnding ending = LineEnding::kNone;
    ASSERT_EQ(reader.ReadLinePart(text, 3, &ending), LineRead::kCut);
    reader.SkipLine(&ending);
    EXPECT_EQ(ending, LineEnding::kCr);
    EXPECT_EQ(reader.Position(), 9u);
    EXPECT_TRUE(reader.ReadLine(text, &ending));
    EXPECT_EQ(text, "next");
}

} // namespace
} // namespace nudge::test
