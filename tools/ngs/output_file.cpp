/*
 * Writes output files so that a target is replaced only by a completely written file, and reads
 * whole files. OutputFile is used as Open, then any number of Write or CopyFrom calls, then
 * Commit. The bytes go to a temporary file beside the target, Commit renames it over the target,
 * and the destructor deletes the temporary file when Commit was not reached or failed.
 * PathFromUtf8 and PathText convert through char8_t strings so paths with non-ASCII names keep
 * their characters.
 */
#include "ngs/output_file.h"

#include <atomic>
#include <chrono>
#include <system_error>
#include <vector>

namespace nudge::author {
namespace fs = std::filesystem;

namespace {

// A temporary name beside the target that no other run of the tool picks at the same time.
fs::path TempNameFor(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path temp = target;
    // The suffix is built from the tick count and a per-process counter, so two names taken within
    // the same tick still differ by the counter.
    temp += ".tmp" + std::to_string(ticks % 1000000007) + "-" + std::to_string(counter++);
    return temp;
}

} // namespace

fs::path PathFromUtf8(std::string_view utf8) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string PathText(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

OutputFile::~OutputFile() {
    // open_ is true only from a successful Open until a successful Commit, so a committed target
    // is never touched here.
    if (!open_) return;
    out_.close();
    std::error_code ignored;
    fs::remove(temp_, ignored);
}

bool OutputFile::Open(const fs::path& target, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        error = PathText(target) + " ist ein Verzeichnis";
        return false;
    }
    target_ = target;
    temp_ = TempNameFor(target);
    out_.open(temp_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = PathText(target) + " kann nicht geschrieben werden (Verzeichnis fehlt oder ist schreibgeschützt)";
        return false;
    }
    open_ = true;
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out_);
}

bool OutputFile::CopyFrom(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = PathText(file) + " kann nicht gelesen werden";
        return false;
    }
    std::vector<char> chunk(1 << 20);
    // At the end of the file, read sets failbit, yet gcount still holds the last partial chunk,
    // which is written before the loop stops; bad() afterwards tells a read error from the normal
    // end.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (in.gcount() > 0 && !Write(std::string_view(chunk.data(), static_cast<size_t>(in.gcount())))) {
            error = PathText(target_) + " kann nicht geschrieben werden";
            return false;
        }
    }
    if (in.bad()) {
        error = PathText(file) + " kann nicht gelesen werden";
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    out_.close();
    // close flushes the buffer, and failbit stays set from any earlier failed write, so this one
    // check covers the whole write.
    if (out_.fail()) {
        error = PathText(target_) + " kann nicht geschrieben werden (Datenträger voll?)";
        return false;
    }
    std::error_code ec;
    fs::rename(temp_, target_, ec);
    // On a failed rename open_ stays true, so the destructor deletes the temporary file and the
    // old target stays as it was.
    if (ec) {
        error = PathText(target_) + " kann nicht ersetzt werden: " + ec.message();
        return false;
    }
    open_ = false;
    return true;
}

bool WriteWholeFile(const fs::path& target, std::string_view bytes, std::string& error) {
    OutputFile out;
    if (!out.Open(target, error)) return false;
    if (!out.Write(bytes)) {
        error = PathText(target) + " kann nicht geschrieben werden";
        return false;
    }
    return out.Commit(error);
}

bool ReadWholeFile(const fs::path& file, std::string& bytes, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        error = PathText(file) + " ist ein Verzeichnis";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = PathText(file) + " kann nicht gelesen werden";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = PathText(file) + " kann nicht gelesen werden";
        return false;
    }
    return true;
}

} // namespace nudge::author
