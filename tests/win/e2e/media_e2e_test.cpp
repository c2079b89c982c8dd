// nudge.exe under Wine playing sound (command 14) and video (command 2) for real: what reaches
// the test environment's capture device is measured (length, loudness, frequency), the video's
// child window is looked at on the screen and its device asked through MULTIMEDIA. Wine plays
// wave sound faster than real time: lengths are measured in the captured samples, never by the
// clock. All tests that capture belong to one serial group (CMake RESOURCE_LOCK "sound").
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/script_fixture.h"
#include "e2e/sound_capture.h"
#include "platform/win32/wide.h"
#include "robot/robot.h"
#include "wine_host.h"

namespace nudge::e2e {
namespace {

constexpr DWORD kTimeout = 30000;
using Texts = std::vector<std::string>;

// The Windows path of a fixture made by the environment script; empty when there is none.
std::string Fixture(const std::string& name) {
    char linux[512] = {};
    if (::GetEnvironmentVariableA("NUDGE_MEDIA_DIR", linux, sizeof linux) == 0) return {};
    std::string path = std::string("Z:") + linux + "/" + name;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES ? std::string() : path;
}

// Copies fixtures into the scratch directory (where LocateFile finds them beside the script).
bool CopyFixtures(const ScratchDir& dir, const Texts& names) {
    for (const std::string& name : names) {
        const std::string from = Fixture(name);
        if (from.empty() || !::CopyFileA(from.c_str(), (dir / name).c_str(), FALSE)) return false;
    }
    return true;
}

#define REQUIRE_MEDIA_ENVIRONMENT()                                                                  \
    if (!SoundCapture::Folder() || Fixture("film.avi").empty())                                      \
    GTEST_SKIP() << "no sound capture or media fixtures in this environment (./nudge test sets them up)"

// Runs the script (its statements after the header) with the fixtures beside it to its end, and
// returns the sound streams it left, once they are complete.
std::vector<CapturedStream> Played(const std::string& statements, size_t streams, Texts* labels = nullptr) {
    ScratchDir dir;
    EXPECT_TRUE(CopyFixtures(dir, {"gong.wav", "lang.wav"}));
    dir.Write("ton.ngs", ScriptText(statements));
    SoundCapture capture;
    NudgeProcess nudge(dir, "ton.ngs");
    EXPECT_TRUE(nudge.Wait(kTimeout));
    if (labels != nullptr) *labels = nudge.Labels();
    return capture.WaitForStreams(streams);
}

TEST(MediaE2E, WaveSoundsAsTheOptionsSay) {
    REQUIRE_MEDIA_ENVIRONMENT();
    // F plays the half second of 880 Hz from the script's folder, ".wav" added; the pause lets
    // it end before the program ends.
    {
        const std::vector<CapturedStream> s = Played("14\tgong|F\n31\tP'2'\n", 1);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_NEAR(s[0].soundSeconds, 0.5, 0.05);
        EXPECT_NEAR(s[0].frequency, 880, 20);
        EXPECT_GT(s[0].rms, 0.2);
    }
    // Without F or S nothing is played.
    EXPECT_TRUE(Played("14\tgong.wav\n14\tgong.wav|W\n31\tP'1'\n", 0).empty());
    // W waits for the end: the stop after it finds the whole ten seconds played.
    {
        const std::vector<CapturedStream> s = Played("14\tlang|FW\n14\t|P\n", 1);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_GT(s[0].soundSeconds, 9.9);
        EXPECT_NEAR(s[0].frequency, 440, 10);
    }
    // Without W the script goes on at once and the stop comes while it plays: clearly less.
    {
        const std::vector<CapturedStream> s = Played("14\tlang|F\n31\tP'0,5'\n14\t|P\n", 1);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_GT(s[0].soundSeconds, 0.1);
        EXPECT_LT(s[0].soundSeconds, 8.0);
        EXPECT_GT(s[0].headerDataLength, 0u);  // the stop closed the stream
    }
}

TEST(MediaE2E, ALoopPlaysUntilStoppedOrUntilTheProgramEnds) {
    REQUIRE_MEDIA_ENVIRONMENT();
    // S repeats the half second: more than one period, then P stops it for good.
    {
        ScratchDir dir;
        ASSERT_TRUE(CopyFixtures(dir, {"gong.wav"}));
        dir.Write("schleife.ngs", ScriptText("14\tgong|S\n31\tP'1'\n14\t|P\n19\tgestoppt\n3\tgestoppt|TPause\n"));
        SoundCapture capture;
        NudgeProcess nudge(dir, "schleife.ngs");
        HWND box = robot::WaitForWindow("Pause", kTimeout, nudge.Id());
        ASSERT_NE(box, nullptr);
        std::vector<CapturedStream> s = capture.WaitForStreams(1);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_GT(s[0].soundSeconds, 0.6);
        EXPECT_NEAR(s[0].frequency, 880, 20);
        EXPECT_GT(s[0].headerDataLength, 0u);
        const double stopped = s[0].seconds;
        ::Sleep(1000);
        s = capture.NewStreams();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].seconds, stopped);  // no growth while the program still runs
        ASSERT_TRUE(robot::PressButton(box, "OK"));
        ASSERT_TRUE(nudge.Wait(kTimeout));
    }
    // A loop still playing at the program's end is stopped by it: the stream is closed and its
    // header complete.
    {
        const std::vector<CapturedStream> s = Played("14\tgong|S\n31\tP'0,5'\n", 1);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_GT(s[0].headerDataLength, 0u);
        EXPECT_EQ(s[0].headerDataLength, s[0].dataBytes);
    }
}

