// Tolvaren, the game program.

#include "app/command_line.h"
#include "app/game_program.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tolvaren"));
    // The main menu hides while a game runs; closing it is what ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    std::vector<std::string> words;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        words.push_back(argument.toStdString());
    const kelvo::app::TCommandLine commandLine = kelvo::app::ParseCommandLine(words);

    kelvo::app::TProgramPaths paths;
    paths.ProgramPath = QCoreApplication::applicationFilePath();
    paths.SettingsPath = QString::fromStdString(commandLine.SettingsPath);
    kelvo::app::TGameProgram program(paths, commandLine);
    QObject::connect(&program, &kelvo::app::TGameProgram::Finished, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!program.Start())
        return 1;
    return QApplication::exec();
}
