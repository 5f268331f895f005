// The transport over real loopback sockets: each program on its own 127.0.0.x address.

#include "net/transport.h"
#include "protocol/frame.h"
#include "support/qt_app.h"
#include "support/wait_for.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kelvo::net {
namespace {

// A host and its clients run in one process and exchange frames over loopback, with each program
// recording what its transport hands over. Tests wait for a connection to be known at both ends
// where the host must address the client, then send and wait until the expected number of frames
// has arrived. A raw socket replaces the client where the bytes themselves matter, and the last
// test uses a handler of its own that runs the event loop while it works.
struct TReceived {
    TFrame Frame;
    bool Local;
    QString From;
};

// One program: a transport and everything its dispatcher was handed.
struct TProgram {
    std::vector<TReceived> Received;
    // The handler captures this, so a TProgram must stay where it was built. Received is declared
    // first and so outlives the transport that writes to it.
    std::unique_ptr<TTransport> Transport =
        std::make_unique<TTransport>([this](const TFrame& f, bool local, const QString& from) {
            Received.push_back({f, local, from});
        });
};

// Builds a frame of the length its type requires, with the type stored low byte first: 750 becomes
// 238 and 2. The length is stamped last because the fill has covered its bytes, and the fill value
// tells frames of one type apart.
TFrame MakeFrame(int type, std::uint8_t fill) {
    TFrame frame(static_cast<std::size_t>(FrameLength(type)), fill);
    frame[FrameTypeOffset] = static_cast<std::uint8_t>(type);
    frame[FrameTypeOffset + 1] = static_cast<std::uint8_t>(type >> 8);
    StampFrameLength(frame);
    return frame;
}

using test::WaitFor;

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        // Port 0 lets the system pick a free port, which clients then ask for through
        // ListeningPort().
        ASSERT_TRUE(Host.Transport->Listen(QHostAddress("127.0.0.1"), 0)) << Host.Transport->ErrorText().toStdString();
    }

    void Join(TProgram& client, const char* address) {
        QSignalSpy connected(client.Transport.get(), &TTransport::ConnectedToHost);
        client.Transport->ConnectToHost(QHostAddress("127.0.0.1"), Host.Transport->ListeningPort(), QHostAddress(address));
        // Both ends are awaited, since the client may see the connection before the host has
        // listed it, and a message sent by the host in between could miss it.
        ASSERT_TRUE(WaitFor([&] { return connected.count() == 1 && Host.Transport->ClientAddresses().contains(address); }));
    }

    TProgram Host, Anna, Bert;
};

TEST_F(TransportTest, AClientOnItsPinnedAddressReachesTheHost) {
    Join(Anna, "127.0.0.2");
    EXPECT_EQ(Anna.Transport->LocalAddressText(), "127.0.0.2");

    const TFrame frame = MakeFrame(750, 7);
    Anna.Transport->SendGameMessage(frame, Transmit);
    ASSERT_TRUE(WaitFor([&] { return Host.Received.size() == 1; }));
    EXPECT_EQ(Host.Received[0].Frame, frame);
    EXPECT_FALSE(Host.Received[0].Local);
    EXPECT_EQ(Host.Received[0].From, "127.0.0.2");
    EXPECT_TRUE(Anna.Received.empty()) << "Transmit alone applies nothing on the sender";
}

TEST_F(TransportTest, TheHostSendsToEveryClientOrOnlyToOne) {
    Join(Anna, "127.0.0.2");
    Join(Bert, "127.0.0.3");

    Host.Transport->SendGameMessage(MakeFrame(200, 1), Transmit | ApplyLocally);
    Host.Transport->SendGameMessage(MakeFrame(130, 2), Transmit, "127.0.0.3");
    ASSERT_TRUE(WaitFor([&] { return Anna.Received.size() == 1 && Bert.Received.size() == 2; }));
    // A message that should not come cannot be waited for, so a stray one gets 50 ms to show up
    // before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(Anna.Received.size(), 1u) << "the only-to message must not reach another client";
    EXPECT_EQ(Bert.Received[1].Frame, MakeFrame(130, 2));
    ASSERT_EQ(Host.Received.size(), 1u);
    EXPECT_TRUE(Host.Received[0].Local);
}

TEST_F(TransportTest, RoutesThatTransmitNothing) {
    Host.Transport->SendGameMessage(MakeFrame(210, 3), ApplyLocally);
    // Checked without waiting: a local message is handled before SendGameMessage returns.
    EXPECT_EQ(Host.Received.size(), 1u);

    TProgram lonely; // a client that never connected drops what it transmits
    lonely.Transport->SendGameMessage(MakeFrame(210, 3), Transmit);
    EXPECT_TRUE(lonely.Received.empty());
}

