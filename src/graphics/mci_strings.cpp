#include "graphics/mci_strings.h"

#include "core/host.h"
#include "core/runtime.h"

namespace nudge {

bool SendMciCommand(Runtime& rt, const std::string& command) {
    const MciAnswer answer = rt.host.Media().SendMciString(command);
    if (answer.code == 0) return true;
    // A code the system has no text for is no device error: Wine's video device pauses and
    // resumes and still answers 5. It is not shown.
    if (answer.errorText.empty()) return false;
    // The system's own description, in the runtime's box rather than a box of the platform's
    // multimedia library, so it has an owner, the application title and an answer a user (and
    // a test) can give.
    rt.Message(answer.errorText, "", mb::kOk | mb::kIconStop);
    return false;
}

std::optional<std::string> QueryMci(Runtime& rt, const std::string& command) {
    MciAnswer answer = rt.host.Media().SendMciString(command);
    if (answer.code != 0) return std::nullopt;
    return std::move(answer.returnText);
}

bool AnswersTrue(const std::optional<std::string>& answer) {
    return answer && answer->compare(0, 4, "true") == 0;
}

} // namespace nudge
