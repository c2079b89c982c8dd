// Video (command 2) and sound (command 14): the MCI strings they send, in order, the wave
// player's calls and the signals, on the fake media; the messages they show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/end_program.h"
#include "dialog/dialog_model.h"
#include "script_runner.h"
#include "services/units.h"
#include "vars/variables.h"

namespace nudge::test {
namespace {

using Texts = std::vector<std::string>;

Texts Join(std::initializer_list<Texts> parts) {
    Texts all;
    for (const Texts& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class MediaTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        host.media.acceptUnknown = true;
        host.files.Put("C:\\V\\film.avi", "x");
        Run({"39\tBild|W'120'H'100'"});
    }
    DialogWindowId WindowId() { return DialogsOf(rt).current->id; }
    // The commands the lines send, the record emptied first. The stop that program end adds
    // after the last line is left out here (ProgramEndStopsTheSound checks it).
    Texts Sent(const std::vector<std::string>& lines) {
        host.media.sent.clear();
        std::function<void()> stopAtEnd = std::move(rt.endHooks.stopSound);
        rt.endHooks.stopSound = nullptr;
        Run(lines);
        rt.endHooks.stopSound = std::move(stopAtEnd);
        return host.media.sent;
    }
    std::string Open(const std::string& file) {
        return "open \"" + file + "\" style child parent " + std::to_string(host.dialogs.NativeHandle(WindowId())) +
               " alias AVIFile";
    }
    // Before an open: the open video (if any) is closed.
    Texts OpenFilm(const char* sound = "on") {
        return {"status AVIFile ready", "close AVIFile", Open("C:\\V\\film.avi"), std::string("Set AVIFile audio all ") + sound};
    }
    static Texts Play(const Texts& end) {
        return Join({{"status AVIFile length", "status AVIFile frame rate", "break AVIFile on 27"}, end});
    }
    double ClientMm(bool horizontal) {
        const TwipsBox client = host.dialogs.ClientBox(WindowId());
        return (horizontal ? client.width : client.height) / kTwipsPerMillimetre;
    }
    static constexpr double kPixelsPerMm = kTwipsPerMillimetre / 15;
    static std::string Px(double millimetres) { return std::to_string(std::lround(millimetres * kPixelsPerMm)); }
};

TEST_F(MediaTest, VideoStringsForPlacementSizeSoundAndWaiting) {
    host.media.Answer("where AVIFile source", "0 0 64 48");
    const Texts wait = {"play AVIFile wait", "close AVIFile"};
    struct Case {
        std::string options;
        Texts sent;
    };
    const Case cases[] = {
        // 10, 80 and 60 mm at 15 twips per pixel: 38, 302 and 227 pixels.
        {"X'10'Y'10'B'80'H'60'", Join({OpenFilm(), {"put AVIFile Window at 38 38 302 227"}, Play(wait)})},
        // Nothing placed: the device's own place and size stay.
        {"", Join({OpenFilm(), Play(wait)})},
        // A height alone places nothing either: left, top and width decide.
        {"H'60'", Join({OpenFilm(), Play(wait)})},
        // From the right edge; a size not given is the video's own.
        {"X'-90'", Join({OpenFilm(), {"where AVIFile source", "put AVIFile Window at " + Px(ClientMm(true) - 90) + " 0 64 48"},
                         Play(wait)})},
        {"X'5'Y'-10'B'-100'", Join({OpenFilm(), {"where AVIFile source", "put AVIFile Window at 19 " + Px(ClientMm(false) - 10) +
                                                                              " " + Px(ClientMm(true) - 100) + " 48"},
                                    Play(wait)})},
        // Centred at its own size, without sound, returning at once.
        {"ZSI", Join({OpenFilm("off"),
                      {"where AVIFile source", "put AVIFile Window at " + Px((ClientMm(true) - 64 / kPixelsPerMm) / 2) + " " +
                                                   Px((ClientMm(false) - 48 / kPixelsPerMm) / 2) + " 64 48"},
                      Play({"play AVIFile"})})},
        // Unknown letters are passed over.
        {"QK", Join({OpenFilm(), Play(wait)})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sent({"2\tC:\\V\\film.avi|" + c.options}), c.sent) << c.options;
    }
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(MediaTest, VideoLengthFromFramesAndRate) {
    struct Case {
        const char* frames;
        const char* rate;
        const char* seconds;
    };
    const Case cases[] = {
        {"20", "10000", "2"}, {"25", "10000", "2,5"}, {"20", "0", "0"}, {"20", "abc", "0"}, {"", "10000", "0"},
    };
    for (const Case& c : cases) {
        host.media.Answer("status AVIFile length", c.frames);
        host.media.Answer("status AVIFile frame rate", c.rate);
        Run({"2\tC:\\V\\film.avi|"});
        EXPECT_EQ(GetVariable(rt, "VideoSpieldauer"), c.seconds) << c.frames << " " << c.rate;
    }
    // A failing query also gives 0.
    host.media.Fail("status AVIFile frame rate", 263, "x");
    Run({"2\tC:\\V\\film.avi|"});
    EXPECT_EQ(GetVariable(rt, "VideoSpieldauer"), "0");
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(MediaTest, PauseResumeCloseActOnlyOnAnOpenVideo) {
    // Nothing open: P asks only; O frees the alias without a word.
    EXPECT_EQ(Sent({"2\t|PI"}), (Texts{"status AVIFile ready"}));
    EXPECT_EQ(Sent({"2\t|O"}), (Texts{"status AVIFile ready", "close AVIFile"}));
    host.media.Answer("status AVIFile ready", "true");
    EXPECT_EQ(Sent({"2\t|P"}), (Texts{"status AVIFile ready", "pause AVIFile"}));
    EXPECT_EQ(Sent({"2\t|O"}), (Texts{"status AVIFile ready", "close AVIFile"}));
    // R goes on: the open video is played again with the options, here to its end.
    EXPECT_EQ(Sent({"2\t|R"}), Join({{"status AVIFile ready", "resume AVIFile", "status AVIFile ready",
                                       "Set AVIFile audio all on"},
                                      Play({"play AVIFile wait", "close AVIFile"})}));
    EXPECT_EQ(Sent({"2\t|SI"}), Join({{"status AVIFile ready", "Set AVIFile audio all off"}, Play({"play AVIFile"})}));
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(MediaTest, VideoFileNotFound) {
    struct Case {
        std::string name;
        bool switchOn;
        Texts sent;
    };
    const Case cases[] = {
        {"C:\\V\\fehlt.avi", true, {}},
        {"C:\\V\\", true, {}},
        {"", true, {"status AVIFile ready"}},
        {"C:\\V\\fehlt.avi", false, {}},
    };
    for (const Case& c : cases) {
        host.shown.clear();
        EXPECT_EQ(Sent({std::string("25\t") + (c.switchOn ? "Ja" : "Nein"), "2\t" + c.name + "|X'10'"}), c.sent) << c.name;
        if (c.switchOn) {
            ASSERT_EQ(host.shown.size(), 1u) << c.name;
            EXPECT_EQ(host.shown[0].text, "Video-Datei nicht gefunden:\r\n" + c.name);
            EXPECT_EQ(host.shown[0].caption, "Fehler!");
            EXPECT_EQ(host.shown[0].style, mb::kIconStop);
        } else {
            EXPECT_TRUE(host.shown.empty());
        }
        EXPECT_EQ(GetVariable(rt, "VideoSpieldauer"), "0");
    }
}

TEST_F(MediaTest, FailingVideoCommandsShowTheSystemsTextAndAFailedOpenEnds) {
    const std::string corrupt = "Die angegebene Datei kann auf dem MCI-Ger\xE4t nicht wiedergegeben werden.";
    host.media.Fail(Open("C:\\V\\film.avi"), 263, corrupt);
    EXPECT_EQ(Sent({"2\tC:\\V\\film.avi|X'10'"}), (Texts{"status AVIFile ready", "close AVIFile", Open("C:\\V\\film.avi")}));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, corrupt);
    EXPECT_EQ(host.shown[0].caption, rt.appTitle);
    EXPECT_EQ(host.shown[0].style, mb::kOk | mb::kIconStop);
    // Other commands that fail are shown and the command goes on; queries stay silent.
    host.media.answers.clear();
    host.shown.clear();
    host.media.Fail("break AVIFile on 27", 274, "Nicht unterst\xFCtzt.");
    host.media.Fail("status AVIFile length", 274, "Nicht unterst\xFCtzt.");
    EXPECT_EQ(Sent({"2\tC:\\V\\film.avi|"}), Join({OpenFilm(), Play({"play AVIFile wait", "close AVIFile"})}));
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Nicht unterst\xFCtzt.");
    // A code the system has no text for (Wine's pause answers 5 and pauses) shows nothing.
    host.shown.clear();
    host.media.Answer("status AVIFile ready", "true");
    host.media.Fail("pause AVIFile", 5, "");
    EXPECT_EQ(Sent({"2\t|P"}), (Texts{"status AVIFile ready", "pause AVIFile"}));
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(MediaTest, PlacementBeyondSixteenBitsFailsBeforeAnythingIsSent) {
    // 8670 mm are 32768 pixels.
    for (const char* options : {"X'8670'", "Y'-9000'", "B'100000'", "H'8670'"}) {
        EXPECT_TRUE(Sent({"2\tC:\\V\\film.avi|" + std::string(options)}).empty()) << options;
        EXPECT_EQ(rt.errorText, "\xDC" "berlauf") << options;
    }
    // Just below the limit the video is placed.
    const Texts sent = Sent({"2\tC:\\V\\film.avi|X'8669'"});
    ASSERT_EQ(sent.size(), 11u);
    EXPECT_EQ(sent[5], "put AVIFile Window at 32765 0 0 0");
}

TEST_F(MediaTest, TheVideoClosesWithItsWindowAndAStuckAliasIsFreedBeforeAnOpen) {
    host.media.Answer("status AVIFile ready", "true");
    Sent({"2\tC:\\V\\film.avi|I"});
    host.media.sent.clear();
    UnloadWindow(rt, *DialogsOf(rt).current);
    EXPECT_EQ(host.media.sent, (Texts{"close AVIFile"}));
    Run({"39\tBild|W'120'H'100'"});
    // A device that says it is not ready still holds the alias: it is closed silently.
    host.media.Answer("status AVIFile ready", "false");
    host.media.Fail("close AVIFile", 263, "Unbekannter Alias.");
    EXPECT_EQ(Sent({"2\tC:\\V\\film.avi|"}), Join({OpenFilm(), Play({"play AVIFile wait", "close AVIFile"})}));
    ASSERT_EQ(host.shown.size(), 1u);  // only the close after the play, which was meant to work
    EXPECT_EQ(host.shown[0].text, "Unbekannter Alias.");
}

TEST_F(MediaTest, VideoWithoutAWindowLoadsTheMainOneAsParent) {
    UnloadWindow(rt, *DialogsOf(rt).current);
    EXPECT_FALSE(DialogsOf(rt).current->Loaded());
    // P, R and O alone need no window.
    Sent({"2\t|P"});
    EXPECT_FALSE(DialogsOf(rt).current->Loaded());
    const Texts sent = Sent({"2\tC:\\V\\film.avi|"});
    ASSERT_TRUE(DialogsOf(rt).current->Loaded());
    EXPECT_EQ(sent.at(2), Open("C:\\V\\film.avi"));
}

TEST_F(MediaTest, SoundSignalsFlagsAndStop) {
    host.files.Put("C:\\S\\gong.wav", "x");
    const Texts stop = {"stop wave", "close mysound"};
    auto wave = [&](const char* flags) { return Join({stop, {std::string("wave C:\\S\\gong.wav ") + flags}}); };
    struct Case {
        std::string text;
        Texts sent;
    };
    const Case cases[] = {
        {"C:\\S\\gong|F", wave("1")},
        {"C:\\S\\gong.wav|FW", wave("0")},
        {"C:\\S\\gong|S", wave("9")},
        {"C:\\S\\gong|SW", wave("0")},
        // W and then S would loop without returning: played once, waiting.
        {"C:\\S\\gong|WS", wave("0")},
        {"C:\\S\\gong|WF", wave("0")},
        // Without F or S nothing plays.
        {"C:\\S\\gong.wav", {}},
        {"C:\\S\\gong.wav|W", {}},
        {"|P", stop},
        // B ends the command at once.
        {"C:\\S\\gong|B'A'F", {"signal 64"}},
        {"|B'e'", {"signal 48"}},
        {"|B'H'", {"signal 16"}},
        {"|B'Q'", {"signal 32"}},
        {"|B'X'", {"signal 0"}},
        {"|B''", {"signal 0"}},
        {"C:\\S\\gong|FP", stop},
        // A missing file: the simple beep, nothing stopped.
        {"C:\\S\\fehlt|F", {"signal 4294967295"}},
        {"C:\\S\\|F", {"signal 4294967295"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sent({"14\t" + c.text}), c.sent) << c.text;
    }
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(MediaTest, WaveNamesAndExtensions) {
    host.files.Put("C:\\Kl\xE4nge.alt\\gong.wav", "x");
    host.files.Put("C:\\Kl\xE4nge.alt\\ton.WaV", "x");
    host.files.Put("C:\\S\\Leer Zeichen.wav", "x");
    struct Case {
        std::string name;
        std::string played;
    };
    const Case cases[] = {
        {"C:\\Kl\xE4nge.alt\\gong", "wave C:\\Kl\xE4nge.alt\\gong.wav 1"},
        {"C:\\Kl\xE4nge.alt\\ton.WaV", "wave C:\\Kl\xE4nge.alt\\ton.WaV 1"},
        {"C:\\S\\Leer Zeichen", "wave C:\\S\\Leer Zeichen.wav 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sent({"14\t" + c.name + "|F"}), (Texts{"stop wave", "close mysound", c.played})) << c.name;
    }
}

TEST_F(MediaTest, OtherSoundsThroughTheMciDevice) {
    host.files.Put("C:\\M\\musik.mid", "x");
    host.media.Answer("capability mysound can play", "true");
    host.media.Answer("status mysound length", "2000");
    const Texts start = {"stop wave", "close mysound", "open \"C:\\M\\musik.mid\" alias mysound",
                         "capability mysound can play", "status mysound length"};
    struct Case {
        const char* options;
        const char* play;
    };
    // Only the plain asynchronous flags play in the background.
    const Case cases[] = {{"F", "play mysound"}, {"FW", "play mysound wait"}, {"S", "play mysound wait"}};
    for (const Case& c : cases) {
        SetVariable(rt, "SoundSpieldauer", std::string("9"));
        EXPECT_EQ(Sent({"14\tC:\\M\\musik.mid|" + std::string(c.options)}), Join({start, {c.play}})) << c.options;
        EXPECT_EQ(GetVariable(rt, "SoundSpieldauer"), "2");
    }
    host.media.Answer("status mysound length", "1500");
    Sent({"14\tC:\\M\\musik.mid|F"});
    EXPECT_EQ(GetVariable(rt, "SoundSpieldauer"), "1,5");
    EXPECT_TRUE(host.shown.empty());

    // A device that cannot play stays open; the length is not asked.
    host.media.Answer("capability mysound can play", "false");
    EXPECT_EQ(Sent({"14\tC:\\M\\musik.mid|F"}), (Texts{start.begin(), start.begin() + 4}));
    EXPECT_EQ(GetVariable(rt, "SoundSpieldauer"), "0");

    // A failing open or play: the system's text, once.
    host.media.Answer("capability mysound can play", "true");
    host.media.Fail("play mysound wait", 339, "Die gegenw\xE4rtigen MIDI-Mapper-Einstellungen ...");
    Sent({"14\tC:\\M\\musik.mid|FW"});
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, "Die gegenw\xE4rtigen MIDI-Mapper-Einstellungen ...");
    EXPECT_EQ(host.shown[0].style, mb::kOk | mb::kIconStop);
    host.media.Fail("open \"C:\\M\\musik.mid\" alias mysound", 263, "Kaputt.");
    EXPECT_EQ(Sent({"14\tC:\\M\\musik.mid|F"}), (Texts{start.begin(), start.begin() + 3}));
    EXPECT_EQ(host.shown.back().text, "Kaputt.");
}

TEST_F(MediaTest, ProgramEndStopsTheSound) {
    host.media.sent.clear();
    try {
        EndProgram(rt, 0);
    } catch (const ProgramEnded&) {
    }
    EXPECT_EQ(host.media.sent, (Texts{"stop wave", "close mysound"}));
}

} // namespace
} // namespace nudge::test
