/*
 * A failing step throws TextFileFailure, and the calling command catches it and hands its
 * description to ShowFailure. Numeric options are evaluated, then rounded into the required width.
 */
#include "files/text_file_failure.h"

#include <optional>

#include "core/runtime.h"
#include "services/error_messages.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"

namespace nudge {

[[noreturn]] void FailTextCommand(std::string description) { throw TextFileFailure{std::move(description)}; }

[[noreturn]] void FailWithPlatformError(FileSystem& files) { FailTextCommand(files.LastError().text); }

void ShowFailure(Runtime& rt, const std::string& description, const char* heading) {
    rt.errorPending = true;
    rt.errorText = description;
    // errorPending and errorText are set before the message is shown.
    ShowErrorMessage(rt, "Fehlschlag", heading, 0);
}

int16_t OptionInt16(Runtime& rt, const std::string& value) {
    const std::optional<int16_t> number = RoundToInt16(Evaluate(rt, value));
    // A value whose rounded result does not fit, such as 40000 against int16's upper bound of
    // 32767, fails with "Überlauf" instead of being cut down.
    if (!number) FailTextCommand("\xDC" "berlauf");
    return *number;
}

int32_t OptionInt32(Runtime& rt, const std::string& value) {
    const std::optional<int32_t> number = RoundToInt32(Evaluate(rt, value));
    if (!number) FailTextCommand("\xDC" "berlauf");
    return *number;
}

bool IsMissing(const FileError& error) {
    // A missing directory on the way counts the same as a missing file.
    return error.kind == FileFailure::FileNotFound || error.kind == FileFailure::PathNotFound;
}

} // namespace nudge