TEST(MediaE2E, OtherSoundsThroughMci) {
    REQUIRE_MEDIA_ENVIRONMENT();
    // A wave file under the extension the test prefix gives the MCI wave device: three seconds.
    {
        ScratchDir dir;
        ASSERT_TRUE(CopyFixtures(dir, {"ton.nwa"}));
        dir.Write("mci.ngs", ScriptText("14\tton.nwa|FW\n19\t[SoundSpieldauer]\n"));
        SoundCapture capture;
        NudgeProcess nudge(dir, "mci.ngs");
        ASSERT_TRUE(nudge.Wait(kTimeout));
        EXPECT_EQ(nudge.Labels(), (Texts{"3"}));
        const std::vector<CapturedStream> s = capture.WaitForStreams(1);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_GT(s[0].soundSeconds, 2.9);
        EXPECT_NEAR(s[0].frequency, 440, 10);
    }
    // MIDI: opened and measured, but Wine has no sequencer to play it: the system's text in the
    // runtime's box, which the user answers.
    {
        ScratchDir dir;
        ASSERT_TRUE(CopyFixtures(dir, {"musik.mid"}));
        dir.Write("midi.ngs", ScriptText("^Midiprobe\n14\tmusik.mid|FW\n19\t[SoundSpieldauer]\n"));
        NudgeProcess nudge(dir, "midi.ngs");
        HWND box = robot::WaitForWindow("Midiprobe", kTimeout, nudge.Id());
        ASSERT_NE(box, nullptr);
        const Texts texts = robot::StaticTexts(box);
        ASSERT_FALSE(texts.empty());
        EXPECT_NE(texts.back().find("MIDI"), std::string::npos) << texts.back();
        ASSERT_TRUE(robot::PressButton(box, "OK"));
        ASSERT_TRUE(nudge.Wait(kTimeout));
        EXPECT_EQ(nudge.Labels(), (Texts{"2"}));
    }
}

