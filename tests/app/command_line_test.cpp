// The game program's command line: the old switches matched by their beginning, our options and
// their values kept apart from them.

#include "app/command_line.h"

#include <gtest/gtest.h>

namespace kelvo::app {
namespace {

TEST(CommandLineTest, SwitchesAndOptions) {
    const struct {
        std::vector<std::string> Arguments;
        bool TestMode;
        bool LogEnabled;
        std::string SettingsPath;
        std::optional<std::string> Address;
    } cases[] = {
        {{}, false, false, "", {}},
        {{"virgin"}, true, false, "", {}},
        {{"VIRGINx"}, true, false, "", {}},
        {{"LOG"}, false, true, "", {}},
        {{"logfile", "Virgin"}, true, true, "", {}},
        {{"xlog", "vir", "-log", "/log"}, false, false, "", {}},
        {{"--settings", "logs.ini"}, false, false, "logs.ini", {}},
        {{"--address", "127.0.0.2", "log"}, false, true, "", "127.0.0.2"},
        {{"--name", "virginia", "--seed", "logan"}, false, false, "", {}},
        {{"--join", "log", "--host", "log", "--players", "log", "--bots", "log"}, false, false, "", {}},
        {{"--bot", "log"}, false, true, "", {}},
        {{"--log", "--virgin"}, false, false, "", {}},
        {{"--settings"}, false, false, "", {}},
        {{"log", "--address"}, false, true, "", ""},
        {{"--SETTINGS", "log"}, false, true, "", {}},
        {{"--settings", "a.ini", "--settings", "b.ini"}, false, false, "b.ini", {}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& argument : c.Arguments)
            shown += argument + " ";
        SCOPED_TRACE(shown);
        const TCommandLine line = ParseCommandLine(c.Arguments);
        EXPECT_EQ(line.TestMode, c.TestMode);
        EXPECT_EQ(line.LogEnabled, c.LogEnabled);
        EXPECT_EQ(line.SettingsPath, c.SettingsPath);
        EXPECT_EQ(line.Address, c.Address);
    }
}

TEST(CommandLineTest, ProgramFileWithExtension) {
    const struct {
        std::string Program;
        std::string Extension;
        std::string Expected;
    } cases[] = {
        {"/opt/tv/Tolvaren", ".ini", "/opt/tv/Tolvaren.ini"},
        {"/opt/tv/Tolvaren.bin", ".ini", "/opt/tv/Tolvaren.ini"},
        {"/opt/tv.d/Tolvaren", ".html", "/opt/tv.d/Tolvaren.html"},
        {"Tolvaren", ".ini", "Tolvaren.ini"},
        {"/home/ann/.tolvaren", ".ini", "/home/ann/.tolvaren.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramFileWithExtension(c.Program, c.Extension), c.Expected) << c.Program;
}

} // namespace
} // namespace kelvo::app
