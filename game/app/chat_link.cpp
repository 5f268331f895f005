/*
 * Finds or launches a chat process on the session bus and carries lines both ways. Connect must
 * succeed first: it looks up the service name, starts the process if the name is absent, waits for
 * it to register, and then subscribes to its send signal. Outgoing requests then go through Call,
 * and incoming signals reach ReceiveSend, which passes them on as onSend. The destructor stops the
 * process only if this object started it.
 */
#include "app/chat_link.h"

#include "parlor_interface.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QTimer>

namespace kelvo::app {

namespace {
constexpr int RegistrationTimeoutMs = 10000;
// Applied up to twice by the destructor, after terminate and after kill, so destruction can block
// for about four seconds.
constexpr int StopTimeoutMs = 2000;

QDBusConnection Bus() {
    return QDBusConnection::sessionBus();
}
} // namespace

// The process id keeps names apart: process 4321 gets the default name followed by ".game4321".
// The letters before the number are needed, because an element of a D-Bus name may not begin with
// a digit.
QString TChatLink::OwnServiceName() {
    return QStringLiteral("%1.game%2")
        .arg(QLatin1String(parlor::DefaultServiceName))
        .arg(QCoreApplication::applicationPid());
}

TChatLink::TChatLink(QString serviceName, QString parlorPath, QObject* parent)
    : QObject(parent), Service(std::move(serviceName)), ParlorPath(std::move(parlorPath)) {}

TChatLink::~TChatLink() {
    // parlor also ends by itself once this program leaves the bus; this is only quicker.
    if (Parlor.state() != QProcess::NotRunning) {
        Parlor.terminate();
        if (!Parlor.waitForFinished(StopTimeoutMs))
            Parlor.kill();
        Parlor.waitForFinished(StopTimeoutMs);
    }
}

bool TChatLink::Connect() {
    QDBusConnection bus = Bus();
    if (!bus.isConnected() || bus.interface() == nullptr)
        return false;
    if (!bus.interface()->isServiceRegistered(Service)) {
        Parlor.setProgram(ParlorPath);
        Parlor.setArguments({QLatin1String(parlor::ServiceOption), Service,
                             QLatin1String(parlor::OwnerOption), bus.baseService()});
        Parlor.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!WaitUntilRegistered())
            return false;
    }
    // Signals are taken from this program's own parlor only: the service name resolves to its owner.
    return bus.connect(Service, QLatin1String(parlor::ObjectPath), QLatin1String(parlor::EventsInterface),
                       QLatin1String(parlor::SendSignal), this, SLOT(ReceiveSend(QString, QString)));
}

// Runs a local event loop that ends on registration, process exit, process error or timeout, so
// other events of this program are still handled meanwhile.
bool TChatLink::WaitUntilRegistered() {
    QDBusServiceWatcher watcher(Service, Bus(), QDBusServiceWatcher::WatchForRegistration);
    QEventLoop loop;
    bool registered = false;
    connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, [&] {
        registered = true;
        loop.quit();
    });
    connect(&Parlor, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&Parlor, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(RegistrationTimeoutMs, &loop, &QEventLoop::quit);
    Parlor.start();
    // It may have registered before the watcher saw it.
    if (!Bus().interface()->isServiceRegistered(Service))
        loop.exec();
    // When the loop was skipped the flag is still false, so the bus is asked again.
    return registered || Bus().interface()->isServiceRegistered(Service);
}

// The variants' types fix the D-Bus signature: addLine sends three strings and an int, "sssi".
void TChatLink::Call(const char* method, const QList<QVariant>& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, QLatin1String(parlor::ObjectPath),
                                       QLatin1String(parlor::MemoInterface), QLatin1String(method));
    call.setArguments(arguments);
    Bus().asyncCall(call);
}

void TChatLink::setAutoPopUp(bool checked) {
    Call("setAutoPopUp", {checked});
}

void TChatLink::addDefaultMessage(int index, const QString& text) {
    Call("addDefaultMessage", {index, text});
}

void TChatLink::addLine(const QString& text, const QString& sender, const QString& receiver, int colour) {
    Call("addLine", {text, sender, receiver, colour});
}

void TChatLink::Show(bool visible) {
    Call("Show", {visible});
}

void TChatLink::ReceiveSend(const QString& receiver, const QString& text) {
    emit onSend(receiver, text);
}

} // namespace kelvo::app