// The child window the video device made inside the dialog window, or null.
HWND VideoChild(HWND window) {
    HWND found = nullptr;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            if (!::IsWindowVisible(child)) return TRUE;
            wchar_t cls[64] = {};
            ::GetClassNameW(child, cls, 64);
            // The dialog window's own controls are Buttons, Statics, Edits and lists.
            if (wcsstr(cls, L"Button") || wcsstr(cls, L"Static") || wcsstr(cls, L"Edit") || wcsstr(cls, L"List") ||
                wcsstr(cls, L"Combo"))
                return TRUE;
            *reinterpret_cast<HWND*>(data) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Saves the screen as build/NAME (for a person to look at) when a display is there.
void Screenshot(const std::string& name) {
    char display[64] = {};
    char sound[512] = {};
    if (::GetEnvironmentVariableA("DISPLAY", display, sizeof display) == 0 ||
        ::GetEnvironmentVariableA("NUDGE_SOUND_DIR", sound, sizeof sound) == 0)
        return;
    const std::string linux = std::string(sound) + "/../" + name;
    std::string windows = "Z:" + linux;
    for (char& c : windows) {
        if (c == '/') c = '\\';
    }
    ::DeleteFileA(windows.c_str());
    test::RunLinux("/bin/sh -c \"xwd -root -display " + std::string(display) + " | /usr/bin/convert xwd:- " + linux +
                   ".tmp.png && mv " + linux + ".tmp.png " + linux + "\"");
    test::WaitUntil([&] { return ::GetFileAttributesA(windows.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000);
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = ::GetDC(nullptr);
    const COLORREF colour = ::GetPixel(screen, x, y);
    ::ReleaseDC(nullptr, screen);
    return colour;
}

TEST(MediaE2E, VideoPlacedCentredPausedResumedAndClosed) {
    REQUIRE_MEDIA_ENVIRONMENT();
    ScratchDir dir;
    ASSERT_TRUE(CopyFixtures(dir, {"film.avi"}));
    dir.Write("film.ngs", ScriptText("^Filmprobe\n"
                                     "39\tKino|X'10'Y'10'W'120'H'100'\n"
                                     // Placed 10 mm from the top left, 40 x 30 mm, returning at once.
                                     "2\tfilm.avi|X'10'Y'10'B'40'H'30'I\n"
                                     "22\tMULTIMEDIA=where AVIFile window\n19\t[MULTIMEDIA]\n"
                                     "22\tMULTIMEDIA=status AVIFile mode\n19\t[MULTIMEDIA]\n"
                                     "2\t|P\n"
                                     "22\tMULTIMEDIA=status AVIFile mode\n19\t[MULTIMEDIA]\n"
                                     "3\tplatziert|TFoto\n"
                                     // Resumed, then played again to its end while waiting.
                                     "2\t|R\n"
                                     "19\t[VideoSpieldauer]\n"
                                     "22\tMULTIMEDIA=status AVIFile ready\n19\t[MULTIMEDIA]\n"
                                     // Centred at its own size, without sound.
                                     "2\tfilm.avi|ZSI\n"
                                     "22\tMULTIMEDIA=where AVIFile window\n19\t[MULTIMEDIA]\n"
                                     "22\tMULTIMEDIA=status AVIFile audio\n19\t[MULTIMEDIA]\n"
                                     "3\tzentriert|TFoto\n"
                                     "2\t|O\n"
                                     "2\t|P\n"
                                     "22\tMULTIMEDIA=status AVIFile ready\n19\tnach O:[MULTIMEDIA].\n"
                                     // Nothing placed: no placement string, no 0 x 0 window.
                                     "2\tfilm.avi|I\n"
                                     "22\tMULTIMEDIA=where AVIFile window\n19\t[MULTIMEDIA]\n"
                                     "2\t|O\n"));
    SoundCapture capture;
    NudgeProcess nudge(dir, "film.ngs");
    HWND kino = robot::WaitForWindow("Kino", kTimeout, nudge.Id());
    ASSERT_NE(kino, nullptr);
    const double mm = ::GetDeviceCaps(::GetDC(nullptr), LOGPIXELSX) / 25.4;

    for (const char* phase : {"placed", "centred"}) {
        SCOPED_TRACE(phase);
        HWND box = robot::WaitForWindow("Foto", kTimeout, nudge.Id());
        ASSERT_NE(box, nullptr);
        HWND video = VideoChild(kino);
        ASSERT_NE(video, nullptr);
        RECT client{}, child{};
        ::GetClientRect(kino, &client);
        ::GetWindowRect(video, &child);
        POINT origin{0, 0};
        ::ClientToScreen(kino, &origin);
        if (std::string(phase) == "placed") {
            EXPECT_NEAR(child.left - origin.x, 10 * mm, 1.0);
            EXPECT_NEAR(child.top - origin.y, 10 * mm, 1.0);
            EXPECT_NEAR(child.right - child.left, 40 * mm, 1.0);
            EXPECT_NEAR(child.bottom - child.top, 30 * mm, 1.0);
        } else {
            EXPECT_EQ(child.right - child.left, 64);
            EXPECT_EQ(child.bottom - child.top, 48);
            EXPECT_NEAR(child.left - origin.x, (client.right - 64) / 2.0, 1.0);
            EXPECT_NEAR(child.top - origin.y, (client.bottom - 48) / 2.0, 1.0);
        }
        // The frame's colour in the window's top left corner (Wine draws the picture unscaled
        // there).
        const bool painted = [&] {
            for (int i = 0; i < 100; ++i) {
                if (ScreenPixel(child.left + 5, child.top + 5) == RGB(224, 128, 32)) return true;
                ::Sleep(50);
            }
            return false;
        }();
        EXPECT_TRUE(painted) << std::hex << ScreenPixel(child.left + 5, child.top + 5);
        Screenshot(std::string("video-") + phase + ".png");
        ASSERT_TRUE(robot::PressButton(box, "OK"));
        ASSERT_TRUE(robot::WaitForWindowGone(box, kTimeout));
    }
    ASSERT_TRUE(nudge.Wait(kTimeout));
    const Texts labels = nudge.Labels();
    ASSERT_EQ(labels.size(), 9u);
    // Wine answers the window's place on the screen (checked above through the window itself),
    // and the size the placement gave it.
    const std::string size = " " + std::to_string(std::lround(40 * mm)) + " " + std::to_string(std::lround(30 * mm));
    ASSERT_GE(labels[0].size(), size.size());
    EXPECT_EQ(labels[0].substr(labels[0].size() - size.size()), size) << labels[0];
    EXPECT_EQ(labels[1], "playing");
    EXPECT_EQ(labels[2], "paused");
    EXPECT_EQ(labels[3], "2");
    EXPECT_EQ(labels[4], "");  // closed after playing to its end: no device to answer
    EXPECT_NE(labels[5].find(" 64 48"), std::string::npos) << labels[5];
    EXPECT_EQ(labels[6], "off");
    EXPECT_EQ(labels[7], "nach O:.");
    // The device's default place and size: not 0 x 0.
    EXPECT_NE(labels[8].find(" 64 48"), std::string::npos) << labels[8];
    // The film's sound track was heard.
    const std::vector<CapturedStream> streams = capture.WaitForStreams(1);
    ASSERT_FALSE(streams.empty());
    bool tone = false;
    for (const CapturedStream& s : streams) tone = tone || std::fabs(s.frequency - 440) < 15;
    EXPECT_TRUE(tone);
}

TEST(MediaE2E, VideoErrors) {
    REQUIRE_MEDIA_ENVIRONMENT();
    ScratchDir dir;
    ASSERT_TRUE(CopyFixtures(dir, {"kaputt.avi"}));
    dir.Write("fehler.ngs", ScriptText("^Fehlerprobe\n"
                                       "39\tKino|W'120'H'100'\n"
                                       "2\tfehlt.avi|X'10'\n"
                                       "25\tNein\n"
                                       "2\tfehlt.avi|X'10'\n"
                                       "19\tstill\n"
                                       "2\tkaputt.avi|X'10'\n"
                                       "19\tnach kaputt [VideoSpieldauer]\n"
                                       "2\tfilm.avi|X'99999'\n"
                                       "19\tende\n"));
    NudgeProcess nudge(dir, "fehler.ngs");
    HWND missing = robot::WaitForWindow("Fehler!", kTimeout, nudge.Id());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(robot::StaticTexts(missing).back(), "Video-Datei nicht gefunden:\r\nfehlt.avi");
    ASSERT_TRUE(robot::PressButton(missing, "OK"));
    HWND corrupt = robot::WaitForWindow("Fehlerprobe", kTimeout, nudge.Id());
    ASSERT_NE(corrupt, nullptr);
    EXPECT_NE(robot::StaticTexts(corrupt).back().find("MCI-Ger"), std::string::npos)
        << robot::StaticTexts(corrupt).back();
    ASSERT_TRUE(robot::PressButton(corrupt, "OK"));
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (Texts{"still", "nach kaputt 0", "ende"}));
}

TEST(MediaE2E, AVideoWhoseWindowUnloadsWhilePlayingLeavesTheAliasFree) {
    REQUIRE_MEDIA_ENVIRONMENT();
    ScratchDir dir;
    ASSERT_TRUE(CopyFixtures(dir, {"film.avi"}));
    dir.Write("alias.ngs", ScriptText("^Aliasprobe\n"
                                      "39\tKino|W'120'H'100'\n"
                                      "2\tfilm.avi|I\n"
                                      "39\t|U\n"
                                      "39\tKino|W'120'H'100'\n"
                                      "2\tfilm.avi|I\n"
                                      "22\tMULTIMEDIA=status AVIFile mode\n19\t[MULTIMEDIA]\n"
                                      "2\t|O\n"));
    NudgeProcess nudge(dir, "alias.ngs");
    // An open refused because the alias is taken would show its box and never end by itself.
    ASSERT_TRUE(nudge.Wait(kTimeout));
    EXPECT_EQ(nudge.Labels(), (Texts{"playing"}));
}

} // namespace
} // namespace nudge::e2e
