#include "commands/jump_condition.h"

#include <cmath>

#include "core/runtime.h"
#include "core/text.h"
#include "services/locate_file.h"
#include "vars/evaluate.h"
#include "vars/number_reading.h"
#include "vars/params.h"

namespace nudge {

int16_t TestJumpCondition(Runtime& rt, const std::string& text) {
    // Texts of zero or one character hold without any test.
    if (text.size() < 2) return kConditionTrue;
    std::string condition = text;
    const std::string options = TakeOptions(condition);

    bool a;
    if (HasOption(options, 'E')) {
        a = PathExists(rt, LocateFile(rt, condition));
    } else if (HasOption(options, 'J') || HasOption(options, 'N')) {
        // With an empty question no box is shown, and the answer stored by an earlier question
        // decides J and N.
        if (!condition.empty()) {
            std::string question = condition;
            SplitAtSeparator(question, "|");
            rt.host.SetNormalMousePointer();
            const int answer = rt.host.ShowMessage(question, "Frage:", mb::kYesNoCancel | mb::kIconQuestion);
            rt.values.lastAnswer = static_cast<int16_t>(answer);
            rt.host.SetBusyMousePointer();
            // Cancel also sets abort, which callers check before they use the result.
            if (answer == mb::kAnswerCancel) {
                rt.values.abort = true;
                return kConditionFalse;
            }
        }
        const bool yes = rt.values.lastAnswer == mb::kAnswerYes;
        a = HasOption(options, 'J') ? yes : !yes;
    } else if (HasOption(options, 'T')) {
        a = condition.empty();
    } else if (HasOption(options, 'I')) {
        int interval = 1000;
        if (const size_t v = options.find('V'); v != std::string::npos) {
            std::string value = options.substr(v + 1);
            if (!value.empty() && value[0] == '\'') value.erase(0, 1);
            SplitAtSeparator(value, "'");
            // Seconds become milliseconds through a float, so 1.5 gives 1500; if RoundToInt32
            // gives no value, the interval is 0.
            const double ms = static_cast<double>(static_cast<float>(Evaluate(rt, value))) * 1000.0;
            interval = RoundToInt32(ms).value_or(0);
        }
        rt.interval.milliseconds = interval;
        return kIntervalRequest;
    } else {
        a = EvaluateValue(rt, condition, -1) != 0;
    }
    if (HasOption(options, 'F')) a = !a;
    return a ? kConditionTrue : kConditionFalse;
}

} // namespace nudge
