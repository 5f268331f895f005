// The link to a real parlor process: started from its path under a name of this program's own,
// called without waiting, the calls seen arriving and answered on the session bus, and gone with
// the link.

#include "app/chat_link.h"
#include "parlor_interface.h"
#include "support/qt_app.h"
#include "support/wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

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

// What crossed the session bus between this program and one service: dbus-monitor, the bus's own
// eavesdropper, prints every call to the service and every answer, and this keeps them.
class TBusMonitor {
public:
    struct TCall {
        QString Member;
        QStringList Arguments; // as dbus-monitor prints them: `string "hello"`, `int32 255`
        QString Answer;        // "return", or the name of the error
    };

    explicit TBusMonitor(const QString& service) : Service(service) {
        Monitor.setProgram(QStringLiteral("dbus-monitor"));
        Monitor.setArguments({QStringLiteral("--session"),
                              QStringLiteral("type='method_call',destination='%1'").arg(service),
                              QStringLiteral("type='method_return'"), QStringLiteral("type='error'")});
        Monitor.start();
    }
    ~TBusMonitor() {
        Monitor.kill();
        Monitor.waitForFinished();
    }

    // The bus tells a new monitor that it lost its own name; from then on it sees everything.
    bool Ready() {
        return test::WaitFor([&] { return Read().contains(QStringLiteral("member=NameLost")); });
    }

    // The calls to the service from `caller` (a unique bus name) in the order sent, each with the
    // service's answer as far as it has come.
    std::vector<TCall> CallsFrom(const QString& caller) {
        std::vector<TCall> calls;
        std::map<QString, std::size_t> bySerial;
        TCall* current = nullptr;
        for (const QString& line : Read().split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char(' '))) {
                if (current != nullptr)
                    current->Arguments << line.trimmed();
                continue;
            }
            current = nullptr;
            const std::map<QString, QString> fields = Fields(line);
            const auto field = [&](const char* name) {
                const auto found = fields.find(QLatin1String(name));
                return found == fields.end() ? QString() : found->second;
            };
            if (line.startsWith(QLatin1String("method call ")) && field("sender") == caller &&
                field("destination") == Service) {
                bySerial[field("serial")] = calls.size();
                calls.push_back({field("member"), {}, {}});
                current = &calls.back();
            } else if (field("destination") == caller && bySerial.contains(field("reply_serial"))) {
                calls[bySerial[field("reply_serial")]].Answer =
                    line.startsWith(QLatin1String("error ")) ? field("error_name") : QStringLiteral("return");
            }
        }
        return calls;
    }

private:
    QString Read() {
        Output += QString::fromUtf8(Monitor.readAllStandardOutput());
        return Output;
    }
    // A header line's name=value words; a path, interface or member ends in ";".
    static std::map<QString, QString> Fields(const QString& line) {
        std::map<QString, QString> fields;
        for (QString word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word.endsWith(QLatin1Char(';')))
                word.chop(1);
            if (const qsizetype equals = word.indexOf(QLatin1Char('=')); equals > 0)
                fields[word.left(equals)] = word.mid(equals + 1);
        }
        return fields;
    }

    QString Service;
    QProcess Monitor;
    QString Output;
};

TEST(ChatLinkTest, StartsItsOwnParlorAndStopsItWhenGone) {
    test::QtApp();
    const QString service = TestService("own");
    TBusMonitor bus(service);
    ASSERT_TRUE(bus.Ready());
    const QString game = QDBusConnection::sessionBus().baseService();
    {
        TChatLink link(service, QStringLiteral(TV_PARLOR_PATH));
        ASSERT_TRUE(link.Connect());
        EXPECT_TRUE(Registered(service));
        // Answers, errors included, never hold the window up; parlor refuses a function key it
        // does not have and goes on.
        link.setAutoPopUp(true);
        link.addDefaultMessage(13, QStringLiteral("refused by parlor"));
        link.addLine(QStringLiteral("hello"), QStringLiteral("Anna: "), QString(), 0x0000ff);
        link.Show(false);
        ASSERT_TRUE(test::WaitFor([&] {
            const std::vector<TBusMonitor::TCall> calls = bus.CallsFrom(game);
            return calls.size() == 4 && !calls.back().Answer.isEmpty();
        }));
        const std::vector<TBusMonitor::TCall> calls = bus.CallsFrom(game);
        const QString refused = QLatin1String(parlor::ErrorName);
        const QString done = QStringLiteral("return");
        const std::vector<std::tuple<QString, QStringList, QString>> expected{
            {"setAutoPopUp", {"boolean true"}, done},
            {"addDefaultMessage", {"int32 13", "string \"refused by parlor\""}, refused},
            {"addLine", {"string \"hello\"", "string \"Anna: \"", "string \"\"", "int32 255"}, done},
            {"Show", {"boolean false"}, done},
        };
        ASSERT_EQ(calls.size(), expected.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const auto& [member, arguments, answer] = expected[i];
            EXPECT_EQ(calls[i].Member, member);
            EXPECT_EQ(calls[i].Arguments, arguments) << member.toStdString();
            EXPECT_EQ(calls[i].Answer, answer) << member.toStdString();
        }
        EXPECT_TRUE(Registered(service)) << "an error reply leaves parlor running";
    }
    EXPECT_TRUE(test::WaitFor([&] { return !Registered(service); }));
}

TEST(ChatLinkTest, AParlorThatCannotStartIsReported) {
    test::QtApp();
    QTemporaryDir folder;
    TChatLink link(TestService("missing"), folder.filePath(QStringLiteral("parlor")));
    EXPECT_FALSE(link.Connect());
}

} // namespace
} // namespace kelvo::app
