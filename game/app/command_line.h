#pragma once
// The game program's command line: the switches "virgin" and "log", matched as the program always
// has, and our own options that keep several programs on one machine apart.

#include <optional>
#include <string>
#include <vector>

namespace kelvo::app {

inline constexpr char SettingsOption[] = "--settings";
inline constexpr char AddressOption[] = "--address";

struct TCommandLine {
    bool TestMode = false;              // "virgin"
    bool LogEnabled = false;            // "log"
    std::string SettingsPath;           // empty: the program's path with ".ini"
    std::optional<std::string> Address; // "--address A.B.C.D", empty when given without a value
};

// `arguments` without the program's own path. A switch matches an argument that, lower-cased,
// equals the switch word or begins with it. The values of our own options are not switches.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The program's path with its extension replaced: "/opt/tv/Tolvaren" + ".ini" -> "/opt/tv/Tolvaren.ini".
std::string ProgramFileWithExtension(const std::string& programPath, const std::string& extension);

} // namespace kelvo::app
