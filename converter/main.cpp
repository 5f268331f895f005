/*
 * Chooses between two forms of the converter: "--batch" as first argument runs RunBatch on a
 * folder and exits with its status, anything else opens the window.
 */
#include "batch.h"
#include "main_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <string_view>

int main(int argc, char* argv[]) {
    // Batch mode is decided before any application object exists, so it never needs a display.
    if (argc >= 2 && std::string_view(argv[1]) == "--batch") {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        // Exactly one folder must follow; a missing or extra argument exits with 2, apart from
        // RunBatch's 1.
        if (argc != 3) {
            err << "usage: tv_convert [--batch DIR]" << Qt::endl;
            return 2;
        }
        return tvconvert::RunBatch(QString::fromLocal8Bit(argv[2]), out, err);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tolvaren Map Converter"));
    // Declared before the form, which keeps a reference to it, so it is destroyed after the form.
    tvconvert::TWidgetDialogs dialogs;
    tvconvert::Tfrmtv_Main form(QCoreApplication::applicationDirPath(), dialogs);
    form.show();
    return app.exec();
}
