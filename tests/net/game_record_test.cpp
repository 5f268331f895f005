// The checked record of a game: three computer players play a whole game over loopback while the
// host and a client each record what they apply; replayed, both records meet every digest, and a
// damaged byte is reported at the entry it hits.

#include "game_harness.h"

#include "engine/digest.h"
#include "engine/game_record.h"
#include "model/map_file.h"
#include "net/record_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelvo::test {
namespace {

constexpr int MostCommands = 4000;

// A program's record, kept in memory, from the moment its game starts.
struct TRecorded {
    explicit TRecorded(TNetProgram& program)
        : Recorder(program.Session, [this](std::span<const std::uint8_t> b) { Bytes.insert(Bytes.end(), b.begin(), b.end()); }) {
        const std::function<void()> start = program.Lobby.GameStarts;
        program.Lobby.GameStarts = [this, start] {
            start();
            Recorder.Start();
        };
        program.Session.FrameApplied = [this](std::span<const std::uint8_t> frame, bool local, std::uint64_t position) {
            Recorder.Applied(frame, local, position);
        };
    }
    std::vector<std::uint8_t> Bytes;
    TGameRecorder Recorder;
};

class GameRecordTest : public testing::Test {
protected:
    static TMap ShortGame() {
        TMap map;
        EXPECT_TRUE(LoadMap(map, std::string(TV_MAPS_DIR) + "/plain.map").Accepted());
        map.GameRules.MaxScore = 4;
        return map;
    }

    void SetUp() override {
        ASSERT_TRUE(Net.StartFromLobby({"Anna", "Bert", "Cleo"}));
        int commands = 0;
        const auto over = [&] { return Net[0].Computer.GameOver(); };
        while (!over() && commands < MostCommands) {
            bool acted = false;
            for (int k = 0; k < Net.Count(); ++k)
                while (Net[k].Computer.Act()) {
                    acted = true;
                    ++commands;
                    ASSERT_TRUE(Net.CopiesEqual());
                }
            ASSERT_TRUE(acted || over());
        }
        ASSERT_TRUE(Net.CopiesEqual());
    }

    TGameHarness Net{3, ShortGame(), true};
    TRecorded Host{Net[0]};
    TRecorded Client{Net[1]};
};

TEST_F(GameRecordTest, TheRecordsOfHostAndClientReplayToEveryDigestAndADamagedOneIsCaught) {
    for (const TRecorded* recorded : {&Host, &Client}) {
        const net::TRecordCheck check = net::CheckRecord(recorded->Bytes);
        EXPECT_TRUE(check.Matches) << check.Line;
        EXPECT_TRUE(check.Line.starts_with("The record checks: ")) << check.Line;
    }

    // A damaged byte is reported at the entry it hits.
    const TRecordReading whole = ReadRecord(Client.Bytes);
    ASSERT_TRUE(whole.Problem.empty()) << whole.Problem;
    // A byte in the middle of the record, inside some message.
    std::vector<std::uint8_t> damaged = Client.Bytes;
    damaged[damaged.size() / 2] ^= 0x10;
    const TRecordReading reading = ReadRecord(damaged);
    EXPECT_EQ(reading.Problem, "it is damaged");
    EXPECT_GT(reading.Damaged, 0u);
    EXPECT_LT(reading.Damaged, whole.Items.size());
    const net::TRecordCheck check = net::CheckRecord(damaged);
    EXPECT_FALSE(check.Matches);
    EXPECT_TRUE(check.Line.starts_with("Entry " + std::to_string(reading.Damaged + 1) + " of the record"))
        << check.Line;

    // A record cut short reads up to its last whole entry.
    const std::vector<std::uint8_t> cut(Client.Bytes.begin(), Client.Bytes.end() - 3);
    EXPECT_EQ(ReadRecord(cut).Problem, "it is cut short or damaged");
    EXPECT_FALSE(net::CheckRecord(std::vector<std::uint8_t>{1, 2, 3}).Matches);
}

// Stepping through a record: each stop is a turn as it began, going back plays the record again
// from its start to the same game, and the last stop is the game as it ended.
TEST_F(GameRecordTest, ARecordIsSteppedThroughTurnByTurnForwardsAndBack) {
    net::TRecordReplay replay(Client.Bytes);
    ASSERT_EQ(replay.Problem(), "");
    const int stops = replay.StopCount();
    ASSERT_GT(stops, 10);
    std::vector<std::uint64_t> forwards;
    int lastTurn = 0;
    for (int stop = 0; stop < stops; ++stop) {
        replay.GoTo(stop);
        ASSERT_EQ(replay.CurrentStop(), stop);
        EXPECT_GE(replay.Game().TurnNumber, lastTurn);
        lastTurn = replay.Game().TurnNumber;
        forwards.push_back(GameDigest(replay.Game()));
    }
    EXPECT_EQ(forwards.back(), GameDigest(Net[1].Game)) << "the end is the game as it ended";
    for (const int stop : {stops / 2, 3, 0, stops - 1, 1}) {
        replay.GoTo(stop);
        EXPECT_EQ(GameDigest(replay.Game()), forwards[static_cast<std::size_t>(stop)]) << "stop " << stop;
    }
    replay.GoTo(stops + 5);
    EXPECT_EQ(replay.CurrentStop(), stops - 1);

    const net::TRecordReplay nothing(std::vector<std::uint8_t>{});
    EXPECT_EQ(nothing.Problem(), "The record cannot be read: it is not a record of a game of this version.");
    EXPECT_EQ(nothing.StopCount(), 1);
}

} // namespace
} // namespace kelvo::test
