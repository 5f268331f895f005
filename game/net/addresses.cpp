/*
 * Settles which IPv4 address the program uses. A look-up takes the first IPv4 entry of the host
 * name, while a pinned value must pass the strict dotted check and otherwise comes back as an
 * error text.
 */
#include "net/addresses.h"

#include <QHostInfo>
#include <QRegularExpression>

namespace kelvo::net {

QString FirstIpv4Address(const QList<QHostAddress>& addresses) {
    for (const QHostAddress& address : addresses)
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    return QString::fromLatin1(FallbackAddress);
}

// The look-up is synchronous: the caller waits until the name is resolved or fails.
QString FindLocalAddress() {
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    return info.error() == QHostInfo::NoError ? FirstIpv4Address(info.addresses())
                                              : QString::fromLatin1(FallbackAddress);
}

QHostAddress ParseIpv4(const QString& text) {
    // QHostAddress alone also takes shorthand such as "127.1" and IPv6.
    static const QRegularExpression dotted(
        QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch match = dotted.match(text);
    if (!match.hasMatch())
        return {};
    // The pattern lets three digits through, so a part such as 256 matches and is turned down only
    // here.
    for (int part = 1; part <= 4; ++part)
        if (match.captured(part).toInt() > 255)
            return {};
    return QHostAddress(text);
}

TPinnedAddress PinnedAddress(const std::optional<QString>& commandLineValue, const QString& settingsValue) {
    const QString value = commandLineValue.value_or(settingsValue.trimmed());
    // Only an empty settings value means "not pinned". An empty command-line value goes on to
    // ParseIpv4 and yields the error, and spaces round it are not trimmed either.
    if (!commandLineValue && value.isEmpty())
        return {};
    const QHostAddress address = ParseIpv4(value);
    if (address.isNull())
        return {{}, QStringLiteral("Not an IPv4 address: \"%1\"").arg(value)};
    return {address, {}};
}

} // namespace kelvo::net
