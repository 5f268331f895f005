// Tolvaren, the game program.

#include "app/command_line.h"
#include "app/computer_mode.h"
#include "app/game_program.h"
#include "app/program_paths.h"

#include <QApplication>

#include <iostream>

namespace {

// Qt hands the arguments over as QStrings while ParseCommandLine takes std::string; toStdString
// encodes them as UTF-8.
std::vector<std::string> Words(const QStringList& arguments) {
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    return words;
}

} // namespace

int main(int argc, char* argv[]) {
    // A computer player needs no display: it is told apart before any window system is opened.
    const kelvo::app::TCommandLine given =
        kelvo::app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // A command line that cannot be used ends with exit code 2, which a calling script can tell
    // from the 1 of a failed start below.
    if (!given.Error.empty()) {
        std::cerr << "Tolvaren: " << given.Error << '\n' << kelvo::app::CommandLineUsage << '\n';
        return 2;
    }
    // The record check is tested before the computer player, so it wins when both are set.
    if (given.ReplayCheck) {
        QCoreApplication application(argc, argv);
        return kelvo::app::RunRecordCheck(given);
    }
    if (given.Computer) {
        // applicationDirPath needs a living application object, so this one must exist before the
        // data folder is worked out.
        QCoreApplication application(argc, argv);
        return kelvo::app::RunComputerMode(given,
                                           kelvo::app::DataFolderOf(QCoreApplication::applicationDirPath()));
    }

    QApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tolvaren"));
    // The main menu hides while a game runs; closing it is what ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // QApplication's constructor takes out the options Qt itself knows, such as -style, so the
    // window program parses again what is left.
    const kelvo::app::TCommandLine commandLine =
        kelvo::app::ParseCommandLine(Words(QCoreApplication::arguments().mid(1)));

    kelvo::app::TProgramPaths paths;
    paths.ProgramPath = QCoreApplication::applicationFilePath();
    paths.SettingsPath = QString::fromStdString(commandLine.SettingsPath);
    kelvo::app::TGameProgram program(paths, commandLine);
    // Queued, because quit has no effect before exec runs: a Finished sent during Start waits
    // until the event loop can act on it.
    QObject::connect(&program, &kelvo::app::TGameProgram::Finished, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!program.Start())
        return 1;
    if (!commandLine.ReplayFile.empty())
        program.OpenReplay(QString::fromStdString(commandLine.ReplayFile));
    return QApplication::exec();
}
