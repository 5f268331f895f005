/*
 * Turns the argument list into one set of settings, or into a message saying why the options
 * cannot be used. A first pass sorts the arguments into flags, option values and bare switch words
 * without judging what the values contain. The mode then decides what is allowed: stepping through
 * a record, the windowed program, or the computer player, whose values ReadComputerOptions checks
 * for range and combination. An empty error text means success.
 */
#include "app/command_line.h"

#include "engine/lobby.h"
#include "engine/server_address.h"
#include "net/addresses.h"
#include "ports/network_port.h"
#include "protocol/messages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <map>
#include <string_view>

namespace kelvo::app {
namespace {

// Our options that take the next argument as their value.
constexpr std::array<std::string_view, 13> OptionsWithValue{
    SettingsOption, AddressOption, JoinOption,   HostOption,      NameOption,  PlayersOption, BotsOption,
    SeedOption,     PaceOption,    SaveOption,   ResumeOption,    WaitLimitOption, ReplayOption};
// The options that only a computer player reads.
constexpr std::array<std::string_view, 10> ComputerOptions{JoinOption,    HostOption, NameOption, PlayersOption,
                                                           BotsOption,    SeedOption, PaceOption, SaveOption,
                                                           ResumeOption, WaitLimitOption};
// Left to us: a pace above a minute is a typing error rather than a wish.
constexpr int MaxPaceMs = 60000;
// Left to us: an hour is the longest wait that still means a limit.
constexpr int MaxWaitLimitSeconds = 3600;
// Refused with --join. --resume is not checked against this list: it accepts three of these and
// refuses --players and --bots itself.
constexpr std::array<std::string_view, 5> HostOnlyOptions{PlayersOption, BotsOption, SeedOption, SaveOption,
                                                          WaitLimitOption};

// Touches A to Z only, whatever the locale, so UTF-8 bytes pass unchanged.
std::string LowerCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// Decimal digits only, the whole text, within the type's range.
template <typename T> std::optional<T> WholeNumber(const std::string& text) {
    T value{};
    // from_chars stops at the first character that is no digit, so "12x" ends early and is refused
    // below; a number too large for T comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The minus sign is tested apart because from_chars accepts it for signed types, where "-0"
    // would otherwise pass as 0.
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool IsServerAddress(const std::string& text) {
    const TServerAddress server = ParseServerAddress(text, DefaultListenPort);
    if (net::ParseIpv4(QString::fromStdString(server.Address)).isNull())
        return false;
    const std::size_t colon = text.find(':');
    // Without a colon there is no port to judge, and 1 merely passes the range test below.
    // "A.B.C.D:" leaves empty text after the colon and is refused, as are ports 0 and 70000.
    const auto port =
        colon == std::string::npos ? std::optional(1) : WholeNumber<int>(text.substr(colon + 1));
    return port && *port >= 1 && *port <= 65535;
}

using TValues = std::map<std::string, std::string, std::less<>>;

// The computer player's options, or why they cannot be used.
std::string ReadComputerOptions(const TValues& values, TComputerOptions& options) {
    const auto given = [&](std::string_view option) { return values.contains(option); };
    // Dereferences the lookup unchecked, so it may be called only for an option known to be in the
    // map.
    const auto value = [&](std::string_view option) { return values.find(option)->second; };
    // The bools add up as integers: none, two or all three of the modes are refused alike.
    if (given(JoinOption) + given(HostOption) + given(ResumeOption) != 1)
        return "--bot needs one of --join HOST[:PORT], --host MAP and --resume FILE";
    if (given(NameOption)) {
        options.Name = value(NameOption);
        if (options.Name.empty() || options.Name.size() > LobbyNameCapacity)
            return "--name must have 1 to " + std::to_string(LobbyNameCapacity) + " characters";
    }
    if (given(PaceOption)) {
        const auto pace = WholeNumber<int>(value(PaceOption));
        if (!pace || *pace > MaxPaceMs)
            return "--pace needs a number of milliseconds from 0 to " + std::to_string(MaxPaceMs);
        options.PaceMs = *pace;
    }
    if (given(JoinOption)) {
        for (std::string_view option : HostOnlyOptions)
            if (given(option))
                return std::string(option) + " goes with --host only";
        options.JoinAddress = value(JoinOption);
        return IsServerAddress(options.JoinAddress)
                   ? std::string()
                   : "--join needs A.B.C.D or A.B.C.D:PORT, not \"" + options.JoinAddress + "\"";
    }
    // Reached for --host and --resume alike, since --join has already returned; save, seed and
    // wait limit therefore apply to both.
    if (given(SaveOption)) {
        options.SaveFile = value(SaveOption);
        if (options.SaveFile.empty())
            return "--save needs a file";
    }
    if (given(SeedOption)) {
        options.Seed = WholeNumber<std::uint64_t>(value(SeedOption));
        if (!options.Seed)
            return "--seed needs a whole number";
    }
    if (given(WaitLimitOption)) {
        const auto limit = WholeNumber<int>(value(WaitLimitOption));
        if (!limit || *limit > MaxWaitLimitSeconds)
            return "--wait-limit needs a number of seconds from 0 to " + std::to_string(MaxWaitLimitSeconds);
        options.WaitLimitSeconds = *limit;
    }
    if (given(ResumeOption)) {
        // The saved game holds its players; its own computers are those named after the host.
        if (given(PlayersOption) || given(BotsOption))
            return "--resume takes its players from the saved game";
        options.ResumeFile = value(ResumeOption);
        return options.ResumeFile.empty() ? "--resume needs a file" : std::string();
    }
    options.HostMap = value(HostOption);
    if (options.HostMap.empty())
        return "--host needs a map file";
    const auto players = given(PlayersOption) ? WholeNumber<int>(value(PlayersOption)) : std::nullopt;
    if (!players || *players < 2 || *players > SeatCount)
        return "--players needs a number of players from 2 to " + std::to_string(SeatCount);
    options.Players = *players;
    // The host takes a seat itself, so with --players 4 at most 3 bots are accepted; leaving
    // --bots out means 0.
    const auto bots = given(BotsOption) ? WholeNumber<int>(value(BotsOption)) : std::optional(0);
    if (!bots || *bots >= options.Players)
        return "--bots needs a number from 0 to " + std::to_string(options.Players - 1);
    options.Bots = *bots;
    return {};
}

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine line;
    TValues values;
    bool computer = false;
    bool check = false;
    std::string unknown;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == BotOption) {
            computer = true;
            continue;
        }
        if (argument == CheckOption) {
            check = true;
            continue;
        }
        if (argument.starts_with("--")) {
            if (std::ranges::find(OptionsWithValue, argument) == OptionsWithValue.end()) {
                // Kept, not refused yet: whether it matters depends on the mode, known only after
                // the loop. A word after it is read as an argument of its own.
                if (unknown.empty())
                    unknown = argument;
                continue;
            }
            // An address option without its value pins nothing and is reported as a bad address.
            if (i + 1 >= arguments.size() &&
                std::ranges::find(ComputerOptions, argument) != ComputerOptions.end())
                line.Error = argument + " needs a value";
            // The next argument is taken whatever it looks like: in "--name --bot" the name
            // becomes "--bot" and no computer player is asked for. An option given twice keeps its
            // last value.
            values[argument] = i + 1 < arguments.size() ? arguments[++i] : std::string();
            continue;
        }
        const std::string word = LowerCase(argument);
        if (word.starts_with("virgin"))
            line.TestMode = true;
        else if (word.starts_with("log"))
            line.LogEnabled = true;
    }
    // Filled in before any error return, so the caller gets the settings path and address even
    // when the other options are refused.
    if (values.contains(SettingsOption))
        line.SettingsPath = values[SettingsOption];
    if (values.contains(AddressOption))
        line.Address = values[AddressOption];
    if (!line.Error.empty())
        return line;
    // --check alone enters here too and ends in the message that --replay needs a file.
    if (values.contains(ReplayOption) || check) {
        line.ReplayFile = values.contains(ReplayOption) ? values[ReplayOption] : std::string();
        line.ReplayCheck = check;
        if (line.ReplayFile.empty())
            line.Error = "--replay needs a file";
        else if (computer)
            line.Error = "--replay does not go with --bot";
        return line;
    }
    if (!computer) {
        // The loop does not stop at a match: the option latest in ComputerOptions is named, so
        // --join with --pace reports --pace.
        for (std::string_view option : ComputerOptions)
            if (values.contains(option))
                line.Error = std::string(option) + " goes with --bot only";
        return line;
    }
    // The windowed program leaves unknown options to the toolkit; without a window nothing reads them.
    if (!unknown.empty()) {
        line.Error = "unknown option " + unknown;
        return line;
    }
    // A local copy, handed over only when every check has passed; after a refusal Computer stays
    // empty rather than half filled.
    TComputerOptions options;
    line.Error = ReadComputerOptions(values, options);
    if (line.Error.empty())
        line.Computer = options;
    return line;
}

// Only the last extension is replaced, so "Tolvaren-1.2" with ".ini" gives "Tolvaren-1.ini".
std::string ProgramFileWithExtension(const std::string& programPath, const std::string& extension) {
    return std::filesystem::path(programPath).replace_extension(extension).string();
}

} // namespace kelvo::app
