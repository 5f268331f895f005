#pragma once
// parlor's run: its command line, its place on the session bus, and its end with the game.

#include <QString>
#include <QStringList>

namespace parlor {

struct TOptions {
    QString Service;
    // The game program's bus name; empty when parlor was started by hand.
    QString Owner;
};

// Reads parlor's command line, the program's name first. Throws std::invalid_argument with the
// reason when it is not `parlor [--service NAME] [--owner BUSNAME]`.
TOptions ParseOptions(const QStringList& arguments);

// Runs parlor in the application object already made: until the owner leaves the bus, or, started
// by hand, until the window is closed. Returns the program's exit code; why it failed goes to stderr.
int RunParlor(const QStringList& arguments);

} // namespace parlor
