// Where the program finds its files and keeps the user's: beside itself in a build folder, in the
// desktop's folders when installed, and a first settings file that names the sounds it comes with.

#include "app/main_menu.h"
#include "app/program_paths.h"
#include "model/map_file.h"
#include "support/player_program.h"
#include "support/qt_app.h"
#include "support/recording_ui.h"
#include "support/sea_map.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvo::app {
namespace {

// Runs the search for the program's files, and the writing of its first settings file, against a
// throwaway folder tree. Tests lay out folders and empty files under Root, hand LocateProgramFiles
// a program path together with Base, and compare the paths that come back. The last test starts
// the whole program with the desktop's variables pointing into Base, so it takes the same route
// from the environment to the files on disk. The variables belong to the whole process, so the
// tests that change them save the values first and put them back.
class ProgramPaths : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Root.isValid()); }

    // Parent folders are made first, because opening a file for writing does not create them. The
    // file is left empty. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    QString Make(const QString& relative) {
        const QString path = Root.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    // Returns the full path so that a folder can be made inside a larger expression. A folder that
    // already exists is no error.
    QString Dir(const QString& relative) {
        QDir().mkpath(Root.filePath(relative));
        return Root.filePath(relative);
    }
    // Latin-1 turns each byte into one character, so no content can fail to decode. A file that
    // will not open gives a null string.
    static QString Text(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // An empty settings path means none was given on the command line, which leaves the choice to
    // LocateProgramFiles.
    static TProgramPaths Program(const QString& path, const QString& settings = {}) {
        TProgramPaths paths;
        paths.ProgramPath = path;
        paths.SettingsPath = settings;
        return paths;
    }

    // Declared before Base, whose initialisers call Root.filePath; members are initialised in
    // order of declaration.
    QTemporaryDir Root;
    // These are only paths; the folders are not created here, so a test can tell whether the
    // program creates them.
    TUserBaseFolders Base{Root.filePath(QStringLiteral("home/.config")),
                          Root.filePath(QStringLiteral("home/.local/share"))};
};

TEST_F(ProgramPaths, ABuildFolderKeepsEverythingBesideTheProgramAndAnInstallUsesTheUsersFolders) {
    const QString build = Dir(QStringLiteral("build/bin"));
    // Here the maps folder lies beside the program. In the installed layout below it lies in
    // share/tolvaren, next to bin instead.
    Dir(QStringLiteral("build/bin/maps"));
    const TProgramPaths beside = LocateProgramFiles(Program(build + "/Tolvaren"), Base);
    EXPECT_EQ(beside.SettingsPath, build + "/Tolvaren.ini");
    EXPECT_EQ(beside.DataFolder, build);
    EXPECT_EQ(beside.UserFolder, build);
    // The suffix is added to the program's own name, so ".html" becomes Tolvaren.html. In a build
    // folder the data and user files share one folder.
    EXPECT_EQ(beside.DataFile(".html"), build + "/Tolvaren.html");
    EXPECT_EQ(beside.UserFile(".rec"), build + "/Tolvaren.rec");

    Dir(QStringLiteral("usr/share/tolvaren/maps"));
    // Only the bin folder is made; no file named Tolvaren exists in either layout, so the result
    // depends on the path and the folders around it.
    const TProgramPaths installed =
        LocateProgramFiles(Program(Dir(QStringLiteral("usr/bin")) + "/Tolvaren"), Base);
    // The folder is in lower case while the file keeps the program's spelling.
    EXPECT_EQ(installed.SettingsPath, Base.ConfigHome + "/tolvaren/Tolvaren.ini");
    EXPECT_EQ(installed.DataFolder, Root.filePath(QStringLiteral("usr/share/tolvaren")));
    EXPECT_EQ(installed.UserFolder, Base.DataHome + "/tolvaren");
    EXPECT_EQ(installed.DataFile(".html"), Root.filePath(QStringLiteral("usr/share/tolvaren/Tolvaren.html")));
    EXPECT_EQ(installed.UserFile(".txt"), Base.DataHome + "/tolvaren/Tolvaren.txt");
    // Nothing in this test made these two folders, so finding them shows that the lookup created
    // them.
    EXPECT_TRUE(QFileInfo(Base.ConfigHome + "/tolvaren").isDir());
    EXPECT_TRUE(QFileInfo(installed.UserFolder).isDir());

    // The same installed layout as before, so the given settings path has to win over the one in
    // the user's configuration folder.
    const TProgramPaths given =
        LocateProgramFiles(Program(Root.filePath(QStringLiteral("usr/bin/Tolvaren")), "/tmp/mine.ini"), Base);
    EXPECT_EQ(given.SettingsPath, "/tmp/mine.ini") << "--settings wins";
}

