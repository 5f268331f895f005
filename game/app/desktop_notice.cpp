/*
 * Looks for the notification service on the session bus and, if it is there, sends it one Notify
 * call.
 */
#include "app/desktop_notice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace kelvo::app {

void NotifyDesktop(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QLatin1String service(NotificationService);
    // interface() may be null without a working connection, so it is tested before use.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service).value())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/Notifications"),
                                                       service, QStringLiteral("Notify"));
    // app name, id to replace, icon, summary, body, actions, hints, timeout (-1: the service's own)
    call << QStringLiteral("Tolvaren") << 0u << QString() << summary << body << QStringList() << QVariantMap()
         << -1;
    // The pending reply is dropped, so a failed call goes unnoticed.
    bus.asyncCall(call);
}

} // namespace kelvo::app
