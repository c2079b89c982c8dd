// Feeds arbitrary bytes to the script loader as a script file and runs what it loaded, and
// checks what every caller relies on: no statement beyond the limit, the header's lists
// numbered from 1, no file written outside the temporary files the loader owns, and none of
// those left behind once the program has ended.
//
// Input layout: byte 0 selects the start position (0: 1, 1: append mode, else a position in
// the file), the remaining bytes are the script file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/end_program.h"
#include "core/execute.h"
#include "fake_host.h"
#include "services/locate_file.h"
#include "start/interpreter.h"
#include "start/loader.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    using nudge::test::FakeHost;
    FakeHost host;
    const std::string script(reinterpret_cast<const char*>(data) + 1, size - 1);
    host.files.Put("C:\\S\\F.NGS", script);
    nudge::Interpreter rt(host);

    int32_t start = 1;
    if (data[0] == 1) start = -1;
    if (data[0] > 1) start = 1 + static_cast<int32_t>(data[0] % (script.size() + 1));

    nudge::LoadScript(rt, "C:\\S\\F.NGS", start);
    Check(rt.statements.size() <= 32001);
    Check(!rt.header.embeddedNames.empty() && rt.header.embeddedNames[0].empty());
    Check(rt.extractedFiles.empty() || rt.extractedFiles[0].empty());
    // Files are only ever written into the temporary directory.
    for (const std::string& f : host.files.Files()) {
        Check(f == "C:\\S\\F.NGS" || f.rfind("C:\\TEMP\\", 0) == 0);
        Check(f.find("\\", 8) == std::string::npos);
    }
    for (const auto& name : rt.header.embeddedNames) (void)nudge::LocateFile(rt, name);

    // Run it: nothing is registered, so every statement does nothing and the program ends.
    bool ended = false;
    int16_t mode = nudge::run_mode::kFresh;
    try {
        nudge::ExecuteStatements(rt, 0, mode);
    } catch (const nudge::ProgramEnded&) {
        ended = true;
    }
    Check(ended == !rt.statements.empty());
    // Start-up removes the extracted files itself when there was nothing to run.
    if (!ended) nudge::DeleteExtractedFiles(rt);
    Check(host.files.Files().size() == 1);  // only the script itself is left
    return 0;
}
