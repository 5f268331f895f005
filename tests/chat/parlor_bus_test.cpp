/*
 * Tests the chat program's D-Bus side at three levels: option parsing as a plain function call,
 * the memo object published from the test's own process, and the built program run as a child
 * process. The bus tests start a private bus, so nothing touches the user's session. In the
 * process tests one fixture connection serves as the owner named to parlor, as the caller of its
 * methods and, by leaving the bus, as the signal for parlor to end. That makes leaving the last
 * step of a test, since no call can follow it.
 */
#include "chat/chat_support.h"
#include "chat_window.h"
#include "memo_object.h"
#include "parlor_interface.h"
#include "parlor_program.h"

#include <QComboBox>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcessEnvironment>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace parlor::testing {
namespace {

const QString Path = QString::fromLatin1(ObjectPath);
const QString Memo = QString::fromLatin1(MemoInterface);
const QString Events = QString::fromLatin1(EventsInterface);
const QString Service = QStringLiteral("org.tolvaren.parlor.test");

TEST(ParlorOptions, ReadServiceAndOwnerAndRefuseTheRest) {
    struct TCase {
        QStringList Arguments;
        QString Service;
        QString Owner;
    };
    // No options gives the default service and no owner. The third case puts the owner first and
    // joins the service to its option with an equals sign, so neither order nor spelling may
    // matter.
    const TCase good[] = {
        {{"parlor"}, DefaultServiceName, ""},
        {{"parlor", "--service", "org.example.chat"}, "org.example.chat", ""},
        {{"parlor", "--owner", ":1.42", "--service=org.example.b"}, "org.example.b", ":1.42"},
    };
    for (const TCase& c : good) {
        const TOptions options = ParseOptions(c.Arguments);
        EXPECT_EQ(options.Service, c.Service) << c.Arguments.join(' ').toStdString();
        EXPECT_EQ(options.Owner, c.Owner) << c.Arguments.join(' ').toStdString();
    }
    // One case for each kind of refusal: an option without its value, an unknown option, and a
    // bare word.
    const QStringList bad[] = {{"parlor", "--service"}, {"parlor", "--colour", "red"}, {"parlor", "extra"}};
    for (const QStringList& arguments : bad) {
        EXPECT_THROW(ParseOptions(arguments), std::invalid_argument) << arguments.join(' ').toStdString();
    }
}

// Collects the lines a client on the bus receives.
class TLineCatcher : public QObject {
    Q_OBJECT

public slots:
    // The parameters must match the signal's two strings, because the SLOT text in the test below
    // is resolved by name and types at run time.
    void Catch(const QString& receiver, const QString& text) { Lines.emplace_back(receiver, text); }

public:
    std::vector<std::pair<QString, QString>> Lines;
};

// The object as parlor publishes it, here in the test's process; the game is a second connection,
// subscribed by parlor's bus name as the game does.
TEST(MemoOnTheBus, AClientSubscribedToTheEventsReceivesTheLinesSent) {
    TPrivateBus bus;
    QDBusConnection server = bus.Connect("memo-server");
    QDBusConnection client = bus.Connect("memo-client");
    // The memo works on this window, so the window is declared first and destroyed last.
    TfrmChat window;
    Tchatmemo memo(window);
    // The object goes up before the name, so whoever sees the name can already reach the object.
    ASSERT_TRUE(memo.Publish(server));
    ASSERT_TRUE(server.registerService(Service));
    memo.SetSinkConnected(true);
    memo.addDefaultMessage(2, "good game");
    TLineCatcher catcher;
    ASSERT_TRUE(client.connect(Service, Path, Events, QString::fromLatin1(SendSignal), &catcher,
                               SLOT(Catch(QString, QString))));
    // A call answered by the bus itself: the subscription has reached it.
    ASSERT_TRUE(client.interface()->isServiceRegistered(server.baseService()).value());

    // F2 picks ready-made message 2, stored above as "good game"; it goes out on the key's
    // release, addressed to "All".
    QTest::keyRelease(window.findChild<QComboBox*>("cbxMessage"), Qt::Key_F2);

    // The wait runs the event loop, without which the slot would not be called. It ends at the
    // first line; 20 seconds is just the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !catcher.Lines.empty(); }, 20000));
    EXPECT_EQ(catcher.Lines, (std::vector<std::pair<QString, QString>>{{"All", "good game"}}));
}

// The built program on a bus of the test's own, held by the test's connection.
class ParlorProcessTest : public ::testing::Test {
protected:
    // Returns without waiting for the program to be up. The caller owns the process, and
    // destroying a QProcess that still runs kills it, so a failed test leaves no parlor behind.
    std::unique_ptr<QProcess> Start(const QStringList& arguments) {
        auto parlor = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the child at the private bus in place of the user's session bus.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", Bus.Address());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        parlor->setProcessEnvironment(environment);
        parlor->start(QStringLiteral(TV_PARLOR_PATH), arguments);
        return parlor;
    }

