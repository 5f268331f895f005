// The settings file: one value read or written at a time, names without regard to case, values
// kept whole, and everything a write does not touch kept byte for byte. Then the program's keys
// on top of it.

#include "app/program_settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <sys/resource.h>

namespace kelvo::app {
namespace {

namespace fs = std::filesystem;

// Exercises TSettingsFile on real files in a temporary folder, then the functions that read and
// write the program's options, chat texts, port, voices and sound table through it. A test usually
// puts a whole text on disk with With or Put, makes a call, and compares either the value read or
// the full bytes that Get returns, so a stray change elsewhere in the file shows up too.
// SoundTableTest extends the fixture with a program folder that holds sound files. With writes to
// the same default path each time, so a later call replaces the file an earlier settings object
// names.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

    // The default name is the file that With writes, so Path() without an argument is the file
    // under test.
    std::string Path(const std::string& name = "Tolvaren.ini") const {
        return Folder.path().toStdString() + "/" + name;
    }

    // Binary mode keeps carriage returns and a missing last line break as given. The temporary
    // stream closes at the end of the statement, so the text is on disk before the next line reads
    // it.
    static void Put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // Reads the bytes unchanged. A missing file gives an empty string, the same as an empty file.
    static std::string Get(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // A settings file holding `text`.
    TSettingsFile With(const std::string& text) {
        Put(Path(), text);
        return TSettingsFile(Path());
    }

    // Lists what lies in the folder, to show that a write leaves no extra file behind. The order
    // is unspecified, so a list of several names would need sorting before it is compared.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder.path().toStdString()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    QTemporaryDir Folder;
};

// One file text and one lookup in it. Expected drives both HasKey and ReadString, which separates
// a key with an empty value from a key that is absent.
struct TReadCase {
    const char* Name;
    std::string Text;
    std::string Section;
    std::string Key;
    std::optional<std::string> Expected; // nothing: the key is absent
};

TEST_F(SettingsTest, ReadsOneValueByNameWithoutRegardToCase) {
    // In the case of the section given twice, [A] holds x=1, [B] ends it, and [a] opens it again.
    // Looking up k in A must pass over B's k=2 and find 3. With two equal keys the first wins, so
    // k=1 followed by K=2 reads as 1.
    const TReadCase cases[] = {
        {"same case", "[Options]\nSound=2\n", "Options", "Sound", "2"},
        {"section and key in other case", "[Options]\nSound=2\n", "oPTIONS", "SOUND", "2"},
        {"commas kept whole", "[ChatMessages]\nF1=well, that was, a game\n", "ChatMessages", "F1",
         "well, that was, a game"},
        {"quotes kept", "[ChatMessages]\nF2=\"hi\"\n", "ChatMessages", "F2", "\"hi\""},
        {"blanks around name and value trimmed", "[ Options ]\n\t AutoDice \t=  1 0  \n", "Options",
         "AutoDice", "1 0"},
        {"equals sign in the value", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"empty value is present", "[Sounds]\nsoChat=\n", "Sounds", "soChat", ""},
        {"carriage returns are not part of the value", "[A]\r\nk=v\r\n", "A", "k", "v"},
        {"byte-order mark before the first section", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
        {"first of two equal keys", "[A]\nk=1\nK=2\n", "A", "k", "1"},
        {"section given twice reads as one", "[A]\nx=1\n[B]\nk=2\n[a]\nk=3\n", "A", "k", "3"},
        {"key of another section", "[A]\nk=1\n[B]\n", "B", "k", std::nullopt},
        {"key before any section", "k=1\n[A]\n", "A", "k", std::nullopt},
        {"comment lines are no keys", "[A]\n;k=1\n#k=2\n", "A", "k", std::nullopt},
        {"line without equals sign", "[A]\nk\n", "A", "k", std::nullopt},
        {"last line without line break", "[A]\nk=v", "A", "k", "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TSettingsFile settings = With(c.Text);
        EXPECT_EQ(settings.HasKey(c.Section, c.Key), c.Expected.has_value());
        // An absent key must give the fallback, a text that no case stores. An empty value must
        // come back as empty text and not as the fallback.
        EXPECT_EQ(settings.ReadString(c.Section, c.Key, "fallback"), c.Expected.value_or("fallback"));
    }
}

TEST_F(SettingsTest, MissingFileGivesTheFallbacks) {
    // The file is never created. A missing file is no error; each read behaves as if the key were
    // absent.
    const TSettingsFile settings(Path("absent.ini"));
    EXPECT_EQ(settings.ReadString("Options", "Sound", "x"), "x");
    EXPECT_EQ(settings.ReadInteger("Options", "Sound", 7), 7);
    EXPECT_TRUE(settings.ReadBool("Options", "AutoDice", true));
    EXPECT_FALSE(settings.HasKey("Options", "Sound"));
    EXPECT_TRUE(settings.ReadSection("Options").empty());
}

TEST_F(SettingsTest, IntegersAreWholeDecimalNumbers) {
    // The whole trimmed text must be a decimal number that fits an int. So "12abc" gives the
    // fallback and not 12, and 99999999999, being above 2147483647, gives it too instead of a
    // wrapped number. No case holds -1 itself, so that result always means the fallback.
    const std::pair<std::string, int> cases[] = {
        {"12", 12},    {"-3", -3},  {" 7 ", 7}, {"0", 0},     {"2147483647", 2147483647}, {"abc", -1},
        {"12abc", -1}, {"1.5", -1}, {"", -1},   {"0x10", -1}, {"99999999999", -1},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(With("[A]\nk=" + text + "\n").ReadInteger("A", "k", -1), expected);
    }
}

TEST_F(SettingsTest, BooleansAreTrueOnlyForExactlyOne) {
    const std::pair<std::string, bool> cases[] = {
        {"1", true}, {"0", false}, {"true", false}, {"2", false}, {"01", false}, {"", false},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // The fallback is true, so a false result must come from the value. A key that is present
        // never uses the fallback, even when its value is empty.
        EXPECT_EQ(With("[A]\nk=" + text + "\n").ReadBool("A", "k", true), expected);
    }
    // Only a missing key lets the fallback through.
    EXPECT_TRUE(With("[A]\n").ReadBool("A", "k", true));
}

TEST_F(SettingsTest, ReadsASectionInFileOrder) {
    const TSettingsFile settings =
        With("[Sounds]\nsoChat=a.wav\n; comment\nsoError = b, c\n[Other]\nx=1\n[sounds]\nsoWinner=\n");
    // Both spellings of the section are joined in file order, the comment and [Other] are left
    // out, and soWinner is kept with its empty value.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"soChat", "a.wav"}, {"soError", "b, c"}, {"soWinner", ""}};
    EXPECT_EQ(settings.ReadSection("SOUNDS"), expected);
}

// After is the complete file, not just the changed line, so it also shows what must survive. A
// Before without a value means no file, which differs from an empty one.
struct TWriteCase {
    const char* Name;
    std::optional<std::string> Before; // nothing: no file yet
    std::string Section;
    std::string Key;
    std::string Value;
    std::string After;
};

TEST_F(SettingsTest, WriteChangesOnlyItsLine) {
    // Has blanks around a value, a blank at a line's end and an empty line between sections, so
    // the cases can show that all of them survive a write.
    const std::string game =
        "; Tolvaren\n[Options]\nAutoDice = 0 \nSound=1\n\n[LastUsed]\nPlayerName=Ann, Bo\n";
    // A new key goes after the last line of its section that is not blank, so HilightYieldingTiles
    // lands under Sound=1 and the empty line still parts it from [LastUsed]. A new section is set
    // off by one empty line, but none is added when the file already ends in one. A new line
    // copies the file's own line ending, and a last line without a break gets one before anything
    // follows it.
    const TWriteCase cases[] = {
        {"value replaced, name's case and spacing kept", game, "options", "autodice", "1",
         "; Tolvaren\n[Options]\nAutoDice = 1 \nSound=1\n\n[LastUsed]\nPlayerName=Ann, Bo\n"},
        {"new key at the end of its section", game, "Options", "HilightYieldingTiles", "1",
         "; Tolvaren\n[Options]\nAutoDice = 0 "
         "\nSound=1\nHilightYieldingTiles=1\n\n[LastUsed]\nPlayerName=Ann, Bo\n"},
        {"new section at the end", game, "Sounds", "soChat", "", game + "\n[Sounds]\nsoChat=\n"},
        {"value with commas", game, "LastUsed", "PlayerName", "Cy, Di, Ed",
         "; Tolvaren\n[Options]\nAutoDice = 0 \nSound=1\n\n[LastUsed]\nPlayerName=Cy, Di, Ed\n"},
        {"no file yet", std::nullopt, "Options", "Sound", "2", "[Options]\nSound=2\n"},
        {"empty value filled", "[A]\nk=\nm=1\n", "A", "k", "v", "[A]\nk=v\nm=1\n"},
        {"last line without line break", "[A]\nk=1", "A", "m", "2", "[A]\nk=1\nm=2\n"},
        {"value on the last line without line break", "[A]\nk=1", "A", "k", "22", "[A]\nk=22"},
        {"after a blank last line", "[A]\nk=1\n\n", "B", "m", "2", "[A]\nk=1\n\n[B]\nm=2\n"},
        {"carriage returns kept", "[A]\r\nk=1\r\n", "A", "m", "2", "[A]\r\nk=1\r\nm=2\r\n"},
        {"first of two sections of one name", "[A]\nk=1\n[B]\n[a]\n", "A", "m", "2",
         "[A]\nk=1\nm=2\n[B]\n[a]\n"},
        {"empty section gains its first key", "[A]\n[B]\nk=1\n", "A", "m", "2", "[A]\nm=2\n[B]\nk=1\n"},
        {"same value leaves the file as it was", "[A]\nk = 1 \n", "a", "K", "1", "[A]\nk = 1 \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the file of the previous case, so that a case without Before really starts with
        // no file. Removing a file that is not there is no error.
        fs::remove(Path());
        if (c.Before)
            Put(Path(), *c.Before);
        TSettingsFile settings(Path());
        ASSERT_TRUE(settings.WriteString(c.Section, c.Key, c.Value));
        EXPECT_EQ(Get(Path()), c.After);
        // Reads through the object that wrote, so a value it had kept from before the write would
        // show.
        EXPECT_EQ(settings.ReadString(c.Section, c.Key, "-"), c.Value);
    }
}

TEST_F(SettingsTest, WritesIntegersAndBooleansAsDecimalText) {
    // An empty file that exists. The first write opens the section without an empty line before
    // it, and later keys follow in the order of the calls.
    TSettingsFile settings = With("");
    ASSERT_TRUE(settings.WriteInteger("Options", "Sound", 2));
    ASSERT_TRUE(settings.WriteInteger("Options", "Offset", -15));
    ASSERT_TRUE(settings.WriteBool("Options", "AutoDice", true));
    ASSERT_TRUE(settings.WriteBool("Options", "FlashOnYourTurn", false));
    EXPECT_EQ(Get(Path()), "[Options]\nSound=2\nOffset=-15\nAutoDice=1\nFlashOnYourTurn=0\n");
}

TEST_F(SettingsTest, RefusesWhatWouldReadBackAsSomethingElse) {
    const std::string before = "[A]\nk=1\n";
    TSettingsFile settings = With(before);
    // A line break would split the value over two lines, of which only the first belongs to the
    // key.
    EXPECT_FALSE(settings.WriteString("A", "k", "two\nlines"));
    // Written as k=2=x, this would read back as the key k with the value 2=x.
    EXPECT_FALSE(settings.WriteString("A", "k=2", "x"));
    EXPECT_FALSE(settings.WriteString("A]", "k", "x"));
    EXPECT_FALSE(settings.WriteString("A", "", "x"));
    // A line that starts with a semicolon is a comment, so the key could never be found again.
    EXPECT_FALSE(settings.WriteString("A", ";k", "x"));
    // A refused write must leave the file exactly as it was, not only return false.
    EXPECT_EQ(Get(Path()), before);
}

TEST_F(SettingsTest, FileIsNotHeldOpenAndKeepsItsPermissions) {
    TSettingsFile settings = With("[A]\nk=1\n");
    // Set before the write, so that a write which puts a new file in the old one's place has to
    // carry the permissions over.
    fs::permissions(Path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(settings.WriteString("A", "k", "2"));
    // Another program changing the file in between is seen by the next read.
    Put(Path(), "[A]\nk=3\n");
    // The same object is used as before the change, so it must go back to the file for each read.
    EXPECT_EQ(settings.ReadString("A", "k", ""), "3");
    EXPECT_EQ(fs::status(Path()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Tolvaren.ini"});
}

TEST_F(SettingsTest, WriteThroughALinkKeepsTheLink) {
    Put(Path("real.ini"), "[A]\nk=1\n");
    // The settings path is now a link to real.ini. Moving a new file over that path would replace
    // the link and leave real.ini with the old value; the checks below catch both.
    fs::create_symlink(Path("real.ini"), Path());
    TSettingsFile settings(Path());
    ASSERT_TRUE(settings.WriteString("A", "k", "2"));
    EXPECT_TRUE(fs::is_symlink(Path()));
    EXPECT_EQ(Get(Path("real.ini")), "[A]\nk=2\n");
}

TEST_F(SettingsTest, FailedWriteReturnsFalseAndLeavesTheOldFile) {
    // The parent folder does not exist, and the write is expected to fail instead of creating it.
    TSettingsFile inMissingFolder(Path("no/such/folder.ini"));
    EXPECT_FALSE(inMissingFolder.WriteString("A", "k", "1"));

    const std::string before = "[A]\nk=1\n";
    TSettingsFile settings = With(before);
    {
        // A file size limit makes the write run out of room, root or not.
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Going over the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it turns into an ordinary write error that the code under test can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Room for the 8 bytes already in the file but not for the 200 characters to come. Only
        // the soft limit is lowered, so it can be raised again without special rights.
        small.rlim_cur = 64;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = settings.WriteString("A", "k", std::string(200, 'x'));
        // Limit and handler are put back before the result is checked, so that the test's own
        // output is not held to 64 bytes.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written);
    }
    EXPECT_EQ(Get(Path()), before);
    // A half-written helper file would show up here as a second entry.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Tolvaren.ini"});
}

// The program's keys.

TEST_F(SettingsTest, BoardOptionsFallBackOneKeyAtATime) {
    // The values go by position: the second is Sound, the third HilightEnemyBuildings. The list
    // stops before NotifyOnYourTurn, which keeps its default.
    const TBoardOptions allSet{true, 2, 1, true, true, true, true};
    // Leaves out Sound and HilightEnemyBuildings, so each case can put its own values for these
    // two in front.
    const std::string allSetKeys = "AutoDice=1\nDefaultTradeOffer=1\nFlashOnYourTurn="
                                   "1\nDisableInvalidBuildOptions=1\nHilightYieldingTiles=1\n";
    // Sound takes 0 to 2, so both "loud" and 3 fall back to 0, and a highlight of -1 does the
    // same. In each of these cases the other keys must keep the values they were given: one bad
    // key does not reset the rest.
    const struct {
        const char* Name;
        std::string Text;
        TBoardOptions Expected;
    } cases[] = {
        {"missing file", "", TBoardOptions{}},
        {"all set, section in other case", "[options]\nsound=2\nhilightenemybuildings=1\n" + allSetKeys,
         allSet},
        {"sound holding text keeps the rest", "[Options]\nSound=loud\nHilightEnemyBuildings=1\n" + allSetKeys,
         TBoardOptions{true, 0, 1, true, true, true, true}},
        {"sound out of range keeps the rest", "[Options]\nSound=3\nHilightEnemyBuildings=1\n" + allSetKeys,
         TBoardOptions{true, 0, 1, true, true, true, true}},
        {"highlight out of range keeps the rest",
         "[Options]\nSound=2\nHilightEnemyBuildings=-1\n" + allSetKeys,
         TBoardOptions{true, 2, 0, true, true, true, true}},
        {"booleans other than 1 are off", "[Options]\nAutoDice=yes\nFlashOnYourTurn=1\n",
         TBoardOptions{false, 0, 0, false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReadBoardOptions(With(c.Text)), c.Expected);
    }
}

TEST_F(SettingsTest, BoardOptionsWrittenAtExitReadBackAndKeepTheRest) {
    // Sound=loud is replaced where it stands, the missing keys are added at the end of [Options],
    // and port and [LastUsed] are not touched.
    TSettingsFile settings = With("[Options]\nport=2000\nSound=loud\n[LastUsed]\nMap=isle.map\n");
    const TBoardOptions options{true, 2, 2, false, true, false, true, false};
    WriteBoardOptions(settings, options);
    EXPECT_EQ(Get(Path()),
              "[Options]\nport=2000\nSound=2\nAutoDice=1\nHilightEnemyBuildings=2\nDefaultTradeOffer=0\n"
              "FlashOnYourTurn=1\nDisableInvalidBuildOptions=0\nHilightYieldingTiles=1\nNotifyOnYourTurn=0\n"
              "[LastUsed]\nMap=isle.map\n");
    // Reading the file back must give equal options, so writer and reader have to agree on key
    // names and on how each value is spelled.
    EXPECT_EQ(ReadBoardOptions(settings), options);
}

TEST_F(SettingsTest, ChatSettings) {
    TChatSettings expected;
    expected.OldMethod = true;
    expected.AutoPopup = true;
    // The keys count from 1 and the array from 0: F1 is entry 0 and F12 is entry 11. F13 has no
    // entry and is ignored.
    expected.FunctionKeys[0] = "Good luck, all!";
    expected.FunctionKeys[11] = "bye";
    EXPECT_EQ(ReadChatSettings(
                  With("[chatmessages]\nOldMethod=1\nAutoPopup=1\nF1=Good luck, all!\nf12=bye\nF13=no\n")),
              expected);
    // Only 1 turns a switch on, so a 2 leaves everything at its default.
    EXPECT_EQ(ReadChatSettings(With("[ChatMessages]\nOldMethod=2\n")), TChatSettings{});
}

TEST_F(SettingsTest, ListenPortAndMaxVoices) {
    // Each text is tried under both keys. A port must lie between 1 and 65535, and anything else
    // gives 20931. Voices treat bad input in two ways: a missing or unreadable number gives 1,
    // while zero or less gives DefaultMaxVoices. There is no upper limit for them at 65535, so
    // 65536 is accepted as voices but refused as a port.
    const struct {
        const char* Text; // the value, or nullptr for no key
        int Port;
        int Voices;
    } cases[] = {
        {nullptr, 20931, 1},
        {"abc", 20931, 1},
        {"", 20931, 1},
        {"0", 20931, DefaultMaxVoices},
        {"-2", 20931, DefaultMaxVoices},
        {"1", 1, 1},
        {"3", 3, 3},
        {"65535", 65535, 65535},
        {"65536", 20931, 65536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text ? c.Text : "no key");
        const std::string value = c.Text ? c.Text : "";
        // No text means an empty file without the keys; an empty text means both keys are there
        // with nothing after the equals sign.
        const TSettingsFile settings =
            With(c.Text ? "[OPTIONS]\nPort=" + value + "\nMaxVoices=" + value + "\n" : "");
        EXPECT_EQ(ReadListenPort(settings), c.Port);
        EXPECT_EQ(ReadMaxVoices(settings), c.Voices);
    }
}

// The sound table: the program's folder with a few sound files in it.
class SoundTableTest : public SettingsTest {
protected:
    void SetUp() override {
        // Has to run first, since it checks the temporary folder on which the paths below are
        // built.
        SettingsTest::SetUp();
        // A level below the settings file, so a name wrongly resolved against the settings file's
        // folder finds nothing.
        ProgramFolder = Folder.path().toStdString() + "/program";
        fs::create_directories(ProgramFolder + "/sounds");
        Put(ProgramFolder + "/sounds/chat.wav", "RIFF");
        Put(ProgramFolder + "/win.wav", "RIFF");
    }

    std::string ProgramFolder;
};

TEST_F(SoundTableTest, NoSoundsSectionGainsEveryEventWithAnEmptyValue) {
    const std::string before = "[Options]\nSound=2\n";
    TSettingsFile settings = With(before);
    // Building the table also writes: events missing from the section are added to the file. With
    // no names given, the table stays empty.
    EXPECT_EQ(BuildSoundTable(settings, ProgramFolder), TSoundTable{});

    // The new section follows an empty line, with one line for each event in the order of
    // EventSoundNames.
    std::string expected = before + "\n[Sounds]\n";
    for (const auto name : EventSoundNames)
        expected += std::string(name) + "=\n";
    EXPECT_EQ(Get(Path()), expected);
    // Listed once: the next start finds nothing to add.
    EXPECT_EQ(BuildSoundTable(settings, ProgramFolder), TSoundTable{});
    EXPECT_EQ(Get(Path()), expected);
}

TEST_F(SoundTableTest, NamesResolveAgainstTheProgramFolderAndMustExist) {
    // The current folder holds a file by a listed name too; it must not be the one found.
    const fs::path startFolder = fs::current_path();
    const std::string otherFolder = Folder.path().toStdString() + "/elsewhere";
    fs::create_directories(otherFolder);
    Put(otherFolder + "/error.wav", "RIFF");
    // error.wav exists only in this folder. If soError got a path, the name was resolved against
    // the current folder instead of the program's.
    fs::current_path(otherFolder);

    // One entry for each way a name can turn out: relative and found, absolute and found, missing,
    // present only in the current folder, "-", a folder instead of a file, and empty. Only the
    // first two may give a sound.
    TSettingsFile settings = With("[sounds]\nsoChat=sounds/chat.wav\nsoWinner=" + ProgramFolder +
                                  "/win.wav\nsoLoser=sounds/lost.wav\nsoError=error.wav\nsoDefault=-\n"
                                  "soYourTurn=sounds\nsoMoveKnight=\n");
    const TSoundTable table = BuildSoundTable(settings, ProgramFolder);
    fs::current_path(startFolder);

    TSoundTable expected;
    expected[soChat] = ProgramFolder + "/sounds/chat.wav";
    expected[soWinner] = ProgramFolder + "/win.wav";
    EXPECT_EQ(table, expected);
    // Keys that were there keep their text; "-" counts as absent.
    EXPECT_EQ(settings.ReadString("Sounds", "soLoser", ""), "sounds/lost.wav");
    // The fallback "?" shows that the key is still there, its "-" replaced by an empty value.
    EXPECT_EQ(settings.ReadString("Sounds", "soDefault", "?"), "");
    // The seven events listed above are not added a second time; only the others are, which gives
    // one key for each event.
    EXPECT_EQ(settings.ReadSection("Sounds").size(), std::size_t{EventSoundCount});
}

} // namespace
} // namespace kelvo::app
