#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

namespace kelvo::app {
namespace {

// Our options that take the next argument as their value.
constexpr std::array<std::string_view, 8> OptionsWithValue{SettingsOption, AddressOption, "--join", "--host",
                                                           "--players",    "--bots",      "--seed", "--name"};

std::string LowerCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.starts_with("--")) {
            if (std::ranges::find(OptionsWithValue, argument) == OptionsWithValue.end())
                continue;
            // An address option without its value pins nothing and is reported as a bad address.
            const std::string value = i + 1 < arguments.size() ? arguments[++i] : std::string();
            if (argument == SettingsOption)
                line.SettingsPath = value;
            else if (argument == AddressOption)
                line.Address = value;
            continue;
        }
        const std::string word = LowerCase(argument);
        if (word.starts_with("virgin"))
            line.TestMode = true;
        else if (word.starts_with("log"))
            line.LogEnabled = true;
    }
    return line;
}

std::string ProgramFileWithExtension(const std::string& programPath, const std::string& extension) {
    return std::filesystem::path(programPath).replace_extension(extension).string();
}

} // namespace kelvo::app
