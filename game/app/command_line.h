#pragma once
// The game program's command line: the switches "virgin" and "log", matched as the program always
// has, our own options that keep several programs on one machine apart, and the options of the
// windowless computer player.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::app {

inline constexpr char SettingsOption[] = "--settings";
inline constexpr char AddressOption[] = "--address";
inline constexpr char BotOption[] = "--bot";
inline constexpr char JoinOption[] = "--join";
inline constexpr char HostOption[] = "--host";
inline constexpr char NameOption[] = "--name";
inline constexpr char PlayersOption[] = "--players";
inline constexpr char BotsOption[] = "--bots";
inline constexpr char SeedOption[] = "--seed";
inline constexpr char PaceOption[] = "--pace";
inline constexpr char SaveOption[] = "--save";
inline constexpr char ResumeOption[] = "--resume";
inline constexpr char ReplayOption[] = "--replay";
inline constexpr char CheckOption[] = "--check";
inline constexpr char WaitLimitOption[] = "--wait-limit";

inline constexpr char CommandLineUsage[] =
    "usage: Tolvaren [virgin] [log] [--settings FILE] [--address A.B.C.D]\n"
    "       Tolvaren --bot --join HOST[:PORT] [--name NAME] [--pace MS] [--address A.B.C.D]\n"
    "       Tolvaren --bot --host MAP --players N [--bots K] [--seed S] [--name NAME] [--pace MS]\n"
    "                [--save FILE] [--wait-limit SECONDS] [--address A.B.C.D]\n"
    "       Tolvaren --bot --resume FILE [--seed S] [--name NAME] [--pace MS] [--save FILE]\n"
    "                [--wait-limit SECONDS] [--address A.B.C.D]\n"
    "       Tolvaren --replay FILE [--check]";
inline constexpr char DefaultComputerName[] = "Computer";

// A computer player without a window: it joins the game at JoinAddress, or hosts one on HostMap
// with Bots more computer players of its own and starts it once Players seats are taken, or hosts
// the game saved in ResumeFile again.
struct TComputerOptions {
    std::string JoinAddress;
    std::string HostMap;
    std::string ResumeFile;
    std::string Name = DefaultComputerName;
    int Players = 0;
    int Bots = 0;
    std::optional<std::uint64_t> Seed; // none: from the clock
    int PaceMs = 0;                    // how long each computer player waits before each command
    std::string SaveFile;              // the host writes the game here as every turn begins
    // How long the host lets a seat keep everyone waiting before it acts for it; 0 is no limit. On
    // by default: nobody watches a windowless host, so a silent program would hold it for ever, and
    // a minute and a half leaves a person time for a discard or a knight.
    int WaitLimitSeconds = 90;
    bool operator==(const TComputerOptions&) const = default;
};

struct TCommandLine {
    bool TestMode = false;                    // "virgin"
    bool LogEnabled = false;                  // "log"
    std::string SettingsPath;                 // empty: the program's path with ".ini"
    std::optional<std::string> Address;       // "--address A.B.C.D", empty when given without a value
    std::optional<TComputerOptions> Computer; // "--bot"
    std::string ReplayFile;                   // "--replay FILE": the record to step through on the board
    bool ReplayCheck = false;                 // "--check": the record is checked without a window
    std::string Error;                        // why the options cannot be used; empty when they can
};

// `arguments` without the program's own path. A switch matches an argument that, lower-cased,
// equals the switch word or begins with it. The values of our own options are not switches.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The program's path with its extension replaced: "/opt/tv/Tolvaren" + ".ini" -> "/opt/tv/Tolvaren.ini".
std::string ProgramFileWithExtension(const std::string& programPath, const std::string& extension);

} // namespace kelvo::app
