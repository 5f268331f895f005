// The game table as players reach it: whole in a window smaller than its least size, the turn
// announced on the desktop while the window is in the background, the help on F1, and the typed
// test dice saying what they expect.

#include "app/board_canvas.h"
#include "app/board_window.h"
#include "app/desktop_notice.h"
#include "app/help.h"
#include "app/play_card_dialog.h"
#include "support/board_fixture.h"
#include "support/board_window_fixture.h"
#include "support/qt_app.h"
#include "support/recording_sounds.h"
#include "support/screenshot.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace kelvo::app {
namespace {

// A notification service of the freedesktop kind, on a bus connection of its own: the test stands
// in for the desktop, not for the program.
class TNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The named connection is separate from the shared session bus connection, so the program's
    // note travels over the bus to a service that owns its own address, although both ends live in
    // this process.
    explicit TNotificationService(const QString& connectionName)
        : Name(connectionName),
          Bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)) {
        // The object is exported before the service name is claimed, so a caller that sees the
        // name also finds Notify behind it. ExportAllSlots publishes the public slots under the
        // interface named in Q_CLASSINFO.
        Bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                           QDBusConnection::ExportAllSlots);
        // Registration fails when another process already owns the name, for example a real
        // desktop on the same bus; the test then stops at its assertion on this flag.
        Registered = Bus.registerService(QLatin1String(NotificationService));
    }
    ~TNotificationService() override {
        Bus.unregisterService(QLatin1String(NotificationService));
        QDBusConnection::disconnectFromBus(Name);
    }
    QStringList Bodies;
    bool Registered = false;

public slots:
    // The parameter types make up the D-Bus signature that callers are matched against, so they
    // must stay as they are even though only the body is used.
    uint Notify(const QString&, uint, const QString&, const QString&, const QString& body, const QStringList&,
                const QVariantMap&, int) {
        Bodies << body;
        // The count serves as the note's id: the first note gets 1, so the reply is never 0.
        return static_cast<uint>(Bodies.size());
    }

private:
    QString Name;
    QDBusConnection Bus;
};

class BoardReachTest : public test::TBoardWindowFixture {
protected:
    TfrmBoard& Open() { return TBoardWindowFixture::Open(true); }
    // The turn of the local player begins.
    void LocalTurn() {
        // ShowTurn receives only a turn number and a name, so the game must already say whose turn
        // it is.
        F.Game.ActivePlayer = F.Game.LocalPlayer;
        Board->ShowTurn(3, QStringLiteral("Anna"));
    }
};

// A window manager may ignore the least size; the table then keeps it and the window scrolls.
TEST_F(BoardReachTest, InASmallWindowTheBoardIsWholeAndEveryButtonWithinReach) {
    for (const QSize size : {QSize(600, 450), QSize(400, 300)}) {
        SCOPED_TRACE(size.width());
        Open();
        // Without lifting the minimum, resize() would be held at 800 by 600 and the small sizes
        // would never be tried.
        Board->setMinimumSize(0, 0);
        Board->resize(size);
        Board->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Board.get()));
        // One round of the event loop lets pending layout work finish before positions and sizes
        // are measured.
        QTest::qWait(0);
        EXPECT_EQ(Board->size(), size);
        const TBoardCanvas& canvas = *Board->PaintBox1;
        EXPECT_GE(canvas.width(), BoardArea.width() * 3 / 4);
        EXPECT_GE(canvas.Scale(), 0.6) << "the board is drawn whole, scaled down at most this far";
        for (QWidget* button :
             {static_cast<QWidget*>(Board->btThrowDice), static_cast<QWidget*>(Board->btEndTurn),
              static_cast<QWidget*>(Board->btChat)}) {
            // After scrolling, visibleRegion() leaves out what the scroll area clips, so it equals
            // the button's rectangle only when no edge is cut off.
            Board->scbWindow->ensureWidgetVisible(button);
            QTest::qWait(0);
            EXPECT_EQ(button->visibleRegion().boundingRect(), button->rect())
                << button->objectName().toStdString() << " can be reached whole";
        }
        if (size.width() == 400) {
            test::SaveScreenshot(*Board, QStringLiteral("board_400x300_scrolled_to_the_buttons"));
            Board->scbWindow->horizontalScrollBar()->setValue(0);
            Board->scbWindow->verticalScrollBar()->setValue(0);
            test::SaveScreenshot(*Board, QStringLiteral("board_400x300"));
        }
    }
    Open();
    EXPECT_EQ(Board->minimumSize(), QSize(800, 600)) << "the least size is kept for managers that honour it";
}

