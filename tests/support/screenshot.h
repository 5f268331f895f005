#pragma once
// Pictures of windows as a player sees them, saved under the build folder for people to look at.

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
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

// The whole screen, as a player would see it, when the tests run on an X server (Xvfb); offscreen
// there is no screen to take. With no window manager to place them, `windows` are set side by side
// on top of the others.
inline QString SaveScreen(const QString& name, std::initializer_list<QWidget*> windows = {}) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || screen == nullptr)
        return {};
    int left = 0;
    for (QWidget* window : windows) {
        window->move(left, 0);
        window->raise();
        left += window->frameGeometry().width() + 8;
    }
    QTest::qWait(300);
    return SavePicture(screen->grabWindow(0).toImage(), name);
}

} // namespace kelvo::test
