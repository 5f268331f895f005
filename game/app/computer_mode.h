#pragma once
// Tolvaren as a computer player without a window: it joins a game, or hosts one with computer
// players of its own, plays it to the end and writes the log and the chat to standard output. With
// the "log" switch it records its game in Tolvaren.rec in the working folder. Also the check of a
// game's record, without a window.

#include "app/command_line.h"

#include <QString>

namespace kelvo::app {

// Runs the event loop of the application object that exists until the game is over (0), the
// connection is lost (1) or the options cannot be used (2). `programFolder` holds the maps.
int RunComputerMode(const TCommandLine& commandLine, const QString& programFolder);

// Checks the record named on the command line and prints what it found: 0 when every digest in it
// matches, 1 at the first entry that does not (or cannot be read).
int RunRecordCheck(const TCommandLine& commandLine);

} // namespace kelvo::app
