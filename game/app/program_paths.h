#pragma once
// Where the program finds its files and where it keeps the user's. Run from a build folder, with its
// maps beside it, everything sits in the program's folder as it always has. Installed (its data under
// ../share/tolvaren) or in a folder it cannot write, the settings file goes to the user's
// configuration folder and what the program writes to the user's data folder.

#include <QString>

namespace kelvo::app {

inline constexpr char ProgramName[] = "Tolvaren";

// The user's base folders, as the desktop names them.
struct TUserBaseFolders {
    QString ConfigHome; // $XDG_CONFIG_HOME, else ~/.config
    QString DataHome;   // $XDG_DATA_HOME, else ~/.local/share

    // From the environment; a relative or empty value counts as not set.
    static TUserBaseFolders FromEnvironment();
};

struct TProgramPaths {
    QString ProgramPath;  // the program itself
    QString SettingsPath; // empty: located (below); given: "--settings FILE"
    QString DataFolder;   // empty: located; what comes with the program: maps, sounds, help page
    QString UserFolder;   // empty: located; what the program writes: score file, logs, the editor's maps
    QString ParlorPath;   // empty: parlor beside the program
    QString ChatService;  // empty: this process's own parlor name

    QString Folder() const;
    // The program's name with `extension` in the data or the user's folder: "Tolvaren.html".
    QString DataFile(const char* extension) const;
    QString UserFile(const char* extension) const;
};

// What comes with the program: beside it when its folder holds "maps", else in ../share/tolvaren
// when that exists.
QString DataFolderOf(const QString& programFolder);

// Fills what is empty in `paths`. The user's folders are used when the data are not beside the program
// or its folder cannot be written: settings in <ConfigHome>/tolvaren/Tolvaren.ini, the rest in
// <DataHome>/tolvaren. Makes the folders it chose.
TProgramPaths LocateProgramFiles(TProgramPaths paths, const TUserBaseFolders& base);

// A first start without a settings file: the sounds that come with the program named, and sound on,
// so that the player hears them. Writes nothing when the file exists.
void WriteFirstSettings(const QString& settingsPath, const QString& dataFolder);

} // namespace kelvo::app