TEST_F(TransportTest, TheFrameLengthFollowsTheMessageType) {
    Join(Anna, "127.0.0.2");
    // The frame stops right after its type and its length bytes are zero, yet the host must
    // receive the full 193 bytes of a 950 with that length written in.
    TFrame shortFrame(FrameTypeEnd, 0);
    shortFrame[FrameTypeOffset] = static_cast<std::uint8_t>(950 & 0xFF);
    shortFrame[FrameTypeOffset + 1] = static_cast<std::uint8_t>(950 >> 8);
    Anna.Transport->SendGameMessage(shortFrame, Transmit);
    ASSERT_TRUE(WaitFor([&] { return Host.Received.size() == 1; }));
    EXPECT_EQ(Host.Received[0].Frame.size(), 193u);
    EXPECT_EQ(ReadFrameLength(Host.Received[0].Frame), 193);
}

// A peer that writes raw bytes, so frames can be split or malformed at will.
class RawPeerTest : public TransportTest {
protected:
    void ConnectRaw() {
        Raw.bind(QHostAddress("127.0.0.4"), 0);
        Raw.connectToHost(QHostAddress("127.0.0.1"), Host.Transport->ListeningPort());
        ASSERT_TRUE(Raw.waitForConnected(5000));
        // waitForConnected covers only this end. The event loop must still run for the host to
        // accept the peer and list its address.
        ASSERT_TRUE(WaitFor([&] { return Host.Transport->ClientAddresses().contains("127.0.0.4"); }));
    }
    void Write(const TFrame& bytes) {
        Raw.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        // Pushes the bytes out now, so that successive pieces are not simply gathered in Qt's
        // buffer.
        Raw.flush();
    }
    QTcpSocket Raw;
};

TEST_F(RawPeerTest, FramesSplitIntoManySegmentsArriveWhole) {
    ConnectRaw();
    TFrame stream = MakeFrame(140, 9);
    const TFrame second = MakeFrame(220, 5);
    // The two frames are joined without a gap, so one piece may hold the end of the first and the
    // start of the second.
    stream.insert(stream.end(), second.begin(), second.end());
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t piece = at < 40 ? 1 : 997; // the length and header a byte at a time
        Write(TFrame(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(std::min(stream.size(), at + piece))));
        at += piece;
        // Runs the event loop between pieces, giving the host a chance to read while a frame is
        // still incomplete.
        QTest::qWait(1);
    }
    ASSERT_TRUE(WaitFor([&] { return Host.Received.size() == 2; }));
    EXPECT_EQ(Host.Received[0].Frame, MakeFrame(140, 9));
    EXPECT_EQ(Host.Received[1].Frame, second);
}

TEST_F(RawPeerTest, AMalformedFrameClosesThatConnectionAndIsNotHandled) {
    ConnectRaw();
    // Both spies are set up before anything is written, so that no signal is missed.
    QSignalSpy log(Host.Transport.get(), &TTransport::LogLine);
    QSignalSpy gone(Host.Transport.get(), &TTransport::ClientDisconnected);
    TFrame bad = MakeFrame(750, 1);
    bad[0] = 60; // a 750 is 54 bytes long
    Write(MakeFrame(750, 2));
    Write(bad);
    // Once the connection is gone nothing more can arrive from it, so the count of one below is
    // final.
    ASSERT_TRUE(WaitFor([&] { return gone.count() == 1; }));
    ASSERT_EQ(Host.Received.size(), 1u) << "the good frame before the bad one is handled";
    EXPECT_EQ(Host.Received[0].Frame, MakeFrame(750, 2));
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log[0][0].toString(), "Connection with 127.0.0.4 closed: Invalid frame length 60 for message type 750.");
}

// A handler that opens a modal dialog runs the event loop again: frames completing meanwhile
// are handled inside it, in order, before the outer handler finishes.
TEST(TransportNesting, FramesCompletingInANestedEventLoopAreHandledThere) {
    test::QtApp();
    std::vector<std::string> events;
    TProgram anna;
    TTransport host([&](const TFrame& frame, bool, const QString&) {
        // Byte 40 lies in the filled part of the 54-byte frame, so it holds the fill value given
        // to MakeFrame.
        const int tag = frame[40];
        events.push_back("begin " + std::to_string(tag));
        if (tag == 1) { // the next frame is sent while this one is still being handled
            anna.Transport->SendGameMessage(MakeFrame(750, 2), Transmit);
            // Three events mean "begin 1", "begin 2" and "end 2", so the inner frame is finished
            // before the outer handler goes on. If frames were held back until the handler
            // returned, this wait would run out after five seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() >= 3; }, 5000));
        }
        events.push_back("end " + std::to_string(tag));
    });
    ASSERT_TRUE(host.Listen(QHostAddress("127.0.0.1"), 0));
    anna.Transport->ConnectToHost(QHostAddress("127.0.0.1"), host.ListeningPort(), QHostAddress("127.0.0.2"));
    ASSERT_TRUE(WaitFor([&] { return anna.Transport->IsConnectedToHost(); }));

    anna.Transport->SendGameMessage(MakeFrame(750, 1), Transmit);
    ASSERT_TRUE(WaitFor([&] { return events.size() == 4; }));
    EXPECT_EQ(events, (std::vector<std::string>{"begin 1", "begin 2", "end 2", "end 1"}));
}

} // namespace
} // namespace kelvo::net
