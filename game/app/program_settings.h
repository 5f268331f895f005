#pragma once
// The keys of the settings file and their defaults, read and written at the times the program
// reads and writes them.

#include "app/settings_file.h"
#include "model/vocabulary.h"

#include <array>
#include <string>

namespace kelvo::app {

inline constexpr int DefaultMaxVoices = 4; // before the settings are read, and for 0 or less

// The board window's options of the section "Options".
struct TBoardOptions {
    bool AutoDice = false;
    int SoundMode = 0;             // 0 no sound, 1 beep, 2 sound files
    int HilightEnemyBuildings = 0; // 0 off, 1 short, 2 long
    bool DefaultTradeOffer = false;
    bool FlashOnYourTurn = false;
    bool DisableInvalidBuildOptions = false;
    bool HilightYieldingTiles = false;
    // The taskbar entry and a desktop note when a turn begins while the window is in the background.
    bool NotifyOnYourTurn = true;
    bool operator==(const TBoardOptions&) const = default;
};

// Each key falls back to its own default when its text does not read.
TBoardOptions ReadBoardOptions(const TSettingsFile& settings);
void WriteBoardOptions(TSettingsFile& settings, const TBoardOptions& options);

struct TChatSettings {
    bool OldMethod = false;
    bool AutoPopup = false;
    std::array<std::string, 12> FunctionKeys; // F1 .. F12, empty when not set
    bool operator==(const TChatSettings&) const = default;
};
TChatSettings ReadChatSettings(const TSettingsFile& settings);

// "options"/"port"; text that is not a number gives the default port.
int ReadListenPort(const TSettingsFile& settings);
// "options"/"maxvoices": text that is not a number counts as 1, a number of 0 or less leaves
// DefaultMaxVoices.
int ReadMaxVoices(const TSettingsFile& settings);

// The sound file of every event, empty for none.
using TSoundTable = std::array<std::string, EventSoundCount>;
// Reads "Sounds"/<event name> for every event, relative names taken from `programFolder`, and keeps
// the paths of files that exist; writes every absent key with an empty value.
TSoundTable BuildSoundTable(TSettingsFile& settings, const std::string& programFolder);

// "Options"/"ScoreLogFileName": the score file of finished games, trimmed; empty for none.
inline constexpr char ScoreFileKey[] = "ScoreLogFileName";
std::string ReadScoreFileName(const TSettingsFile& settings);

// The section "LastUsed".
inline constexpr char LastUsedSection[] = "LastUsed";
inline constexpr char LastPlayerNameKey[] = "PlayerName";
inline constexpr char LastMapKey[] = "Map";
inline constexpr char LastAddressKey[] = "IPadres";

} // namespace kelvo::app
