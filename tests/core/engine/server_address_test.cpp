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

// The address as typed is checked before anybody searches for it; the port keeps its own rule.
TEST(ServerAddress, OnlyADottedIpv4AddressNamesAHost) {
    // Nothing typed is no problem either: the player picks a game from those found on the network.
    for (const char* typed : {"192.168.1.5", "127.0.0.1:3000", "10.0.0.1:abc", "0.0.0.0", "255.255.255.255:1", ""})
        EXPECT_EQ(ServerAddressProblem(typed), "") << typed;
    for (const char* typed : {"999.1.2.3:abc", ":4000", "1.2.3", "1.2.3.4.5", "a.b.c.d", "host", "1..2.3",
                              "1.2.3.4 ", "1234.1.1.1"})
        EXPECT_EQ(ServerAddressProblem(typed),
                  "\"" + std::string(typed) +
                      "\" is not an address. Type the host's IPv4 address, such as 192.168.1.5, optionally "
                      "followed by a colon and its port, such as 192.168.1.5:20931.")
            << typed;
}

} // namespace
} // namespace kelvo
