#pragma once
// Pictures of windows as a player sees them, saved under the build folder for people to look at.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace kelvo::test {

// Returns the file written, empty when it could not be.
inline QString SavePicture(const QImage& picture, const QString& name) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return picture.save(file) ? file : QString();
}

inline QString SaveScreenshot(QWidget& window, const QString& name) {
    return SavePicture(window.grab().toImage(), name);
}

} // namespace kelvo::test
