// The host's address as a joining player types it.

#include "engine/server_address.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(ServerAddress, TheTextAfterTheFirstColonIsThePortWhenItIsANumber) {
    struct TCase {
        const char* Typed;
        TServerAddress Expected;
    };
    const TCase cases[] = {
        {"192.168.1.5", {"192.168.1.5", 20931}},
        {"192.168.1.5:3000", {"192.168.1.5", 3000}},
        {"10.0.0.1:abc", {"10.0.0.1", 20931}},
        {"10.0.0.1:", {"10.0.0.1", 20931}},
        {"10.0.0.1:30 00", {"10.0.0.1", 20931}},
        {"10.0.0.1:-3000", {"10.0.0.1", 20931}},
        {"a:1:2", {"a", 20931}},
        {"h:0000003000xyz", {"h", 3000}}, // only ten characters count
        {"h:1234567890", {"h", 20931}},   // a number, but no port
        {"h:65535", {"h", 65535}},
        {"h:0", {"h", 20931}},
        {":4000", {"", 4000}},
        {"", {"", 20931}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ParseServerAddress(c.Typed, 20931), c.Expected) << c.Typed;
}

} // namespace
} // namespace kelvo
