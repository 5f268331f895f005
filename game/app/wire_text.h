#pragma once
// Texts on the wire and in map files are single-byte strings: Latin-1 here, converted at the Qt edge.

#include <QString>

#include <string>

namespace kelvo::app {

// A character Latin-1 cannot hold becomes "?".
inline std::string ToWire(const QString& text) {
    return text.toLatin1().toStdString();
}

inline QString FromWire(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace kelvo::app
