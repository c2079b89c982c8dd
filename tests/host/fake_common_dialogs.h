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

    // The user's part is played from `directoryAnswers`: an answer's `path` is typed into the
    // path line and confirmed; the dialog judges it with the request's check, records the
    // check in `directoryChecks`, and takes the next answer while the path is refused (as the
    // real dialog stays open). A Cancelled answer cancels; an empty queue cancels as well.
    DirectoryDialogAnswer AskForDirectory(const DirectoryDialogRequest& request) override {
        directoryRequests.push_back(request);
        while (!directoryAnswers.empty()) {
            DirectoryDialogAnswer answer = directoryAnswers.front();
            directoryAnswers.pop_front();
            if (answer.outcome != DialogOutcome::Chosen) return answer;
            const DirectoryCheck check = request.check(answer.path);
            directoryChecks.push_back(check);
            if (check.valid) return {DialogOutcome::Chosen, check.path};
        }
        return {DialogOutcome::Cancelled, {}};
    }

    std::vector<FileDialogRequest> fileRequests;
    std::deque<FileDialogAnswer> fileAnswers;
    std::vector<FontDialogRequest> fontRequests;
    std::deque<FontDialogAnswer> fontAnswers;
    std::vector<DirectoryDialogRequest> directoryRequests;
    std::deque<DirectoryDialogAnswer> directoryAnswers;
    std::vector<DirectoryCheck> directoryChecks;
};

} // namespace nudge::test
