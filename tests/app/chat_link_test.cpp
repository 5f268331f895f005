// The link to a real parlor process: started from its path under a name of this program's own,
// called without waiting, and gone with the link.

#include "app/chat_link.h"
#include "support/qt_app.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kelvo::app {
namespace {

QString TestService(const char* what) {
    return QStringLiteral("org.tolvaren.parlor.link%1.%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QLatin1String(what));
}

bool Registered(const QString& service) {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(service);
}

TEST(ChatLinkTest, StartsItsOwnParlorAndStopsItWhenGone) {
    test::QtApp();
    const QString service = TestService("own");
    {
        TChatLink link(service, QStringLiteral(TV_PARLOR_PATH));
        ASSERT_TRUE(link.Connect());
        EXPECT_TRUE(Registered(service));
        // Answers, errors included, never hold the window up.
        link.setAutoPopUp(true);
        link.addDefaultMessage(13, QStringLiteral("refused by parlor"));
        link.addLine(QStringLiteral("hello"), QStringLiteral("Anna: "), QString(), 0x0000ff);
        link.Show(false);
        QTest::qWait(100);
        EXPECT_TRUE(Registered(service)) << "an error reply leaves parlor running";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Registered(service); }, 5000));
}

TEST(ChatLinkTest, AParlorThatCannotStartIsReported) {
    test::QtApp();
    QTemporaryDir folder;
    TChatLink link(TestService("missing"), folder.filePath(QStringLiteral("parlor")));
    EXPECT_FALSE(link.Connect());
}

} // namespace
} // namespace kelvo::app
