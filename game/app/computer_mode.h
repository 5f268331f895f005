#pragma once
// Tolvaren as a computer player without a window: it joins a game, or hosts one with computer
// players of its own, plays it to the end and writes the log and the chat to standard output.

#include "app/command_line.h"

#include <QString>

namespace kelvo::app {

// Runs the event loop of the application object that exists until the game is over (0), the
// connection is lost (1) or the options cannot be used (2). `programFolder` holds the maps.
int RunComputerMode(const TCommandLine& commandLine, const QString& programFolder);

} // namespace kelvo::app