    // parlor holding `Service` for the test's connection.
    std::unique_ptr<QProcess> StartOwned() {
        std::unique_ptr<QProcess> parlor = Start({"--service", Service, "--owner", Owner->baseService()});
        // Waits for either outcome, so a parlor that dies at once fails the test at once and not
        // after 30 seconds. The checks below then tell the outcomes apart.
        const bool up = QTest::qWaitFor(
            [&] {
                return parlor->state() == QProcess::NotRunning ||
                       Owner->interface()->isServiceRegistered(Service).value();
            },
            30000);
        if (!up || parlor->state() == QProcess::NotRunning) {
            throw std::runtime_error("parlor did not take its name: " +
                                     parlor->readAllStandardError().toStdString());
        }
        return parlor;
    }

    // Blocks until the reply comes. A refusal comes back as an error message, not an exception, so
    // callers check the reply's type. Owner must still be set, which rules out calls after
    // LeaveAndWait.
    QDBusMessage Call(const QString& method, const QList<QVariant>& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Memo, method);
        call.setArguments(arguments);
        return Owner->call(call);
    }

    // Ends parlor by its owner leaving; gives its exit code.
    int LeaveAndWait(QProcess& parlor) {
        // The handle goes first: a QDBusConnection is shared, and the connection stays open while
        // a handle to it is left, so disconnecting by name alone would not make the owner leave.
        Owner.reset();
        Bus.Disconnect("owner");
        // A crash counts as a failure here, so the code returned is one that parlor itself exited
        // with.
        if (!parlor.waitForFinished(30000) || parlor.exitStatus() != QProcess::NormalExit) {
            throw std::runtime_error("parlor did not end with its owner: " +
                                     parlor.readAllStandardError().toStdString());
        }
        return parlor.exitCode();
    }

    // Declared before Owner, whose initializer uses it; members are set up in this order and
    // destroyed in reverse.
    TPrivateBus Bus;
    // The test's connection; dropped when it leaves the bus.
    std::optional<QDBusConnection> Owner = Bus.Connect("owner");
};

TEST_F(ParlorProcessTest, AnswersEveryMethodAndRefusesReadyMadeMessagesWithoutAKey) {
    const std::unique_ptr<QProcess> parlor = StartOwned();
    // Ann is added before she is deleted, and 12 is the highest message index accepted; 0 and 13,
    // just outside the range, are tried further down.
    const std::vector<std::pair<QString, QList<QVariant>>> calls = {
        {"setAutoPopUp", {false}},
        {"addLine", {"hello", "Ann: ", "All", 0x000000FF}},
        {"addPlayer", {"Ann"}},
        {"deletePlayer", {"Ann"}},
        {"addDefaultMessage", {12, "gg"}},
        {"Show", {true}},
        {"Show", {false}},
    };
    for (const auto& [method, arguments] : calls) {
        const QDBusMessage reply = Call(method, arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
        // The methods return nothing, so a good reply is an empty one.
        EXPECT_TRUE(reply.arguments().isEmpty()) << method.toStdString();
    }
    for (const int index : {0, 13}) {
        const QDBusMessage reply = Call("addDefaultMessage", {index, "x"});
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << index;
        EXPECT_EQ(reply.errorName(), ErrorName) << index;
        EXPECT_TRUE(reply.errorMessage().contains(QString::number(index)))
            << reply.errorMessage().toStdString();
    }

    EXPECT_EQ(LeaveAndWait(*parlor), 0);
}

// Each interface's members as "method name(direction type name, ...)" in the order listed.
std::map<QString, QStringList> MembersOf(const QString& introspection) {
    std::map<QString, QStringList> members;
    QXmlStreamReader xml(introspection);
    QString interface;
    QString member;
    QStringList arguments;
    // Attributes are read at start tags, but a member is stored at its end tag, because its
    // arguments are nested elements that come in between. For example, method addPlayer with one
    // arg becomes "method addPlayer(in s AName)". Malformed XML ends the loop with what was
    // gathered so far.
    while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.isStartElement() && xml.name() == u"interface") {
            interface = attributes.value("name").toString();
        } else if (xml.isStartElement() && (xml.name() == u"method" || xml.name() == u"signal")) {
            member = xml.name().toString() + ' ' + attributes.value("name").toString();
            // Without this, a member would also list the arguments of the one before it.
            arguments.clear();
        } else if (xml.isStartElement() && xml.name() == u"arg") {
            arguments.append(
                QStringLiteral("%1 %2 %3")
                    .arg(attributes.value("direction"), attributes.value("type"), attributes.value("name")));
        } else if (xml.isEndElement() && (xml.name() == u"method" || xml.name() == u"signal")) {
            members[interface].append(member + "(" + arguments.join(", ") + ")");
        }
    }
    return members;
}