TEST_F(BoardReachTest, ATurnThatBeginsInTheBackgroundIsAnnouncedOnTheDesktopUnlessSwitchedOff) {
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the tests run under dbus-run-session)";
    // The window is opened but not shown, which makes it a window in the background for the two
    // turns that follow.
    Open();
    Options.NotifyOnYourTurn = true;
    LocalTurn(); // no service on the bus: nothing happens
    TNotificationService service(QStringLiteral("tolvaren-test-notifications"));
    ASSERT_TRUE(service.Registered);
    LocalTurn();
    // Caller and service share this thread, so the wait has to keep the event loop running for the
    // call to be delivered. Comparing the whole list afterwards also shows that the earlier turn
    // left no late note.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.Bodies.isEmpty(); }, 5000));
    EXPECT_EQ(service.Bodies, QStringList{"It is your turn."});

    // The remainder keeps the seat within 0 to 2 and different from the local one: from seat 2 it
    // gives 0.
    F.Game.ActivePlayer = (F.Game.LocalPlayer + 1) % 3;
    Board->ShowTurn(4, QStringLiteral("Bert"));
    Options.NotifyOnYourTurn = false;
    // Options was changed behind the menu's back; SetMarks brings the tick marks into line with
    // it.
    Board->SetMarks();
    EXPECT_FALSE(Board->mnuNotifyOnYourTurn->isChecked());
    LocalTurn();
    // That nothing arrives can only be seen by giving a note time to come.
    QTest::qWait(200);
    EXPECT_EQ(service.Bodies.size(), 1) << "neither another's turn nor a switched-off note";

    // In front, the player sees the turn on the table itself.
    Options.NotifyOnYourTurn = true;
    Board->show();
    Board->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Board.get()));
    LocalTurn();
    QTest::qWait(200);
    EXPECT_EQ(service.Bodies.size(), 1);
}

class THelpRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    // The URL handler calls this by its name as text, so it must remain a slot called Open.
    void Open(const QUrl& url) { Opened << url; }
};

TEST_F(BoardReachTest, FOneOpensTheHelpInTheBrowserOrInAWindowOfItsOwn) {
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("Tolvaren.html"));
    {
        // The inner scope closes the file, so the page is completely written before anything reads
        // it.
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h1>Tolvaren help</h1><p>How to play.</p></body></html>");
    }
    Open();
    AddHelpKey(Board.get(), page);
    Board->show();
    Board->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Board.get()));

    THelpRecorder browser;
    // While this handler is set, opening a file URL goes to the recorder and counts as a success.
    // It is removed right after the key press so that the next press meets a desktop without a
    // browser.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");
    QTest::keyClick(Board.get(), Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(browser.Opened, QList<QUrl>{QUrl::fromLocalFile(page)});
    EXPECT_EQ(Board->findChild<QTextBrowser*>(), nullptr);

    // No browser takes the page (the offscreen platform has none): the program shows it itself.
    QTest::keyClick(Board.get(), Qt::Key_F1);
    const auto* shown = Board->findChild<QTextBrowser*>(QStringLiteral("brHelp"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->window()->isVisible());
    EXPECT_TRUE(shown->toPlainText().contains("How to play."));

    // The card dialog too.
    TCardRequest request;
    request.Owner = &F.Game.Player(0);
    TfrmPlayCard cards(request, Board.get());
    AddHelpKey(&cards, page);
    cards.show();
    cards.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cards));
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");
    QTest::keyClick(&cards, Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // One page came from the board and one from the dialog; the press in between had no handler
    // and was not recorded.
    EXPECT_EQ(browser.Opened.size(), 2);
}

TEST_F(BoardReachTest, TheTypedDiceSayWhatTheyExpect) {
    Open();
    EXPECT_EQ(Board->edtDice->toolTip(), "Type two dice: two numbers 1 to 6.");
    // The rules are set before the table is opened again, because the hint is checked on a freshly
    // opened window.
    F.Game.GameRules.VeldraneRules = true;
    Open();
    EXPECT_EQ(Board->edtDice->toolTip(), "Type three dice: two numbers 1 to 6 and B, S, T, P or 1 to 6.");
}

} // namespace
} // namespace kelvo::app

#include "board_window_reach_test.moc"
