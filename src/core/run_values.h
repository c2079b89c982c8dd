// The values every run shares, and their values after a fresh run.
#pragma once

#include <cstdint>
#include <string>

namespace nudge {

// Modes of ExecuteStatements. Handler and macro runs count their open subroutine calls in the
// mode: a handler run is -2 at its base, -4 after one call, -6 after two; a macro run -3, -5...
namespace run_mode {
inline constexpr int16_t kFresh = 1;
inline constexpr int16_t kResumed = -1;
inline constexpr int16_t kHandler = -2;
inline constexpr int16_t kMacro = -3;

inline bool IsHandler(int16_t mode) { return mode <= kHandler && mode % 2 == 0; }
inline bool IsMacro(int16_t mode) { return mode <= kMacro && mode % 2 != 0; }
} // namespace run_mode

struct RunWideValues {
    bool abort = false;
    bool errorMessages = true;   // error-message switch
    bool eventsEnabled = true;
    bool elementUpdate = false;  // set while a dialog element is being updated
    int16_t lastAnswer = 6;      // last message-box answer (6 = Yes)
    int currentStatement = 0;    // of the fresh or resumed run
    std::string lastKeyChar;
    int16_t lastKeyCode = 0;
    int16_t lastShiftState = 0;
    float mouseX = 0;
    float mouseY = 0;
    int16_t lastPopupChoice = 0;
    std::string lastDdeCommand;
    std::string ddeTopic = "nudgeEXE";  // topic of the runtime's own DDE server
    bool endOfFile = false;             // of the last read of command 47
    // Return text and error text of the last command sent through MULTIMEDIA.
    std::string mciReturnText;
    std::string mciErrorText;
    uint32_t colourChoice = 0;          // where the colour dialog starts without an argument
    // DATEIEN: the pattern of the last reference with an argument and how many entries have
    // been handed out since then.
    struct FileList {
        std::string pattern;
        int64_t handedOut = 0;
    } fileList;
};

struct RunState {
    bool inHandlerRun = false;
    bool loopReentry = false;
};

} // namespace nudge
