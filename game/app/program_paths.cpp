/*
 * Decides where the program reads its data and where it writes the user's files and settings. A
 * program in a writable folder that does not use the shared data keeps everything beside itself;
 * otherwise the writing goes to the user's base folders. LocateProgramFiles fills in only the
 * paths still empty, so those set beforehand win. WriteFirstSettings then needs the settings path
 * and data folder found there.
 */
#include "app/program_paths.h"

#include "app/command_line.h"
#include "app/settings_file.h"
#include "model/vocabulary.h"

#include <QDir>
#include <QFileInfo>

namespace kelvo::app {

namespace {

constexpr char UserSubfolder[] = "/tolvaren";
constexpr char InstalledData[] = "/../share/tolvaren";

// An unset, empty or relative value gives the fallback.
QString EnvironmentFolder(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return QDir::isAbsolutePath(value) ? value : fallback;
}

// `file`'s name with its extension replaced, in `folder`.
QString InFolder(const QString& folder, const QString& file, const char* extension) {
    return QString::fromStdString(ProgramFileWithExtension(
        (folder + QLatin1Char('/') + QFileInfo(file).fileName()).toStdString(), extension));
}

} // namespace

TUserBaseFolders TUserBaseFolders::FromEnvironment() {
    const QString home = QDir::homePath();
    return {EnvironmentFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config")),
            EnvironmentFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"))};
}

QString TProgramPaths::Folder() const {
    // A relative program path is taken from the current directory; a symbolic link is not
    // followed.
    return QFileInfo(ProgramPath).absolutePath();
}

QString TProgramPaths::DataFile(const char* extension) const {
    return InFolder(DataFolder, ProgramPath, extension);
}

QString TProgramPaths::UserFile(const char* extension) const {
    return InFolder(UserFolder, ProgramPath, extension);
}

QString DataFolderOf(const QString& programFolder) {
    const QDir folder(programFolder);
    const QString shared = QDir::cleanPath(folder.absolutePath() + QLatin1String(InstalledData));
    // A "maps" folder beside the program wins over the shared data. Without one, a program in
    // /usr/bin uses /usr/share/tolvaren if that folder exists, and its own folder if not.
    return !folder.exists(QStringLiteral("maps")) && QFileInfo(shared).isDir() ? shared
                                                                               : folder.absolutePath();
}

TProgramPaths LocateProgramFiles(TProgramPaths paths, const TUserBaseFolders& base) {
    const QDir folder(paths.Folder());
    // DataFolderOf returns the program's folder unless the shared one is used, so a difference
    // means installed.
    const bool installed = DataFolderOf(folder.absolutePath()) != folder.absolutePath();
    const bool ownFolder = !installed && QFileInfo(folder.absolutePath()).isWritable();
    if (paths.DataFolder.isEmpty())
        paths.DataFolder = DataFolderOf(folder.absolutePath());
    if (paths.UserFolder.isEmpty()) {
        paths.UserFolder = ownFolder ? folder.absolutePath() : base.DataHome + QLatin1String(UserSubfolder);
        // Only folders chosen here are created; a path set by the caller is left as it is.
        QDir().mkpath(paths.UserFolder);
    }
    if (paths.SettingsPath.isEmpty()) {
        const QString settingsFolder =
            ownFolder ? folder.absolutePath() : base.ConfigHome + QLatin1String(UserSubfolder);
        QDir().mkpath(settingsFolder);
        paths.SettingsPath = InFolder(settingsFolder, paths.ProgramPath, ".ini");
    }
    return paths;
}

void WriteFirstSettings(const QString& settingsPath, const QString& dataFolder) {
    // An existing file is left alone, so the user's own choices are not overwritten at a later
    // start.
    if (QFileInfo::exists(settingsPath))
        return;
    TSettingsFile settings(settingsPath.toStdString());
    settings.WriteInteger("Options", "Sound", 2);
    // Events without a sound file get no entry. The file is looked for in the data folder, but the
    // name is stored relative, as "sounds/" plus the event and ".wav".
    for (const std::string_view event : EventSoundNames) {
        const std::string name = "sounds/" + std::string(event) + ".wav";
        if (QFileInfo::exists(dataFolder + QLatin1Char('/') + QString::fromStdString(name)))
            settings.WriteString("Sounds", std::string(event), name);
    }
}

} // namespace kelvo::app
