#pragma once
// This program's own address: looked up from the host name, or pinned by the user so that several
// programs on one machine (127.0.0.1, 127.0.0.2, ...) each have their own.

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelvo::net {

inline constexpr char FallbackAddress[] = "127.0.0.1";
// Where the settings keep a pinned address.
inline constexpr char AddressSettingsSection[] = "options";
inline constexpr char AddressSettingsKey[] = "Address";

// The first IPv4 address of the list in dotted form; FallbackAddress when there is none.
QString FirstIpv4Address(const QList<QHostAddress>& addresses);
// The first IPv4 address of this computer's host name; FallbackAddress when the look-up fails.
QString FindLocalAddress();

// Dotted decimal, four parts 0..255, nothing else; a null address otherwise.
QHostAddress ParseIpv4(const QString& text);

struct TPinnedAddress {
    QHostAddress Address; // null: not pinned
    QString Error;        // set when the given value is not an IPv4 address
};

// An address given on the command line wins over the settings value; an empty settings value pins
// nothing. A value that is not an IPv4 address pins nothing and says why.
TPinnedAddress PinnedAddress(const std::optional<QString>& commandLineValue, const QString& settingsValue);

} // namespace kelvo::net
