// The file and font dialogs for unit tests: every request is recorded, and the answers come
// from queues the test fills (an empty queue answers "cancelled").
#pragma once

#include <deque>
#include <vector>

#include "core/common_dialog_access.h"

namespace nudge::test {

class FakeCommonDialogs final : public CommonDialogAccess {
public:
    FileDialogAnswer AskForFile(const FileDialogRequest& request) override {
        fileRequests.push_back(request);
        if (fileAnswers.empty()) return {DialogOutcome::Cancelled, {}};
        FileDialogAnswer answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    FontDialogAnswer AskForFont(const FontDialogRequest& request) override {
        fontRequests.push_back(request);
        if (fontAnswers.empty()) return {DialogOutcome::Cancelled, {}, 0};
        FontDialogAnswer answer = fontAnswers.front();
        fontAnswers.pop_front();
        return answer;
    }

    std::vector<FileDialogRequest> fileRequests;
    std::deque<FileDialogAnswer> fileAnswers;
    std::vector<FontDialogRequest> fontRequests;
    std::deque<FontDialogAnswer> fontAnswers;
};

} // namespace nudge::test
