// How an event becomes a sound: the mode, the limit of voices, the fallbacks to the default sound
// and the beep, and the list of sounds playing; then the Qt Multimedia back end and the generated
// sound set beside the program.

#include "app/qt_sound_back_end.h"
#include "app/sounds.h"
#include "support/qt_app.h"
#include "support/recording_sounds.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace kelvo::app {
namespace {

namespace fs = std::filesystem;

// A player in sound mode 2 with `listed` sounds already playing, the calls so far forgotten.
struct TPlayerWithSounds {
    // Fills the list by playing the default sound, which gives devices 1 up to `listed`. A sound
    // is turned away only at MaxVoices + 2 listed, so with the limit set to `listed` each of these
    // gets through. The calls made on the way are cleared, so a test sees only its own.
    explicit TPlayerWithSounds(int listed) {
        Player.SoundMode = 2;
        Player.MaxVoices = listed;
        Player.Files[soDefault] = "/s/default.wav";
        for (int i = 0; i < listed; ++i)
            Player.PlaySound(soDefault);
        BackEnd.Calls.clear();
    }
    // Declared before Player, which is built with it, and so destroyed after Player.
    test::TRecordingBackEnd BackEnd;
    TSoundPlayer Player{BackEnd};
};

using TCalls = std::vector<std::string>;

TEST(SoundPlayerTest, PlaySound) {
    // Sounds are skipped once the list holds MaxVoices + 2: with one voice two listed still let a
    // third start and three do not; with four voices five do and six do not. The limit is tested
    // before the mode, so a full list silences the beep of mode 1 too. A failed open or start ends
    // in a beep and leaves nothing listed, and a device that opened but would not start is closed
    // first.
    const struct {
        const char* Name;
        int Mode;
        int MaxVoices;
        int Listed;
        bool ChatFile;
        bool DefaultFile;
        bool OpenFails;
        bool StartFails;
        TCalls Calls;
        std::vector<int> Playing;
    } cases[] = {
        {"mode 0 is silent", 0, 1, 0, true, true, false, false, {}, {}},
        {"mode 1 beeps", 1, 1, 0, true, true, false, false, {"beep"}, {}},
        {"mode 2 plays the event's file",
         2,
         1,
         0,
         true,
         true,
         false,
         false,
         {"open /s/chat.wav", "start 1"},
         {1}},
        {"without the event's file the default's",
         2,
         1,
         0,
         false,
         true,
         false,
         false,
         {"open /s/default.wav", "start 1"},
         {1}},
        {"without any file a beep", 2, 1, 0, false, false, false, false, {"beep"}, {}},
        {"open failure beeps", 2, 1, 0, true, true, true, false, {"open /s/chat.wav", "beep"}, {}},
        {"start failure closes and beeps",
         2,
         1,
         0,
         true,
         true,
         false,
         true,
         {"open /s/chat.wav", "start 1", "close 1", "beep"},
         {}},
        {"one voice: starts with two listed",
         2,
         1,
         2,
         true,
         true,
         false,
         false,
         {"open /s/chat.wav", "start 3"},
         {1, 2, 3}},
        {"one voice: skipped with three listed", 2, 1, 3, true, true, false, false, {}, {1, 2, 3}},
        {"one voice: no beep either with three listed", 1, 1, 3, true, true, false, false, {}, {1, 2, 3}},
        {"four voices: starts with five listed",
         2,
         4,
         5,
         true,
         true,
         false,
         false,
         {"open /s/chat.wav", "start 6"},
         {1, 2, 3, 4, 5, 6}},
        {"four voices: skipped with six listed", 2, 4, 6, true, true, false, false, {}, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPlayerWithSounds fixture(c.Listed);
        TSoundPlayer& player = fixture.Player;
        // Set only after the fixture has filled its list, so modes 0 and 1 and a lower limit apply
        // to the one call under test.
        player.SoundMode = c.Mode;
        player.MaxVoices = c.MaxVoices;
        // An empty name means that the event has no file.
        player.Files[soChat] = c.ChatFile ? "/s/chat.wav" : "";
        player.Files[soDefault] = c.DefaultFile ? "/s/default.wav" : "";
        fixture.BackEnd.OpenFails = c.OpenFails;
        fixture.BackEnd.StartFails = c.StartFails;
        player.PlaySound(soChat);
        EXPECT_EQ(fixture.BackEnd.Calls, c.Calls);
        EXPECT_EQ(player.Playing(), c.Playing);
    }
}

TEST(SoundPlayerTest, FinishedSoundIsClosedAndDroppedEvenWhenItWillNotClose) {
    // A close that fails is tried once more and no further: with two failures there are still just
    // two calls. The device leaves the list either way, since one that stayed would take up a
    // voice for good.
    const struct {
        int CloseFailures;
        TCalls Calls;
    } cases[] = {
        {0, {"close 2"}},
        {1, {"close 2", "close 2"}},
        {2, {"close 2", "close 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CloseFailures);
        TPlayerWithSounds fixture(3);
        fixture.BackEnd.CloseFailures = c.CloseFailures;
        fixture.Player.SoundFinished(2);
        EXPECT_EQ(fixture.BackEnd.Calls, c.Calls);
        EXPECT_EQ(fixture.Player.Playing(), (std::vector<int>{1, 3}));
    }
}

TEST(SoundPlayerTest, HousekeepingClosesEverySoundOnlyWhenMoreThanFourAreListed) {
    // Four is the most that may stay; at five all are closed, not only the one too many.
    TPlayerWithSounds four(4);
    four.Player.EndOfTurnHousekeeping();
    EXPECT_EQ(four.BackEnd.Calls, TCalls{});
    EXPECT_EQ(four.Player.Playing(), (std::vector<int>{1, 2, 3, 4}));

    TPlayerWithSounds five(5);
    five.Player.EndOfTurnHousekeeping();
    EXPECT_EQ(five.BackEnd.Calls, (TCalls{"close 1", "close 2", "close 3", "close 4", "close 5"}));
    EXPECT_TRUE(five.Player.Playing().empty());
}

TEST(SoundPlayerTest, CloseAllAtExit) {
    TPlayerWithSounds two(2);
    two.Player.CloseAll();
    EXPECT_EQ(two.BackEnd.Calls, (TCalls{"close 1", "close 2"}));
    EXPECT_TRUE(two.Player.Playing().empty());
}

// The sound set is generated into the program's folder before the program is built.
fs::path SoundFolder() {
    // TV_GAME_PATH is the path of the program's file, so its parent is the folder that the sounds
    // lie in.
    return fs::path(TV_GAME_PATH).parent_path() / "sounds";
}

// Stream buffer iterators take each byte as it is, white space included. A file that cannot be
// opened gives an empty vector, which the caller's size check catches.
std::vector<unsigned char> Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Puts a little-endian number together from its highest byte down. For the bytes 22 56 in
// hexadecimal it takes 56 first, shifts it up and adds 22, giving 5622, which is 22050. The offset
// and size must lie within the bytes, as nothing here checks them.
std::uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

TEST(SoundSetTest, OneShortMonoWaveFilePerEvent) {
    // Holds whole files, so two events with the same sound would leave it smaller than the number
    // of events.
    std::set<std::vector<unsigned char>> distinct;
    for (const auto name : EventSoundNames) {
        SCOPED_TRACE(name);
        const auto wave = Bytes(SoundFolder() / (std::string(name) + ".wav"));
        // An ASSERT, because the reads below go up to byte 43 and would run past the end of a
        // shorter file.
        ASSERT_GT(wave.size(), 44u);
        EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
        // This size field leaves out the four letters before it and its own four bytes.
        EXPECT_EQ(Little(wave, 4, 4), wave.size() - 8);
        EXPECT_EQ(std::string(wave.begin() + 8, wave.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Little(wave, 20, 2), 1u);     // PCM
        EXPECT_EQ(Little(wave, 22, 2), 1u);     // mono
        EXPECT_EQ(Little(wave, 24, 4), 22050u); // samples per second
        EXPECT_EQ(Little(wave, 34, 2), 16u);    // bits per sample
        EXPECT_EQ(std::string(wave.begin() + 36, wave.begin() + 40), "data");
        const std::uint32_t dataBytes = Little(wave, 40, 4);
        // The sound data must fill everything after the 44 bytes of header, with no further chunk
        // behind it.
        EXPECT_EQ(dataBytes, wave.size() - 44);
        // Two bytes make one sample, so half the byte count divided by the rate gives seconds:
        // 4410 bytes are 2205 samples, or 0.1 seconds.
        const double seconds = dataBytes / 2 / 22050.0;
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, 0.6);
        distinct.insert(wave);
    }
    EXPECT_EQ(distinct.size(), std::size_t{EventSoundCount});
}

// Qt Multimedia without an audio device, as on the machines that run these tests: nothing may
// crash or hang, and a sound that cannot play is reported finished.
class QtSoundBackEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        ASSERT_TRUE(Folder.isValid());
    }

    QTemporaryDir Folder;
    TQtSoundBackEnd BackEnd;
};

TEST_F(QtSoundBackEndTest, OpensStartsAndClosesAGeneratedSound) {
    const std::string chat = (SoundFolder() / "soChat.wav").string();
    // Opening the same file twice gives two separate devices. Numbers start at 1, which leaves 0
    // to mean that the open failed.
    const int first = BackEnd.Open(chat);
    const int second = BackEnd.Open(chat);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(BackEnd.Start(first));
    EXPECT_TRUE(BackEnd.Close(first));
    // A closed device is gone: closing or starting it again returns false, while the second device
    // is unaffected.
    EXPECT_FALSE(BackEnd.Close(first));
    EXPECT_FALSE(BackEnd.Start(first));
    EXPECT_TRUE(BackEnd.Close(second));
    EXPECT_EQ(BackEnd.Open(Folder.path().toStdString() + "/missing.wav"), 0);
    // Four bytes are too few to be accepted, so this already fails in Open, unlike the broken file
    // of the next test.
    const std::string tooShort = Folder.path().toStdString() + "/short.wav";
    std::ofstream(tooShort) << "RIFF";
    EXPECT_EQ(BackEnd.Open(tooShort), 0);
    BackEnd.WaitForLoading(10000);
}

TEST_F(QtSoundBackEndTest, SoundThatCannotPlayIsReportedFinishedLater) {
    // A hundred bytes that are no wave file: enough for Open to accept, so the failure only comes
    // while the sound is being loaded.
    const std::string broken = Folder.path().toStdString() + "/broken.wav";
    std::ofstream(broken) << std::string(100, 'x');
    TSoundPlayer player(BackEnd);
    player.SoundMode = 2;
    player.Files[soError] = broken;
    // Connected before the spy. Direct connections run in the order they were made, so the player
    // has dealt with the signal by the time the spy records it.
    QObject::connect(&BackEnd, &TQtSoundBackEnd::Finished,
                     [&player](int device) { player.SoundFinished(device); });
    QSignalSpy finished(&BackEnd, &TQtSoundBackEnd::Finished);

    player.PlaySound(soError);
    EXPECT_EQ(player.Playing(), std::vector<int>{1});
    // Nothing may be reported during PlaySound itself; at this point the sound still counts as
    // playing.
    EXPECT_EQ(finished.count(), 0);
    // Runs the event loop until the signal comes, for at most ten seconds.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.takeFirst().at(0).toInt(), 1);
    EXPECT_TRUE(player.Playing().empty());
    // The player closed the device when it was told of the end, so there is nothing left to close.
    EXPECT_FALSE(BackEnd.Close(1));
    BackEnd.WaitForLoading(10000);
}

} // namespace
} // namespace kelvo::app
