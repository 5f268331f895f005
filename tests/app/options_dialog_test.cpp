// The options dialog: it lists the sounds and the chat messages of the settings file, edits them in
// its lists, and "Ok" keeps every change while "Cancel" keeps none.

#include "app/options_dialog.h"
#include "app/qt_sound_back_end.h"
#include "support/qt_app.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace kelvo::app {
namespace {

class OptionsDialog : public ::testing::Test {
protected:
    // Creates the application here and not in a member, because the fixture holds no widgets; the
    // tests build their dialogs after this has run.
    void SetUp() override {
        test::QtApp();
        ASSERT_TRUE(Folder.isValid());
        // The stream is a temporary, so the file is written and closed at the end of the
        // statement. Opening it this way also empties an existing file, which lets a test call
        // SetUp again for a fresh start.
        std::ofstream(Path()) << "[Sounds]\nsoDefault=sounds/soDefault.wav\nsoChat=\n"
                                 "[ChatMessages]\nF1=hello, all\nF2=well played\n";
    }
    std::string Path() const { return Folder.filePath(QStringLiteral("Tolvaren.ini")).toStdString(); }
    QStringList Lines(const QListWidget* list) const {
        QStringList lines;
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        return lines;
    }

    QTemporaryDir Folder;
    // Constructed before SetUp writes the file, so the dialog can list its contents only if they
    // are read later than this.
    TSettingsFile Settings{Path()};
    TBoardOptions Options;
};

TEST_F(OptionsDialog, ListsTheSoundsAndChatMessagesOfTheSettingsFile) {
    Options.SoundMode = 1;
    TfrmOptions dialog(Settings, Options, Folder.path());
    EXPECT_EQ(dialog.windowTitle(), "Tolvaren - Game options");
    EXPECT_EQ(Lines(dialog.lstSounds), (QStringList{"soDefault=sounds/soDefault.wav", "soChat="}));
    // The file sets F1 and F2; the dialog fills up the list to twelve keys with empty messages.
    EXPECT_EQ(Lines(dialog.lstChat), (QStringList{"F1=hello, all", "F2=well played", "F3=", "F4=", "F5=", "F6=",
                                                  "F7=", "F8=", "F9=", "F10=", "F11=", "F12="}));
    EXPECT_TRUE(dialog.rbBeep->isChecked());
    dialog.show();
    test::SaveScreenshot(dialog, QStringLiteral("options_dialog"));
}

TEST_F(OptionsDialog, OkKeepsTheEditsAndCancelKeepsNone) {
    for (const bool ok : {false, true}) {
        // Writes the file afresh for the second round, so that "Ok" does not start from what the
        // round before left behind.
        SetUp();
        Options = {};
        TfrmOptions dialog(Settings, Options, Folder.path());
        dialog.lstSounds->setCurrentRow(1);
        // The path is given in full, inside the folder the dialog was told about, and is stored
        // relative to it as "sounds/blip.wav". The file itself is not created.
        dialog.SetSelectedSound(Folder.filePath(QStringLiteral("sounds/blip.wav")));
        dialog.lstChat->setCurrentRow(1);
        EXPECT_EQ(dialog.edtMessage->text(), "well played");
        // The message has an equals sign of its own. It comes back whole only if the line F2=gg =
        // good game is split at the first sign.
        dialog.edtMessage->setText(QStringLiteral("gg = good game"));
        dialog.StoreMessage();
        dialog.chkAutoDice->setChecked(true);
        // setChecked does not send the clicked signal a user's click does. The test about a
        // missing audio output uses click() for that reason.
        dialog.rbCustom->setChecked(true);
        if (ok)
            dialog.accept();
        else
            dialog.reject();
        // A new object reads the file from disk, so the checks see what was really saved and not
        // what the dialog's own object remembers.
        const TSettingsFile settings(Path());
        // The section is written as [Sounds] and asked for as "sounds", so section names are
        // matched without regard to case.
        EXPECT_EQ(settings.ReadString("sounds", "soChat", "?"), ok ? "sounds/blip.wav" : "") << "ok " << ok;
        EXPECT_EQ(settings.ReadString("ChatMessages", "F2", "?"), ok ? "gg = good game" : "well played");
        EXPECT_EQ(settings.ReadString("ChatMessages", "F1", "?"), "hello, all");
        EXPECT_EQ(Options.AutoDice, ok);
        EXPECT_EQ(Options.SoundMode, ok ? 2 : 0);
    }
}

// A first settings file holds no ready-made messages; all twelve can still be set and are kept.
TEST_F(OptionsDialog, EveryReadyMadeMessageCanBeSetAlsoWhenNoneWasSetBefore) {
    // Replaces the file from SetUp with a section that has two settings but not one message.
    std::ofstream(Path()) << "[ChatMessages]\nOldMethod=0\nAutoPopup=1\n";
    TSettingsFile settings(Path());
    TfrmOptions dialog(settings, Options, Folder.path());
    ASSERT_EQ(dialog.lstChat->count(), 12) << "the other keys of the section are no messages";
    EXPECT_EQ(dialog.lstChat->item(11)->text(), "F12=");
    dialog.lstChat->setCurrentRow(2);
    QTest::keyClicks(dialog.edtMessage, QStringLiteral("your turn!"));
    // Return stores the typed text in the selected row; the other test calls StoreMessage for the
    // same step.
    QTest::keyClick(dialog.edtMessage, Qt::Key_Return);
    EXPECT_EQ(dialog.lstChat->item(2)->text(), "F3=your turn!");
    dialog.accept();
    // The index counts from 0, so entry 2 is the key F3.
    EXPECT_EQ(ReadChatSettings(TSettingsFile(Path())).FunctionKeys[2], "your turn!");
    // Saving the messages must leave the other settings of the same section alone.
    EXPECT_EQ(TSettingsFile(Path()).ReadString("ChatMessages", "OldMethod", "?"), "0");
}

TEST_F(OptionsDialog, CustomSoundsWithoutAnAudioOutputAreRefused) {
    if (WaveOutputCount() > 0)
        GTEST_SKIP() << "this machine has an audio output";
    Options.SoundMode = 1;
    TfrmOptions dialog(Settings, Options, Folder.path());
    dialog.show();
    QString said;
    // Set up before the click, which blocks while the message box is open. The timer fires inside
    // the box's event loop, notes the text and closes it; otherwise the test would hang.
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said = box->text();
            box->accept();
        }
    });
    dialog.rbCustom->click();
    EXPECT_EQ(said, "No soundcard present");
    // The refusal puts the choice back to the former mode, so "Ok" afterwards stores that mode and
    // not the refused one.
    EXPECT_TRUE(dialog.rbBeep->isChecked());
    dialog.accept();
    EXPECT_EQ(Options.SoundMode, 1);
}

} // namespace
} // namespace kelvo::app