TEST_F(ParlorProcessTest, ListsBothInterfacesWithTheirExactSignatures) {
    const std::unique_ptr<QProcess> parlor = StartOwned();
    const QDBusMessage reply = Owner->call(
        QDBusMessage::createMethodCall(Service, Path, "org.freedesktop.DBus.Introspectable", "Introspect"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);

    const std::map<QString, QStringList> members = MembersOf(reply.arguments().at(0).toString());

    // A missing interface makes at() throw, which fails the test. In the signatures s is a string,
    // i a 32-bit integer and b a boolean; argument names and the order of members are compared
    // too.
    EXPECT_EQ(members.at(Memo), QStringList({
                                    "method addLine(in s AText, in s ASender, in s AReceiver, in i AColor)",
                                    "method addPlayer(in s AName)",
                                    "method deletePlayer(in s AName)",
                                    "method addDefaultMessage(in i AIndex, in s AText)",
                                    "method Show(in b AVisible)",
                                    "method setAutoPopUp(in b AChecked)",
                                }));
    EXPECT_EQ(members.at(Events), QStringList({"signal onSend(out s AReceiver, out s AText)"}));

    EXPECT_EQ(LeaveAndWait(*parlor), 0);
}

TEST_F(ParlorProcessTest, EndsWhenItsOwnerIsNotOnTheBusAtStart) {
    // A bus does not hand out a unique name twice, so this one is well formed but surely has no
    // holder once its connection is gone. The handle is a temporary that ends with the statement,
    // leaving none to keep the connection open.
    const QString goneName = Bus.Connect("gone").baseService();
    Bus.Disconnect("gone");

    const std::unique_ptr<QProcess> parlor = Start({"--service", Service, "--owner", goneName});

    ASSERT_TRUE(parlor->waitForFinished(30000));
    // An absent owner is a normal end, not a failure: the exit code is 0, though the error output
    // names the owner and the service name is not left taken.
    EXPECT_EQ(parlor->exitCode(), 0);
    EXPECT_TRUE(parlor->readAllStandardError().contains(goneName.toUtf8()));
    EXPECT_FALSE(Owner->interface()->isServiceRegistered(Service).value());
}

TEST_F(ParlorProcessTest, ASecondParlorForTheSameNameSaysWhyAndFails) {
    const std::unique_ptr<QProcess> first = StartOwned();

    // Uses Start, because StartOwned waits for the name to be registered, and the first parlor
    // already holds it.
    const std::unique_ptr<QProcess> second = Start({"--service", Service, "--owner", Owner->baseService()});

    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_NE(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardError().contains(Service.toUtf8()));
    EXPECT_EQ(first->state(), QProcess::Running);
    // Besides ending the first parlor, this shows that it still follows its owner after the failed
    // rival.
    EXPECT_EQ(LeaveAndWait(*first), 0);
}

} // namespace
} // namespace parlor::testing

#include "parlor_bus_test.moc"
