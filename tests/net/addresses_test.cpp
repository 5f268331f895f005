// This program's own address: the look-up's choice and the pinned option.

#include "net/addresses.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

namespace kelvo::net {
namespace {

TEST(Addresses, TheFirstIpv4AddressOfTheLookUpIsTakenElseTheLoopback) {
    // The IPv6 entry in front is passed over, and the second IPv4 address shows that the order of
    // the list decides.
    EXPECT_EQ(FirstIpv4Address({QHostAddress("fe80::1"), QHostAddress("10.1.2.3"), QHostAddress("10.9.9.9")}),
              "10.1.2.3");
    EXPECT_EQ(FirstIpv4Address({QHostAddress("::1")}), "127.0.0.1");
    EXPECT_EQ(FirstIpv4Address({}), "127.0.0.1");
    test::QtApp(); // the host-name look-up runs on Qt's threads
    EXPECT_FALSE(ParseIpv4(FindLocalAddress()).isNull()) << "always a dotted IPv4 address";
}

TEST(Addresses, OnlyDottedIpv4TextIsAnAddress) {
    // Leading zeros are accepted. Only the protocol is checked here, not the value they are read
    // as.
    for (const char* good : {"127.0.0.2", "0.0.0.0", "255.255.255.255", "192.168.001.010"})
        EXPECT_EQ(ParseIpv4(good).protocol(), QAbstractSocket::IPv4Protocol) << good;
    // A leading blank is refused here, although PinnedAddress accepts a setting with blanks around
    // it.
    for (const char* bad :
         {"", "127.1", "127.0.0", "256.0.0.1", "1.2.3.4.5", "::1", "a.b.c.d", " 1.2.3.4", "1.2.3.4:80"})
        EXPECT_TRUE(ParseIpv4(bad).isNull()) << bad;
}

TEST(Addresses, TheCommandLineWinsOverTheSettings) {
    struct TCase {
        std::optional<QString> CommandLine;
        QString Setting;
        QString Pinned; // empty: nothing pinned
        bool Error;
    };
    // A missing command-line value lets the setting apply, but an empty one is an error, just like
    // "localhost". A bad command line does not fall back to the valid setting, and a bad setting
    // is reported too.
    const TCase cases[] = {
        {{}, "", "", false},
        {{}, "127.0.0.3", "127.0.0.3", false},
        {{}, " 127.0.0.3 ", "127.0.0.3", false},
        {"127.0.0.2", "127.0.0.3", "127.0.0.2", false},
        {"localhost", "127.0.0.3", "", true},
        {"", "127.0.0.3", "", true},
        {{}, "127.0.0.300", "", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.CommandLine.value_or("(none)").toStdString() + " / " + c.Setting.toStdString());
        const TPinnedAddress pinned = PinnedAddress(c.CommandLine, c.Setting);
        EXPECT_EQ(pinned.Address.isNull() ? QString() : pinned.Address.toString(), c.Pinned);
        EXPECT_EQ(!pinned.Error.isEmpty(), c.Error);
    }
    // The message quotes the rejected text, so the user sees what was read.
    EXPECT_EQ(PinnedAddress(QString("1.2.3"), "").Error, "Not an IPv4 address: \"1.2.3\"");
}

} // namespace
} // namespace kelvo::net
