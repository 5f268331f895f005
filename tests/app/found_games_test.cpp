// The join side of the lobby lists the games on the network: two programs on 127.0.0.1 and
// 127.0.0.2, the second finds the first's game without typing its address and joins it with a
// double click. Every query stays on loopback, where both programs are pinned.

#include "app/found_games_list.h"
#include "model/map_file.h"
#include "support/player_program.h"
#include "support/qt_app.h"
#include "support/recording_ui.h"
#include "support/screenshot.h"
#include "support/sea_map.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace kelvo::app {
namespace {

class FoundGames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        MapPath = Folder.filePath(QStringLiteral("harbour.map")).toStdString();
        ASSERT_TRUE(test::SaveSeaMap(MapPath, "Harbour town", [](TGameRules& rules) {
            rules.VeldraneRules = true;
            rules.MinPlayers = 1; // the host may start alone, so that a started game is found
        }));
        Port = FreePort();
        Anna.WriteHostSettings(Port, "Anna", MapPath);
        Bert.WriteSettings("[options]\nport=" + std::to_string(Port) + "\n[LastUsed]\nPlayerName=Bert\n");
    }

    QTreeWidget* List(TGameProgram& program) {
        return program.LobbyWindow()->findChild<QTreeWidget*>(QStringLiteral("lstFoundGames"));
    }
    // As a mouse does it: the first click of a double click arrives as a click.
    static void DoubleClick(QTreeWidget* list, QTreeWidgetItem* item) {
        const QPoint centre = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }
    static QStringList Row(const QTreeWidgetItem* item) {
        QStringList cells;
        for (int column = 0; column < item->columnCount(); ++column)
            cells << item->text(column);
        return cells;
    }

    const bool AppReady = (test::QtApp(), true);
    QTemporaryDir Folder;
    std::string MapPath;
    quint16 Port = 0;
    TPlayerProgram Anna{Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1")};
    TPlayerProgram Bert{Folder, QStringLiteral("bert"), QStringLiteral("127.0.0.2")};
};

TEST_F(FoundGames, AJoiningPlayerSeesTheGameOnTheNetworkAndJoinsItWithADoubleClick) {
    TGameProgram& host = Anna.Start();
    TGameProgram& client = Bert.Start();
    host.Host();
    Anna.ClickRow(1);

    // Nothing typed: the player looks at the list.
    QElapsedTimer looking;
    looking.start();
    client.JoinAt(QString());
    QTreeWidget* list = List(client);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return list->topLevelItemCount() == 1; }));
    EXPECT_LT(looking.elapsed(), 2000);
    EXPECT_EQ(Row(list->topLevelItem(0)),
              (QStringList{"Anna", "127.0.0.1", "Harbour town", "1 of 4", "Veldrane", "waiting"}));

    // Datagrams of nobody's making at the game port change nothing on either side; a query after
    // them is still answered, so they have been read.
    QUdpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    const QHostAddress hostAddress(QStringLiteral("127.0.0.1"));
    stranger.writeDatagram(QByteArray("Tolvaren\x01\x01 not a query"), hostAddress, Port);
    stranger.writeDatagram(QByteArray(3000, '\0'), hostAddress, Port);
    const TDiscoveryRecord query = EncodeDiscoveryQuery();
    stranger.writeDatagram(reinterpret_cast<const char*>(query.data()), static_cast<qint64>(query.size()),
                           hostAddress, Port);
    ASSERT_TRUE(WaitFor([&] { return stranger.hasPendingDatagrams(); }));
    EXPECT_EQ(stranger.pendingDatagramSize(), static_cast<qint64>(DiscoveryRecordSize));
    EXPECT_EQ(host.LobbyWindow()->lstPlayers->item(1)->text(), "Anna");
    EXPECT_EQ(list->topLevelItemCount(), 1);
    test::SaveScreenshot(*client.LobbyWindow(), QStringLiteral("lobby_found_games"));

    DoubleClick(list, list->topLevelItem(0));
    ASSERT_TRUE(WaitFor([&] { return client.LobbyWindow()->lbStatus->text() == "pick a color"; }));
    EXPECT_FALSE(list->isEnabled()) << "found, the host is not left for another";
    EXPECT_EQ(client.LobbyWindow()->edtPlayerName->text(), "Bert");
    EXPECT_EQ(TSettingsFile(Bert.SettingsPath()).ReadString("LastUsed", "IPadres", ""),
              QStringLiteral("127.0.0.1:%1").arg(Port).toStdString());
    EXPECT_EQ(host.LobbyWindow()->lbStatus->text(), "waiting for other players to join");

    Bert.ClickRow(3);
    ASSERT_TRUE(
        WaitFor([&] { return host.LobbyWindow()->lstPlayers->item(3)->text() == "[127.0.0.2] Bert"; }));
}

TEST_F(FoundGames, AStartedGameIsListedButCannotBeJoined) {
    TGameProgram& host = Anna.Start();
    TGameProgram& client = Bert.Start();
    host.Host();
    Anna.ClickRow(1);
    QTest::mouseClick(host.LobbyWindow()->btContinue, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return host.BoardWindow() != nullptr; }));

    client.JoinAt(QString());
    QTreeWidget* list = List(client);
    ASSERT_TRUE(WaitFor([&] { return list->topLevelItemCount() == 1; }));
    QTreeWidgetItem* game = list->topLevelItem(0);
    EXPECT_EQ(game->text(5), "started");
    EXPECT_FALSE(game->flags().testFlag(Qt::ItemIsEnabled));
    test::SaveScreenshot(*client.LobbyWindow(), QStringLiteral("lobby_found_started_game"));
    DoubleClick(list, game);
    EXPECT_EQ(client.LobbyWindow()->lbStatus->text(), "Searching host...");
    EXPECT_EQ(TSettingsFile(Bert.SettingsPath()).ReadString("LastUsed", "IPadres", ""), "");
}

} // namespace
} // namespace kelvo::app
