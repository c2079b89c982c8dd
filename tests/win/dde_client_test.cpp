// The client half of DDE on DDEML under Wine, without a server: names nobody offers, names that
// have no string handle. None may connect, and none may wait long.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/win32_dde.h"

namespace nudge::win32 {
namespace {

TEST(Win32DdeClient, NobodyAnswers) {
    Win32Dde dde;
    struct Case {
        const char* what;
        std::string service;
        std::string topic;
    };
    const Case cases[] = {
        {"a service nobody offers", "NiemandBietetDas22", "Thema"},
        {"the Program Manager's topic under another service", "NiemandBietetDas22", "PROGMAN"},
        // any server, but nobody offers the topic
        {"no service", "", "KeinServerHatDiesesThema22"},
        // names over 255 characters have no string handle: the connect is not tried, as a null
        // handle would stand for any server or topic
        {"a service name over 255 characters", std::string(300, 'S'), "PROGMAN"},
        {"a topic over 255 characters", "PROGMAN", std::string(300, 'T')},
        {"an empty topic", "PROGMAN", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dde.Connect(c.service, c.topic), nullptr);
    }
}

} // namespace
} // namespace nudge::win32
