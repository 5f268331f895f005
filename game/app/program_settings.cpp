/*
 * Turns settings text into typed options, and board options back into text. A choice, port or
 * voice count that cannot be used is replaced as it is read, so callers get values in range
 * without checking again. The readers leave the settings untouched, except the building of the
 * sound table, which also adds the event keys it misses.
 */
#include "app/program_settings.h"

#include "ports/network_port.h"

#include <filesystem>

namespace kelvo::app {
namespace {

constexpr char OptionsSection[] = "Options";
constexpr char ChatSection[] = "ChatMessages";
constexpr char SoundsSection[] = "Sounds";

// An integer option outside its values reads as its default, like text that is no number.
int ReadChoice(const TSettingsFile& settings, const char* key, int last) {
    // Both ends belong to the range: with `last` 2, a stored 2 stays 2, while 3 or -1 gives 0.
    const int value = settings.ReadInteger(OptionsSection, key, 0);
    return value >= 0 && value <= last ? value : 0;
}

} // namespace

TBoardOptions ReadBoardOptions(const TSettingsFile& settings) {
    TBoardOptions options;
    options.AutoDice = settings.ReadBool(OptionsSection, "AutoDice", false);
    options.SoundMode = ReadChoice(settings, "Sound", 2);
    options.HilightEnemyBuildings = ReadChoice(settings, "HilightEnemyBuildings", 2);
    options.DefaultTradeOffer = settings.ReadBool(OptionsSection, "DefaultTradeOffer", false);
    options.FlashOnYourTurn = settings.ReadBool(OptionsSection, "FlashOnYourTurn", false);
    options.DisableInvalidBuildOptions =
        settings.ReadBool(OptionsSection, "DisableInvalidBuildOptions", false);
    options.HilightYieldingTiles = settings.ReadBool(OptionsSection, "HilightYieldingTiles", false);
    // The one switch here that is on when its key is absent, matching the initial value in
    // TBoardOptions.
    options.NotifyOnYourTurn = settings.ReadBool(OptionsSection, "NotifyOnYourTurn", true);
    return options;
}

void WriteBoardOptions(TSettingsFile& settings, const TBoardOptions& options) {
    // Keys and value kinds must match those in ReadBoardOptions: an option added to only one of
    // the two functions would be lost between a write and the next read.
    settings.WriteBool(OptionsSection, "AutoDice", options.AutoDice);
    settings.WriteInteger(OptionsSection, "Sound", options.SoundMode);
    settings.WriteInteger(OptionsSection, "HilightEnemyBuildings", options.HilightEnemyBuildings);
    settings.WriteBool(OptionsSection, "DefaultTradeOffer", options.DefaultTradeOffer);
    settings.WriteBool(OptionsSection, "FlashOnYourTurn", options.FlashOnYourTurn);
    settings.WriteBool(OptionsSection, "DisableInvalidBuildOptions", options.DisableInvalidBuildOptions);
    settings.WriteBool(OptionsSection, "HilightYieldingTiles", options.HilightYieldingTiles);
    settings.WriteBool(OptionsSection, "NotifyOnYourTurn", options.NotifyOnYourTurn);
}

std::string ReadScoreFileName(const TSettingsFile& settings) {
    const std::string name = settings.ReadString(OptionsSection, ScoreFileKey, "");
    const auto first = name.find_first_not_of(" \t");
    // An empty or blank value has no character to keep; without this return, substr would throw
    // for a start at npos.
    if (first == std::string::npos)
        return {};
    // For " a.txt " the first kept index is 1 and the last is 5, so 5 - 1 + 1 = 5 characters
    // remain: "a.txt".
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

TChatSettings ReadChatSettings(const TSettingsFile& settings) {
    TChatSettings chat;
    chat.OldMethod = settings.ReadBool(ChatSection, "OldMethod", false);
    chat.AutoPopup = settings.ReadBool(ChatSection, "AutoPopup", false);
    for (std::size_t i = 0; i < chat.FunctionKeys.size(); ++i) {
        // Built in two steps: GCC 12 warns falsely about "F" + std::to_string(...) when optimising.
        std::string key = "F";
        // Array places count from 0 and keys from 1: place 0 reads "F1", place 11 "F12".
        key += std::to_string(i + 1);
        chat.FunctionKeys[i] = settings.ReadString(ChatSection, key, "");
    }
    return chat;
}

int ReadListenPort(const TSettingsFile& settings) {
    const int port = settings.ReadInteger("options", "port", DefaultListenPort);
    // A number that is no TCP port would only make listening fail; the default port is the better guess.
    return port >= 1 && port <= 65535 ? port : DefaultListenPort;
}

int ReadMaxVoices(const TSettingsFile& settings) {
    const int voices = settings.ReadInteger("options", "maxvoices", 1);
    return voices > 0 ? voices : DefaultMaxVoices;
}

TSoundTable BuildSoundTable(TSettingsFile& settings, const std::string& programFolder) {
    namespace fs = std::filesystem;
    TSoundTable table;
    for (int i = 0; i < EventSoundCount; ++i) {
        const std::string key(EventSoundNames[i]);
        // "-" stands for an absent key, because an empty text is a stored value of its own: no
        // sound for this event. A key that really holds "-" is therefore treated as absent and
        // emptied too.
        const std::string name = settings.ReadString(SoundsSection, key, "-");
        if (name == "-") {
            // Listing every event shows the user which sounds can be set.
            settings.WriteString(SoundsSection, key, "");
            continue;
        }
        if (name.empty())
            continue;
        // With the folder "/opt/game", "wav/dice.wav" becomes "/opt/game/wav/dice.wav"; a name
        // starting with "/" is used as it is.
        const fs::path path = name.starts_with('/') ? fs::path(name) : fs::path(programFolder) / name;
        std::error_code error;
        // Passing `error` makes a failed lookup answer false instead of throwing, so one bad path
        // leaves its own entry empty and the other events are still read.
        if (fs::is_regular_file(path, error))
            table[i] = path.lexically_normal().string();
    }
    return table;
}

} // namespace kelvo::app
