#pragma once
// A note on the desktop through the freedesktop notification service on the session bus; nothing
// when no such service runs.

#include <QString>

namespace kelvo::app {

inline constexpr char NotificationService[] = "org.freedesktop.Notifications";

// Sent without waiting for the service's answer.
void NotifyDesktop(const QString& summary, const QString& body);

} // namespace kelvo::app
