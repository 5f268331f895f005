/*
 * Creates the Qt application object that RunParlor needs, then returns RunParlor's exit code.
 */
#include "parlor_program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Tolvaren Chat"));
    return parlor::RunParlor(QCoreApplication::arguments());
}
