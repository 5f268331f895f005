// The lobby window of a host and two joining players over loopback sockets, driven as a player
// drives it: typing a name, clicking colour rows, "Continue" and "Cancel".

#include "app/lobby_window.h"
#include "model/map_file.h"
#include "net/net_session.h"
#include "support/qt_app.h"
#include "support/recording_ui.h"
#include "support/screenshot.h"
#include "support/wait_for.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kelvo::app {
namespace {

using test::TRecordingUi;

using test::WaitFor;

struct TProgram {
    TProgram(const char* address, std::uint64_t seed) : Random(seed), Net(Game, QHostAddress(address)) {
        Net.Lobby.Changed = [this](const TLobbyView& view) { Window.Render(view); };
    }
    TRandom Random;
    TRecordingUi Ui;
    TGame Game{Random, Ui};
    net::TNetSession Net;
    TfrmJoin Window{Net.Lobby, QStringLiteral("/nowhere/maps")};

    void TypeName(const QString& name) {
        Window.edtPlayerName->clear();
        QTest::keyClicks(Window.edtPlayerName, name);
    }
    void ClickRow(int row) {
        const QRect rect = Window.lstPlayers->visualItemRect(Window.lstPlayers->item(row));
        QTest::mouseClick(Window.lstPlayers->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QString Row(int row) const { return Window.lstPlayers->item(row)->text(); }
};

class LobbyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        TRandom unused{1};
        TRecordingUi ui;
        TGame map{unused, ui};
        NewMap(map);
        map.GameRules.Description = "Two bays";
        MapPath = Folder.filePath(QStringLiteral("bays.map")).toStdString();
        ASSERT_TRUE(SaveMap(map, MapPath).Ok);
    }

    void Host() {
        Anna.Net.Lobby.ListenPort = 0;
        Anna.Net.Lobby.OpenHost(MapPath, "");
        Anna.Window.show();
    }
    void Join(TProgram& player) {
        player.Net.Lobby.OpenJoin("127.0.0.1:" + std::to_string(Anna.Net.Transport.ListeningPort()), "");
        player.Window.show();
        ASSERT_TRUE(WaitFor([&] { return player.Window.lbStatus->text() == "pick a color"; }));
    }

