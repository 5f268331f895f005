// Draws the program's icon, our own SVG, at every size a desktop's icon theme looks for:
// FOLDER/<n>x<n>/apps/NAME.png for n in 16 ... 512.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Loads the SVG once and renders it afresh at each size, so small icons are not scaled down from a
// large bitmap. The platform variable must be set before QGuiApplication is constructed, because
// that is when Qt picks its platform plugin. Wrong usage exits with 2, an unreadable icon or a
// failed save with 1.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tv_make_icons ICON.svg FOLDER NAME\n");
        return 2;
    }
    // Drawing needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QSvgRenderer icon(QString::fromLocal8Bit(argv[1]));
    if (!icon.isValid()) {
        std::fprintf(stderr, "tv_make_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        QDir().mkpath(folder);
        QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would show wherever the drawing leaves
        // gaps.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        icon.render(&painter);
        // Finishes painting before the image is saved.
        painter.end();
        const QString file =
            folder + QLatin1Char('/') + QString::fromLocal8Bit(argv[3]) + QStringLiteral(".png");
        if (!picture.save(file)) {
            std::fprintf(stderr, "tv_make_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
