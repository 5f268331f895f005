// Chat lines: a typed line reaches every program once, in the sender's colour, and a line typed
// before anybody plays for a seat speaks for nobody, under the program's address, in black.

#include "engine/chat.h"

#include "program_hub.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelvo {
namespace {

using test::TProgramHub;
using TChatLine = test::TRecordingUi::TChatLine;

// Sends typed lines through several programs joined in one test hub and compares what each
// program's recording user interface then holds. A TChatHub pairs each program's session with a
// TChat; Say hands a text to one of them and runs the hub, so the expectations that follow read
// delivered lines. Tests that need seated players call StartGame first, while the others speak
// from the lobby.
constexpr TColor Black{0, 0, 0};

struct TChatHub : TProgramHub {
    explicit TChatHub(int programs) : TProgramHub(programs) {
        for (int k = 0; k < programs; ++k)
            Chats.push_back(std::make_unique<TChat>((*this)[k].Session));
    }
    void Say(int program, const std::string& text) {
        Chats.at(static_cast<std::size_t>(program))->Send(text);
        Run();
    }
    std::vector<std::unique_ptr<TChat>> Chats;
};

TEST(ChatTest, APlayersLineReachesEveryProgramOnceInItsColour) {
    // Seat 0 is the host's own program and seat 2 a client's, so both ways into the hub are
    // covered.
    for (int sender : {0, 2}) {
        TChatHub hub(3);
        hub.StartGame();
        // The expected prefix is built from the player's name, so the session must speak under
        // that same name.
        hub[sender].Session.LocalName = hub[sender].Game.Player(sender).GetPlayerName();
        hub.Say(sender, "hello all");
        const TPlayer& player = hub[0].Game.Player(sender);
        const TChatLine expected{"hello all", player.GetPlayerName() + ": ", PlayerColors[player.ColorIndex]};
        for (int k = 0; k < hub.Count(); ++k) {
            EXPECT_EQ(hub[k].Ui.ChatLines, std::vector<TChatLine>{expected}) << "program " << k;
            EXPECT_EQ(std::ranges::count(hub[k].Ui.Sounds, soChat), 1) << "program " << k;
        }
    }
}

TEST(ChatTest, ALineFromTheLobbyCarriesTheAddressAndIsBlack) {
    TChatHub hub(3);
    hub.Say(1, "anyone there?");
    for (int k = 0; k < hub.Count(); ++k)
        EXPECT_EQ(hub[k].Ui.ChatLines, (std::vector<TChatLine>{{"anyone there?", "127.0.0.2: ", Black}}))
            << "program " << k;
}

TEST(ChatTest, LongLinesAndNamesAreCutAndEmptyLinesAreNotSent) {
    TChatHub hub(2);
    hub[1].Session.LocalName = std::string(50, 'n');
    hub.Say(1, "");
    EXPECT_TRUE(hub[0].Ui.ChatLines.empty());
    hub.Say(1, std::string(200, 't'));
    ASSERT_EQ(hub[0].Ui.ChatLines.size(), 1u);
    EXPECT_EQ(hub[0].Ui.ChatLines[0].Text, std::string(ChatTextCapacity, 't'));
    EXPECT_EQ(hub[0].Ui.ChatLines[0].SenderName, std::string(ChatNameCapacity, 'n') + ": ");
}

// Typed words never act on the game: every copy stays as it was.
TEST(ChatTest, ALineThatLooksLikeACommandIsOnlyALine) {
    TChatHub hub(2);
    hub.StartGame();
    hub.OnEveryCopy([](TGame& g) { g.Player(1).Resources = {0, 0, 0, 0, 0, 0, 2, 2, 2}; });
    hub[1].Session.LocalName = "Bert";
    hub.Say(1, "loose commodities");
    EXPECT_TRUE(hub.CopiesEqual());
    for (int k = 0; k < hub.Count(); ++k) {
        // The last three slots hold 2 + 2 + 2; had the words discarded anything, fewer than 6
        // would remain.
        EXPECT_EQ(hub[k].Game.Player(1).CommodityCount(), 6);
        EXPECT_EQ(hub[k].Ui.ChatLines.back().Text, "loose commodities");
    }
}

TEST(ChatTest, TheHostRefusesALineSpokenForAnotherSeat) {
    TChatHub hub(3);
    hub.StartGame();
    const std::size_t before = hub[0].Ui.ChatLines.size();
    // Goes past TChat straight to the session, because only a message built by hand can name seat
    // 1 from program 2.
    hub[2].Session.Send(TChatMessage{1, "Bert", Nobody, "I am Bert"});
    hub.Run();
    EXPECT_EQ(hub[0].Ui.ChatLines.size(), before);
    EXPECT_TRUE(hub[1].Ui.ChatLines.empty());
    EXPECT_EQ(hub[0].Ui.Log.back(), "Message 950 from 127.0.0.3 dropped: it does not act for seat 2.");
}

} // namespace
} // namespace kelvo
