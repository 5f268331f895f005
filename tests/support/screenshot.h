#pragma once
// Pictures of windows as a player sees them, saved under the build folder for people to look at.

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace kelvo::test {

// Returns the file written, empty when it could not be.
inline QString SaveScreenshot(QWidget& window, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return window.grab().save(file) ? file : QString();
}

} // namespace kelvo::test
