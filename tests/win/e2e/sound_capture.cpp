/*
 * Finds the wave files that the sound device writes for each stream, picks out those that appeared
 * after a SoundCapture was made, and measures each one. The constructor lists the folder once into
 * before_. NewStreams lists it again and measures every file not seen then. WaitForStreams repeats
 * NewStreams until the lengths stop changing. MeasureStream walks the RIFF chunks, decodes the
 * first channel of every frame, and takes duration, loudness and pitch from the part above the
 * silence level.
 */
#include "e2e/sound_capture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "e2e/script_fixture.h"

namespace nudge::e2e {
namespace {

uint32_t Le32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    // Builds the value from the highest byte down. For example, the bytes 40 1F 00 00 give 8000.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
uint16_t Le16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Samples below this (of full scale) count as silence.
constexpr double kSilence = 0.02;

} // namespace

std::optional<std::string> SoundCapture::Folder() {
    char linux[512] = {};
    if (::GetEnvironmentVariableA("NUDGE_SOUND_DIR", linux, sizeof linux) == 0) return std::nullopt;
    // The environment holds a Linux path. Through Wine's Z: drive, "/tmp/ton" becomes
    // "Z:\tmp\ton".
    std::string path = std::string("Z:") + linux;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

SoundCapture::SoundCapture() {
    // With no folder, Files returns nothing, so both the snapshot and every later search stay
    // empty.
    folder_ = Folder().value_or("");
    for (const std::string& file : Files()) before_.insert(file);
}

std::vector<std::string> SoundCapture::Files() const {
    std::vector<std::string> files;
    if (folder_.empty()) return files;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((folder_ + "\\ton.wav*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        files.push_back(found.cFileName);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    // ton.wav, ton.wav.0001, ton.wav.0002, ...: the names sort in the order they were made.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<CapturedStream> SoundCapture::NewStreams() const {
    std::vector<CapturedStream> streams;
    for (const std::string& file : Files()) {
        // Only names missing from the snapshot count as new. A file that existed before and kept
        // growing is not reported.
        if (before_.count(file) == 0) streams.push_back(MeasureStream(folder_ + "\\" + file));
    }
    return streams;
}

// Compares the stream lengths on each round and restarts the quiet period whenever they change. It
// returns once at least count streams have been unchanged for quietMs. On timeout it returns
// whatever is there, possibly fewer than count, and the caller has to check.
std::vector<CapturedStream> SoundCapture::WaitForStreams(size_t count, DWORD quietMs, DWORD timeoutMs) const {
    const ULONGLONG until = ::GetTickCount64() + timeoutMs;
    std::vector<double> lengths;
    ULONGLONG stableSince = ::GetTickCount64();
    for (;;) {
        std::vector<CapturedStream> streams = NewStreams();
        std::vector<double> now;
        for (const CapturedStream& s : streams) now.push_back(s.seconds);
        if (now != lengths) {
            lengths = now;
            stableSince = ::GetTickCount64();
        }
        const ULONGLONG tick = ::GetTickCount64();
        // tick - stableSince cannot wrap, since both come from the 64-bit tick count.
        if ((streams.size() >= count && tick - stableSince >= quietMs) || tick > until) return streams;
        ::Sleep(50);
    }
}

CapturedStream MeasureStream(const std::string& path) {
    CapturedStream stream;
    stream.path = path;
    const std::string bytes = ReadWholeFile(path);
    // A file too short to hold the RIFF and WAVE tags comes back with every measure still 0.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return stream;
    int format = 0, bits = 0;
    size_t dataAt = 0, dataLength = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t length = Le32(bytes, at + 4);
        if (id == "fmt " && at + 24 <= bytes.size()) {
            format = Le16(bytes, at + 8);
            stream.channels = Le16(bytes, at + 10);
            stream.sampleRate = static_cast<int>(Le32(bytes, at + 12));
            bits = Le16(bytes, at + 22);
            // For WAVE_FORMAT_EXTENSIBLE, the real format code is the first two bytes of the
            // subformat GUID.
            if (format == 0xFFFE && at + 40 <= bytes.size()) format = Le16(bytes, at + 32);  // extensible
        } else if (id == "data") {
            stream.headerDataLength = length;
            dataAt = at + 8;
            // A stream that was not closed has length 0 in its header: its data runs to the end.
            dataLength = bytes.size() - dataAt;
            stream.dataBytes = dataLength;
            // A nonzero header length smaller than the bytes present limits the read. A length of
            // 0 leaves the data running to the end of the file.
            if (length != 0 && length < dataLength) dataLength = length;
            break;
        }
        // Chunks of odd length are followed by one pad byte. For example, a 17-byte chunk advances
        // by 8 + 17 + 1 = 26.
        at += 8 + length + (length & 1);
    }
    if (dataAt == 0 || stream.channels <= 0 || stream.sampleRate <= 0 || bits <= 0) return stream;
    const size_t frameBytes = static_cast<size_t>(bits / 8) * stream.channels;
    const size_t frames = dataLength / frameBytes;
    std::vector<double> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        // Each frame's first bytes belong to the first channel. The other channels are skipped.
        const size_t at = dataAt + i * frameBytes;
        double value = 0;
        if (format == 3 && bits == 32) {
            float f;
            std::memcpy(&f, bytes.data() + at, 4);
            value = f;
        } else if (bits == 16) {
            value = static_cast<int16_t>(Le16(bytes, at)) / 32768.0;
        } else if (bits == 32) {
            value = static_cast<int32_t>(Le32(bytes, at)) / 2147483648.0;
        } else if (bits == 8) {
            // Unsigned 8-bit samples centre on 128. For example, 0x80 maps to 0.0 and 0xFF to
            // 0.992.
            value = (static_cast<unsigned char>(bytes[at]) - 128) / 128.0;
        }
        samples[i] = value;
    }
    stream.seconds = static_cast<double>(frames) / stream.sampleRate;
    size_t first = 0, last = 0;
    bool any = false;
    for (size_t i = 0; i < frames; ++i) {
        // kSilence is 2 % of full scale. Anything quieter neither starts nor ends the sound part.
        if (std::fabs(samples[i]) > kSilence) {
            if (!any) first = i;
            last = i;
            any = true;
        }
    }
    // An all-silent stream keeps soundSeconds, rms and frequency at 0.
    if (!any) return stream;
    stream.soundSeconds = static_cast<double>(last - first + 1) / stream.sampleRate;
    double sum = 0;
    int rising = 0;
    for (size_t i = first; i <= last; ++i) {
        sum += samples[i] * samples[i];
        // Counts each step from negative to non-negative. For example, a 440 Hz tone over one
        // second gives about 440.
        if (i > first && samples[i - 1] < 0 && samples[i] >= 0) ++rising;
    }
    stream.rms = std::sqrt(sum / static_cast<double>(last - first + 1));
    stream.frequency = rising / stream.soundSeconds;
    return stream;
}

} // namespace nudge::e2e
