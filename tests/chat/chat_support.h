#pragma once
// What the chat tests share: a session bus of their own. The application object is made once for
// the whole program, before the first test (chat_support.cpp).

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace parlor::testing {

// A dbus-daemon for one test, so that names taken and left are seen by nobody else.
class TPrivateBus {
public:
    TPrivateBus() {
        Daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--print-address=1"), QStringLiteral("--nofork")});
        while (!Daemon.canReadLine()) {
            if (!Daemon.waitForReadyRead(30000)) {
                throw std::runtime_error("dbus-daemon did not start");
            }
        }
        BusAddress = QString::fromUtf8(Daemon.readLine()).trimmed();
    }
    ~TPrivateBus() {
        for (const QString& name : Names) {
            QDBusConnection::disconnectFromBus(name);
        }
        Daemon.terminate();
        Daemon.waitForFinished();
    }
    TPrivateBus(const TPrivateBus&) = delete;
    TPrivateBus& operator=(const TPrivateBus&) = delete;

    const QString& Address() const { return BusAddress; }

    // A connection of this process under `name`, closed at the latest with the bus.
    QDBusConnection Connect(const QString& name) {
        QDBusConnection connection = QDBusConnection::connectToBus(BusAddress, name);
        if (!connection.isConnected()) {
            throw std::runtime_error("cannot connect to the private bus");
        }
        Names.append(name);
        return connection;
    }
    // The bus sees the connection's unique name leave, once no QDBusConnection object refers to it.
    void Disconnect(const QString& name) {
        QDBusConnection::disconnectFromBus(name);
        Names.removeAll(name);
    }

private:
    QProcess Daemon;
    QString BusAddress;
    QStringList Names;
};

} // namespace parlor::testing
