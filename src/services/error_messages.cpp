/*
 * Both functions show an Abort/Retry/Ignore box with the normal mouse pointer. The first can end
 * the program itself; the second hands the answer back to its caller.
 */
#include "services/error_messages.h"

#include "core/end_program.h"
#include "core/runtime.h"

namespace nudge {

bool ShowErrorMessage(Runtime& rt, const std::string& text, const std::string& heading, int16_t mode) {
    // Mode -1 stays silent unless an error is pending. Any other mode shows the box anyway, with
    // an empty description.
    if (!rt.values.errorMessages || (mode == -1 && !rt.errorPending)) return false;
    rt.host.SetNormalMousePointer();
    const std::string description = rt.errorPending ? rt.errorText : std::string();
    const int answer = rt.host.ShowMessage(text + "\r\n" + description, "Fehler " + heading,
                                           mb::kAbortRetryIgnore | mb::kIconExclamation);
    if (answer == mb::kAnswerAbort) EndProgram(rt, 0);
    return false;
}

FailureAnswer AskAfterFailure(Runtime& rt, const std::string& text, const std::string& caption) {
    rt.host.SetNormalMousePointer();
    const int answer = rt.host.ShowMessage(text, caption, mb::kAbortRetryIgnore | mb::kIconStop);
    if (answer == mb::kAnswerAbort) {
        rt.values.abort = true;
        return FailureAnswer::Abort;
    }
    return answer == mb::kAnswerRetry ? FailureAnswer::Retry : FailureAnswer::Ignore;
}

} // namespace nudge