    const bool AppReady = (test::QtApp(), true);
    QTemporaryDir Folder;
    std::string MapPath;
    TProgram Anna{"127.0.0.1", 11};
    TProgram Bert{"127.0.0.2", 22};
    TProgram Cleo{"127.0.0.3", 33};
};

TEST_F(LobbyWindow, TheHostsWindowShowsTheMapAndWaitsForANameAndAColour) {
    Host();
    EXPECT_EQ(Anna.Window.windowTitle(), "Hosting a game");
    EXPECT_EQ(Anna.Window.edtMapFile->text(), "Two bays");
    EXPECT_EQ(Anna.Window.lbPlayers->text(), "2 - 4");
    EXPECT_EQ(Anna.Window.lbPrompt->text(), "Fill in your name and pick a color");
    EXPECT_FALSE(Anna.Window.lbStatus->isVisible());
    EXPECT_TRUE(Anna.Window.btContinue->isVisible());
    EXPECT_FALSE(Anna.Window.btContinue->isEnabled());
    EXPECT_FALSE(Anna.Window.Animate1->isVisible());

    Anna.ClickRow(2);
    EXPECT_EQ(Anna.Ui.Messages, std::vector<std::string>{"Fill in a name first"});
    EXPECT_EQ(Anna.Row(2), "");

    Anna.TypeName(QStringLiteral("Anna"));
    Anna.ClickRow(2);
    EXPECT_EQ(Anna.Row(2), "Anna");
    EXPECT_EQ(Anna.Window.lbStatus->text(), "waiting for other players to join");
    EXPECT_TRUE(Anna.Window.btContinue->isEnabled());
    EXPECT_FALSE(Anna.Window.btLoadMap->isEnabled());
    EXPECT_FALSE(Anna.Window.edtPlayerName->isEnabled());
    EXPECT_TRUE(Anna.Window.lstPlayers->isEnabled()) << "for the Disconnect pop-up";
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Tolvaren Anna");
    test::SaveScreenshot(Anna.Window, QStringLiteral("lobby_host"));
}

TEST_F(LobbyWindow, PlayersSeeEachOthersRowsAndTheStartClosesEveryWindow) {
    Host();
    Anna.TypeName(QStringLiteral("Anna"));
    Anna.ClickRow(0);
    Bert.Net.Lobby.OpenJoin("127.0.0.1:" + std::to_string(Anna.Net.Transport.ListeningPort()), "");
    Bert.Window.show();
    EXPECT_EQ(Bert.Window.windowTitle(), "Joining a game");
    EXPECT_FALSE(Bert.Window.btLoadMap->isVisible());
    EXPECT_FALSE(Bert.Window.btContinue->isVisible());
    ASSERT_TRUE(WaitFor([&] { return Bert.Window.lbStatus->text() == "pick a color"; }));
    EXPECT_FALSE(Bert.Window.Animate1->isVisible());
    EXPECT_EQ(Bert.Window.edtMapFile->text(), "Two bays");
    EXPECT_EQ(Bert.Row(0), "[127.0.0.1] Anna");
    Join(Cleo);

    Bert.TypeName(QStringLiteral("Bert"));
    Bert.ClickRow(3);
    EXPECT_FALSE(Bert.Window.edtPlayerName->isEnabled());
    for (TProgram* p : {&Anna, &Bert, &Cleo})
        ASSERT_TRUE(WaitFor([&] { return p->Row(3) == "[127.0.0.2] Bert"; })) << p->Net.Session.LocalAddress;
    test::SaveScreenshot(Cleo.Window, QStringLiteral("lobby_client"));

    Cleo.TypeName(QStringLiteral("Cleo"));
    Cleo.ClickRow(3);
    EXPECT_EQ(Cleo.Window.lbStatus->text(), "pick a color") << "a taken row cannot be clicked";
    // A request that crossed the news of the row being taken is answered for the asker alone.
    Cleo.Net.Session.Send(TLobbyMessage{"Cleo", 3, laRequestSeat, ProtocolVersion}, Transmit);
    ASSERT_TRUE(WaitFor([&] { return !Cleo.Ui.Messages.empty(); }));
    EXPECT_EQ(Cleo.Ui.Messages, std::vector<std::string>{"Color is taken. please pick another color."});
    EXPECT_TRUE(Cleo.Window.lstPlayers->isEnabled()) << "the asker may pick again";
    Cleo.Ui.Messages.clear();
    Cleo.ClickRow(5);
    ASSERT_TRUE(WaitFor([&] { return Anna.Row(5) == "[127.0.0.3] Cleo"; }));

    QTest::mouseClick(Anna.Window.btContinue, Qt::LeftButton);
    for (TProgram* p : {&Anna, &Bert, &Cleo}) {
        ASSERT_TRUE(WaitFor([&] { return !p->Window.isVisible(); })) << p->Net.Session.LocalAddress;
        EXPECT_EQ(p->Window.result(), QDialog::Accepted);
        EXPECT_TRUE(p->Ui.Messages.empty());
    }
    EXPECT_EQ(Bert.Net.Session.Seats, Anna.Net.Session.Seats);
}

TEST_F(LobbyWindow, ADisconnectedPlayersRowEmptiesEverywhereAndCancelLeaves) {
    Host();
    Anna.TypeName(QStringLiteral("Anna"));
    Anna.ClickRow(0);
    Join(Bert);
    Join(Cleo);
    Bert.TypeName(QStringLiteral("Bert"));
    Bert.ClickRow(4);
    ASSERT_TRUE(WaitFor([&] { return Cleo.Row(4) == "[127.0.0.2] Bert"; }));

    Anna.Net.Lobby.Disconnect(4); // the row's pop-up menu
    ASSERT_TRUE(WaitFor([&] { return !Bert.Window.isVisible(); }));
    EXPECT_EQ(Bert.Ui.Messages, std::vector<std::string>{"Server connection lost."});
    ASSERT_TRUE(WaitFor([&] { return Cleo.Row(4).isEmpty() && Anna.Row(4).isEmpty(); }));

    QTest::keyClick(&Cleo.Window, Qt::Key_Escape);
    EXPECT_FALSE(Cleo.Window.isVisible());
    EXPECT_EQ(Cleo.Net.Lobby.View().Result, TLobbyResult::Cancel);
}

} // namespace
} // namespace kelvo::app

namespace kelvo::app {
namespace {

TEST_F(LobbyWindow, ANameWithAccentsTravelsAsOneByteACharacter) {
    Host();
    Anna.TypeName(QStringLiteral("J"));
    QTest::sendKeyEvent(QTest::Click, Anna.Window.edtPlayerName, Qt::Key_Odiaeresis, QStringLiteral("ö"),
                        Qt::NoModifier);
    QTest::keyClicks(Anna.Window.edtPlayerName, QStringLiteral("rg"));
    EXPECT_EQ(Anna.Net.Lobby.View().NameText, "J\xF6rg");
    Anna.ClickRow(1);
    EXPECT_EQ(Anna.Row(1), QStringLiteral("Jörg"));
}

} // namespace
} // namespace kelvo::app
