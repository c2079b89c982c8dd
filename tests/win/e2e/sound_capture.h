// Listening to what Wine played: the test environment's ALSA default device writes each sound
// stream into a wave file of its own in NUDGE_SOUND_DIR (ton.wav, ton.wav.0001, ...). A
// SoundCapture notes the files that are there when it is made; the streams that appear later
// are what the test played. The header's data length is filled in when the stream closes.
#pragma once

#include <windows.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nudge::e2e {

struct CapturedStream {
    std::string path;           // Windows path of the file
    uint32_t headerDataLength = 0;  // 0 while (or when) the stream was not closed
    uint64_t dataBytes = 0;         // the sample bytes in the file
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;         // the whole stream
    double soundSeconds = 0;    // from the first to the last sample above the silence level
    double rms = 0;             // of the sound part, 1.0 being full scale
    double frequency = 0;       // by rising zero crossings over the sound part, in Hz
};

class SoundCapture {
public:
    // Skips the test's sound checks when the environment captures nothing.
    static std::optional<std::string> Folder();
    SoundCapture();
    // The streams that appeared since the capture was made, oldest first.
    std::vector<CapturedStream> NewStreams() const;
    // Waits until at least `count` new streams are there and none of them grew for `quietMs`.
    std::vector<CapturedStream> WaitForStreams(size_t count, DWORD quietMs = 700, DWORD timeoutMs = 30000) const;

private:
    std::vector<std::string> Files() const;
    std::string folder_;
    std::set<std::string> before_;
};

// Reads and measures one captured wave file (16-bit, 32-bit or float PCM; the first channel).
CapturedStream MeasureStream(const std::string& path);

} // namespace nudge::e2e