TEST_F(ProgramPaths, TheDesktopsFoldersComeFromTheEnvironmentWhenAbsolute) {
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", "/srv/conf");
    // A relative value must be ignored. Each variable is judged by itself: the configuration
    // folder is taken from the environment while the data folder falls back to the one under the
    // home folder.
    qputenv("XDG_DATA_HOME", "relative/data");
    const TUserBaseFolders folders = TUserBaseFolders::FromEnvironment();
    // Put back before the checks, so a failing check cannot leave the changed values behind.
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);
    EXPECT_EQ(folders.ConfigHome, "/srv/conf");
    EXPECT_EQ(folders.DataHome, QDir::homePath() + "/.local/share");
}

TEST_F(ProgramPaths, AFirstSettingsFileNamesTheSoundsThatExistAndTurnsSoundOn) {
    const QString data = Dir(QStringLiteral("share"));
    Make(QStringLiteral("share/sounds/soDefault.wav"));
    Make(QStringLiteral("share/sounds/soChat.wav"));
    // A sound file whose name is no event's name; it must not reach the settings.
    Make(QStringLiteral("share/sounds/notAnEvent.wav"));
    const QString settings = Root.filePath(QStringLiteral("Tolvaren.ini"));
    WriteFirstSettings(settings, data);
    TSettingsFile file(settings.toStdString());
    EXPECT_EQ(file.ReadInteger("Options", "Sound", 0), 2);
    EXPECT_EQ(file.ReadString("Sounds", "soDefault", "-"), "sounds/soDefault.wav");
    EXPECT_EQ(file.ReadString("Sounds", "soChat", "-"), "sounds/soChat.wav");
    // The fallback "-" differs from an empty value, so getting it back shows that the key is
    // absent.
    EXPECT_EQ(file.ReadString("Sounds", "soYourTurn", "-"), "-") << "no such file";
    EXPECT_FALSE(Text(settings).contains("notAnEvent"));

    // Plays the part of a user's own choice. The read after the second call has 2 as its fallback,
    // so a 0 can only come from the file.
    file.WriteInteger("Options", "Sound", 0);
    WriteFirstSettings(settings, data);
    EXPECT_EQ(file.ReadInteger("Options", "Sound", 2), 0) << "a settings file is written a first time only";
}

// An installed program: its data under share/tolvaren, the user's files under the desktop's folders.
TEST_F(ProgramPaths, AnInstalledProgramReadsItsDataFromShareAndWritesUnderTheUsersFolders) {
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    // Set before Start, so that the program finds its folders through the environment as an
    // installed one does.
    qputenv("XDG_CONFIG_HOME", Base.ConfigHome.toLocal8Bit());
    qputenv("XDG_DATA_HOME", Base.DataHome.toLocal8Bit());
    // Called for its effect only; the comma drops the result and yields true.
    const bool appReady = (test::QtApp(), true);
    ASSERT_TRUE(appReady);
    const QString share = Dir(QStringLiteral("usr/share/tolvaren"));
    Make(QStringLiteral("usr/share/tolvaren/sounds/soChat.wav"));
    Dir(QStringLiteral("usr/share/tolvaren/maps"));
    ASSERT_TRUE(test::SaveSeaMap((share + "/maps/plain.map").toStdString(), "Shipped"));
    QTemporaryDir unused;
    TPlayerProgram player(unused, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    // Has to be set before Start. It places the program in usr/bin, from where share/tolvaren is
    // its data folder.
    player.Paths.ProgramPath = Dir(QStringLiteral("usr/bin")) + "/Tolvaren";
    player.CommandLine.LogEnabled = true;
    TGameProgram& program = player.Start();
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);

    const QString settings = Base.ConfigHome + "/tolvaren/Tolvaren.ini";
    // The test made no settings file, so starting the program must have written this one.
    EXPECT_EQ(TSettingsFile(settings.toStdString()).ReadString("Sounds", "soChat", ""), "sounds/soChat.wav");
    // The settings hold the relative name sounds/soChat.wav; the player must get it resolved
    // against the shared data folder, not usr/bin.
    EXPECT_EQ(program.Sounds().Files[static_cast<std::size_t>(soChat)],
              (share + "/sounds/soChat.wav").toStdString());
    EXPECT_TRUE(QFileInfo::exists(Base.DataHome + "/tolvaren/Tolvaren.rec"));
    program.Host();
    ASSERT_NE(program.LobbyWindow(), nullptr);
    EXPECT_EQ(program.LobbyWindow()->edtMapFile->text(), "Shipped")
        << "a first host is offered the shipped map";
    // Tolvaren.txt is looked for only after the lobby is cancelled and the main menu closed.
    QTest::mouseClick(program.LobbyWindow()->btCancel, Qt::LeftButton);
    program.MainMenu()->close();
    EXPECT_TRUE(QFileInfo::exists(Base.DataHome + "/tolvaren/Tolvaren.txt"));
    EXPECT_EQ(QDir(Root.filePath(QStringLiteral("usr/bin"))).entryList(QDir::Files), QStringList())
        << "nothing is written beside an installed program";
}

} // namespace
} // namespace kelvo::app
