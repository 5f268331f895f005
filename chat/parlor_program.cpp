#include "parlor_program.h"

#include "chat_window.h"
#include "memo_object.h"
#include "parlor_interface.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QTextStream>

#include <memory>
#include <stdexcept>

namespace parlor {

namespace {

const QString Usage = QStringLiteral("usage: parlor [--service NAME] [--owner BUSNAME]");

QString OptionName(const char* option) {
    return QString::fromLatin1(option).mid(2);
}

// Takes `name` on the bus for good; the reason when that cannot be, or an empty string.
QString TakeName(QDBusConnection& bus, const QString& name) {
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        return reply.error().message();
    }
    return reply.value() == QDBusConnectionInterface::ServiceRegistered
               ? QString()
               : QStringLiteral("another program holds it");
}

} // namespace

TOptions ParseOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption service(OptionName(ServiceOption), QString(), QStringLiteral("NAME"),
                                     QString::fromLatin1(DefaultServiceName));
    const QCommandLineOption owner(OptionName(OwnerOption), QString(), QStringLiteral("BUSNAME"));
    parser.addOption(service);
    parser.addOption(owner);
    if (!parser.parse(arguments)) {
        throw std::invalid_argument(parser.errorText().toStdString());
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw std::invalid_argument(QStringLiteral("Unexpected argument '%1'.")
                                        .arg(parser.positionalArguments().first())
                                        .toStdString());
    }
    return {parser.value(service), parser.value(owner)};
}

int RunParlor(const QStringList& arguments) {
    QTextStream err(stderr);
    TOptions options;
    try {
        options = ParseOptions(arguments);
    } catch (const std::invalid_argument& wrong) {
        err << "parlor: " << wrong.what() << Qt::endl << Usage << Qt::endl;
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        err << "parlor: no session bus: " << bus.lastError().message() << Qt::endl;
        return 1;
    }
    const bool owned = !options.Owner.isEmpty();
    // The watch starts before the look-up, so that an owner leaving in between is still seen.
    std::unique_ptr<QDBusServiceWatcher> ownerWatch;
    if (owned) {
        ownerWatch = std::make_unique<QDBusServiceWatcher>(options.Owner, bus,
                                                           QDBusServiceWatcher::WatchForUnregistration);
        // Not quit(): that first asks the window to close, which it declines while a game holds it.
        QObject::connect(ownerWatch.get(), &QDBusServiceWatcher::serviceUnregistered, qApp,
                         [] { QCoreApplication::exit(0); });
        if (!bus.interface()->isServiceRegistered(options.Owner).value()) {
            err << "parlor: the owner " << options.Owner << " is not on the bus; nothing to do" << Qt::endl;
            return 0;
        }
    }

    TfrmChat window;
    window.SetKeptOpen(owned);
    Tchatmemo memo(window);
    memo.SetSinkConnected(owned);
    if (!memo.Publish(bus)) {
        err << "parlor: cannot export " << ObjectPath << ": " << bus.lastError().message() << Qt::endl;
        return 1;
    }
    if (const QString reason = TakeName(bus, options.Service); !reason.isEmpty()) {
        err << "parlor: cannot take the name " << options.Service << " on the session bus: " << reason
            << Qt::endl;
        return 1;
    }
    // The chat is there from the start: a game's lobby chats too, and a parlor started by hand
    // must show something that can be closed.
    window.show();
    return QApplication::exec();
}

} // namespace parlor
