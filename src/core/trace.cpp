#include "core/trace.h"

namespace nudge {

bool StatementTrace::Open(FileSystem& files, const std::string& path) {
    file_.reset();
    if (path.empty()) return false;
    file_ = files.OpenAppend(path);
    return file_ != nullptr;
}

std::string StatementTrace::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

void StatementTrace::Record(int number, int code, std::string_view text) {
    if (!file_) return;
    // One write per statement, so the line is on disk even when the process ends right after.
    std::string line = std::to_string(number) + '\t' + std::to_string(code) + '\t' + Escape(text) + "\r\n";
    file_->Write(line);
}

} // namespace nudge
