// The game program's command line: the old switches matched by their beginning, our options and
// their values kept apart from them.

#include "app/command_line.h"

#include <gtest/gtest.h>

namespace kelvo::app {
namespace {

// The command line as typed, for the failure message.
std::string Shown(const std::vector<std::string>& arguments) {
    // Every argument is followed by one blank, so an empty argument shows only as a doubled blank:
    // {"--name", ""} gives "--name" and two blanks. An empty command line gives an empty string.
    std::string shown;
    for (const auto& argument : arguments)
        shown += argument + " ";
    return shown;
}

// A switch is matched by its beginning in either case, so "VIRGINx" and "logfile" count while
// "xlog", "vir" and "-log" do not. A known option that takes a value swallows the next argument:
// in "--settings logs.ini" the file name does not turn the log on. "--bot" takes no value, so the
// "log" after it is a switch again. Option names keep their case: "--SETTINGS" is not known,
// swallows nothing, and "log" behind it counts.
TEST(CommandLineTest, SwitchesAndOptions) {
    const struct {
        std::vector<std::string> Arguments;
        bool TestMode;
        bool LogEnabled;
        std::string SettingsPath;
        // Not given and given without a value are told apart: {} stands for no --address at all,
        // "" for an --address that ends the command line. SettingsPath has no such difference; a
        // lone "--settings" leaves it empty, as if it were absent.
        std::optional<std::string> Address;
        // Last and false by default, so that only the refused rows have to spell it out. They are
        // refused because they use computer player options without --bot, or --bot without a game
        // to join, host or resume; the switches are still read and checked in those rows.
        bool Refused = false;
    } cases[] = {
        {{}, false, false, "", {}},
        {{"virgin"}, true, false, "", {}},
        {{"VIRGINx"}, true, false, "", {}},
        {{"LOG"}, false, true, "", {}},
        {{"logfile", "Virgin"}, true, true, "", {}},
        {{"xlog", "vir", "-log", "/log"}, false, false, "", {}},
        {{"--settings", "logs.ini"}, false, false, "logs.ini", {}},
        {{"--address", "127.0.0.2", "log"}, false, true, "", "127.0.0.2"},
        {{"--name", "virginia", "--seed", "logan"}, false, false, "", {}, true},
        {{"--join", "log", "--host", "log", "--players", "log", "--bots", "log"}, false, false, "", {}, true},
        {{"--bot", "log"}, false, true, "", {}, true},
        {{"--log", "--virgin"}, false, false, "", {}},
        {{"--settings"}, false, false, "", {}},
        {{"log", "--address"}, false, true, "", ""},
        {{"--SETTINGS", "log"}, false, true, "", {}},
        {{"--settings", "a.ini", "--settings", "b.ini"}, false, false, "b.ini", {}},
    };
    // Nobody watches a windowless host: unless told otherwise it does not wait for ever.
    EXPECT_EQ(ParseCommandLine({"--bot", "--host", "a.map", "--players", "2"}).Computer->WaitLimitSeconds, 90);
    for (const auto& c : cases) {
        // All rows share the same checks, so a failure's source line alone would not tell which
        // command line it belongs to.
        SCOPED_TRACE(Shown(c.Arguments));
        const TCommandLine line = ParseCommandLine(c.Arguments);
        EXPECT_EQ(line.TestMode, c.TestMode);
        EXPECT_EQ(line.LogEnabled, c.LogEnabled);
        EXPECT_EQ(line.SettingsPath, c.SettingsPath);
        EXPECT_EQ(line.Address, c.Address);
        // Here it matters only whether there is an error; its exact words are compared in the
        // tests below. The text is printed so that an unexpected refusal explains itself.
        EXPECT_EQ(!line.Error.empty(), c.Refused) << line.Error;
    }
}

// A record is checked without a window, or stepped through on the board.
TEST(CommandLineTest, ARecordIsCheckedOrSteppedThrough) {
    // --check takes no value and only changes how the replay runs: with it ReplayCheck is true,
    // without it the same file is still accepted.
    const TCommandLine checked = ParseCommandLine({"--replay", "game.rec", "--check"});
    EXPECT_EQ(checked.ReplayFile, "game.rec");
    EXPECT_TRUE(checked.ReplayCheck);
    EXPECT_TRUE(checked.Error.empty());
    const TCommandLine stepped = ParseCommandLine({"--replay", "game.rec"});
    EXPECT_EQ(stepped.ReplayFile, "game.rec");
    EXPECT_FALSE(stepped.ReplayCheck);
    EXPECT_TRUE(stepped.Error.empty());
    // An empty file name counts as none, so --replay "" gives the same error as --check standing
    // alone. With --bot the record is refused although its file is given, and it is this clash
    // that is reported, not that --bot lacks a game.
    const struct {
        std::vector<std::string> Arguments;
        std::string Error;
    } refused[] = {{{"--check"}, "--replay needs a file"},
                   {{"--replay", "", "--check"}, "--replay needs a file"},
                   {{"--bot", "--replay", "game.rec", "--check"}, "--replay does not go with --bot"}};
    for (const auto& c : refused)
        EXPECT_EQ(ParseCommandLine(c.Arguments).Error, c.Error);
}

// Each row gives either the complete options or an error. The helpers start from a default
// TComputerOptions and set only what the row's command line gives, so an accepted row also proves
// that the parser left the remaining fields at their defaults. A new option with a default
// therefore needs no change in the existing rows.
TEST(CommandLineTest, ComputerPlayerOptions) {
    const auto join = [](std::string address, std::string name = DefaultComputerName) {
        TComputerOptions options;
        options.JoinAddress = std::move(address);
        options.Name = std::move(name);
        return options;
    };
    // The seed is optional because 0 is a seed like others: "--seed 0" must come back as 0 and not
    // as no seed. The largest accepted is 18446744073709551615, the top of 64 bits; one more is
    // refused rather than wrapped round to 0.
    const auto host = [](std::string map, int players, int bots, std::optional<std::uint64_t> seed) {
        TComputerOptions options;
        options.HostMap = std::move(map);
        options.Players = players;
        options.Bots = bots;
        options.Seed = seed;
        return options;
    };
    // Takes finished options and changes one field, so it goes round join as well as host: a pace
    // is allowed for both. Both 250 and the upper bound 60000 are accepted, 60001 is not.
    const auto paced = [](TComputerOptions options, int pace) {
        options.PaceMs = pace;
        return options;
    };
    // Goes round host or resumed, since a resumed game may be saved again to another file. With
    // --join the parser refuses --save.
    const auto saved = [](TComputerOptions options, std::string file) {
        options.SaveFile = std::move(file);
        return options;
    };
    // Players and bots stay at their defaults, because a resumed game takes its players from the
    // saved file; giving --players as well is an error. A seed may still be given.
    const auto resumed = [](std::string file, std::optional<std::uint64_t> seed) {
        TComputerOptions options;
        options.ResumeFile = std::move(file);
        options.Seed = seed;
        return options;
    };
    // Both ends of the range, 0 and 3600, are accepted. Host rows that do not use this helper
    // expect the limit a default TComputerOptions has.
    const auto limited = [](TComputerOptions options, int seconds) {
        options.WaitLimitSeconds = seconds;
        return options;
    };
    // Bounds are tried on both sides: a name of 24 letters passes and one of 25 fails, 8 players
    // pass and 9 fail, port 65536 is refused and so is port 0. The upper bound for --bots follows
    // from --players, as the program itself takes one seat: 3 players allow 0 to 2 bots, 8 players
    // allow 7. Numbers must be whole arguments, so "3x" and "1m" are refused.
    const struct {
        std::vector<std::string> Arguments;
        std::optional<TComputerOptions> Expected; // none: refused with the error below
        // Empty for an accepted row, otherwise the exact message. One command line can break
        // several rules, and the row fixes which is told: "--host a.map --players 2" without --bot
        // names --players.
        std::string Error;
    } cases[] = {
        {{"--bot", "--join", "127.0.0.1"}, join("127.0.0.1"), ""},
        {{"--bot", "--join", "10.0.0.5:20932", "--name", "Zed", "--address", "127.0.0.9"},
         join("10.0.0.5:20932", "Zed"),
         ""},
        {{"--bot", "--join", "1.2.3.4", "--name", "abcdefghijklmnopqrstuvwx"},
         join("1.2.3.4", "abcdefghijklmnopqrstuvwx"),
         ""},
        {{"--bot", "--host", "plain.map", "--players", "4"}, host("plain.map", 4, 0, {}), ""},
        {{"--host", "/m/isles.map", "--players", "8", "--bots", "7", "--seed", "18446744073709551615",
          "--bot"},
         host("/m/isles.map", 8, 7, 18446744073709551615U),
         ""},
        {{"--bot", "--host", "a.map", "--players", "2", "--bots", "1", "--seed", "0"},
         host("a.map", 2, 1, 0),
         ""},
        {{"--bot", "--join", "1.2.3.4", "--pace", "250"}, paced(join("1.2.3.4"), 250), ""},
        {{"--bot", "--host", "a.map", "--players", "2", "--save", "/tmp/g.save"},
         saved(host("a.map", 2, 0, {}), "/tmp/g.save"),
         ""},
        {{"--bot", "--join", "1.2.3.4", "--save", "g.save"}, {}, "--save goes with --host only"},
        {{"--bot", "--resume", "g.save"}, resumed("g.save", {}), ""},
        {{"--bot", "--resume", "g.save", "--seed", "7", "--save", "h.save"},
         saved(resumed("g.save", 7), "h.save"),
         ""},
        {{"--bot", "--resume", ""}, {}, "--resume needs a file"},
        {{"--bot", "--resume", "g.save", "--players", "2"}, {}, "--resume takes its players from the saved game"},
        {{"--bot", "--resume", "g.save", "--host", "a.map", "--players", "2"},
         {},
         "--bot needs one of --join HOST[:PORT], --host MAP and --resume FILE"},
        {{"--bot", "--host", "a.map", "--players", "2", "--save", ""}, {}, "--save needs a file"},
        {{"--bot", "--host", "a.map", "--players", "2", "--pace", "60000"},
         paced(host("a.map", 2, 0, {}), 60000),
         ""},

        {{"--bot", "--host", "a.map", "--players", "2", "--wait-limit", "0"},
         limited(host("a.map", 2, 0, {}), 0),
         ""},
        {{"--bot", "--host", "a.map", "--players", "2", "--wait-limit", "3600"},
         limited(host("a.map", 2, 0, {}), 3600),
         ""},

        {{"--bot"}, {}, "--bot needs one of --join HOST[:PORT], --host MAP and --resume FILE"},
        {{"--bot", "--join", "1.2.3.4", "--host", "a.map", "--players", "2"},
         {},
         "--bot needs one of --join HOST[:PORT], --host MAP and --resume FILE"},
        {{"--host", "a.map", "--players", "2"}, {}, "--players goes with --bot only"},
        {{"--join", "1.2.3.4"}, {}, "--join goes with --bot only"},
        {{"--bot", "--join", "localhost"}, {}, "--join needs A.B.C.D or A.B.C.D:PORT, not \"localhost\""},
        {{"--bot", "--join", "1.2.3"}, {}, "--join needs A.B.C.D or A.B.C.D:PORT, not \"1.2.3\""},
        {{"--bot", "--join", "1.2.3.4:0"}, {}, "--join needs A.B.C.D or A.B.C.D:PORT, not \"1.2.3.4:0\""},
        {{"--bot", "--join", "1.2.3.4:65536"},
         {},
         "--join needs A.B.C.D or A.B.C.D:PORT, not \"1.2.3.4:65536\""},
        {{"--bot", "--join", "1.2.3.4:"}, {}, "--join needs A.B.C.D or A.B.C.D:PORT, not \"1.2.3.4:\""},
        {{"--bot", "--join", "1.2.3.4", "--players", "2"}, {}, "--players goes with --host only"},
        {{"--bot", "--join", "1.2.3.4", "--seed", "1"}, {}, "--seed goes with --host only"},
        {{"--bot", "--join", "1.2.3.4", "--name", ""}, {}, "--name must have 1 to 24 characters"},
        {{"--bot", "--join", "1.2.3.4", "--name", "abcdefghijklmnopqrstuvwxy"},
         {},
         "--name must have 1 to 24 characters"},
        {{"--bot", "--join", "1.2.3.4", "--name"}, {}, "--name needs a value"},
        {{"--bot", "--host"}, {}, "--host needs a value"},
        {{"--bot", "--host", "", "--players", "2"}, {}, "--host needs a map file"},
        {{"--bot", "--host", "a.map"}, {}, "--players needs a number of players from 2 to 8"},
        {{"--bot", "--host", "a.map", "--players", "1"},
         {},
         "--players needs a number of players from 2 to 8"},
        {{"--bot", "--host", "a.map", "--players", "9"},
         {},
         "--players needs a number of players from 2 to 8"},
        {{"--bot", "--host", "a.map", "--players", "3x"},
         {},
         "--players needs a number of players from 2 to 8"},
        {{"--bot", "--host", "a.map", "--players", "3", "--bots", "3"},
         {},
         "--bots needs a number from 0 to 2"},
        {{"--bot", "--host", "a.map", "--players", "3", "--bots", "-1"},
         {},
         "--bots needs a number from 0 to 2"},
        {{"--bot", "--host", "a.map", "--players", "2", "--seed", "-1"}, {}, "--seed needs a whole number"},
        {{"--bot", "--host", "a.map", "--players", "2", "--seed", "1.5"}, {}, "--seed needs a whole number"},
        {{"--bot", "--host", "a.map", "--players", "2", "--seed", "18446744073709551616"},
         {},
         "--seed needs a whole number"},
        {{"--bot", "--join", "1.2.3.4", "--pace", "-1"},
         {},
         "--pace needs a number of milliseconds from 0 to 60000"},
        {{"--bot", "--join", "1.2.3.4", "--pace", "60001"},
         {},
         "--pace needs a number of milliseconds from 0 to 60000"},
        {{"--pace", "20"}, {}, "--pace goes with --bot only"},
        {{"--bot", "--host", "a.map", "--players", "2", "--wait-limit", "-1"},
         {},
         "--wait-limit needs a number of seconds from 0 to 3600"},
        {{"--bot", "--host", "a.map", "--players", "2", "--wait-limit", "3601"},
         {},
         "--wait-limit needs a number of seconds from 0 to 3600"},
        {{"--bot", "--host", "a.map", "--players", "2", "--wait-limit", "1m"},
         {},
         "--wait-limit needs a number of seconds from 0 to 3600"},
        {{"--bot", "--host", "a.map", "--players", "2", "--wait-limit"}, {}, "--wait-limit needs a value"},
        {{"--bot", "--join", "1.2.3.4", "--wait-limit", "30"}, {}, "--wait-limit goes with --host only"},
        {{"--wait-limit", "30"}, {}, "--wait-limit goes with --bot only"},
        {{"--bot", "--join", "1.2.3.4", "--bogus", "5"}, {}, "unknown option --bogus"},
        {{"--bot", "--verbose", "--host", "a.map", "--players", "2"}, {}, "unknown option --verbose"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.Arguments));
        const TCommandLine line = ParseCommandLine(c.Arguments);
        // Two empty optionals are equal, so a refused row also demands that no half-read options
        // are handed out beside the error.
        EXPECT_EQ(line.Computer, c.Expected);
        EXPECT_EQ(line.Error, c.Error);
    }
}

// Only an extension of the file name itself is replaced: "Tolvaren.bin" becomes "Tolvaren.ini".
// The dot in the folder "tv.d" is left alone, and the leading dot of ".tolvaren" starts a name,
// not an extension, so ".ini" is added behind it.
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
