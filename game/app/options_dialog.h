#pragma once
// The options dialog: the board's options, the sound file of every event and the ready-made chat
// messages. "Ok" keeps what was changed: the board's options for this run (written at exit like
// every option), the sounds, the chat messages, the chat pop-up and the score file at once in the
// settings file.

#include "app/program_settings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QLabel;

namespace kelvo::app {

class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    TfrmOptions(TSettingsFile& settings, TBoardOptions& options, QString programFolder,
                QWidget* parent = nullptr);

    // Graphics
    QCheckBox* chkHilightActions;
    QCheckBox* chkHilightYielding;
    QCheckBox* chkDisableInvalid;
    QCheckBox* chkFlashOnTurn;
    QCheckBox* chkNotifyOnTurn;
    // Sound
    QRadioButton* rbNoSound;
    QRadioButton* rbBeep;
    QRadioButton* rbCustom;
    QListWidget* lstSounds;
    // Chat
    QCheckBox* chkAutoPopup;
    QListWidget* lstChat;
    QLineEdit* edtMessage;
    // Misc
    QCheckBox* chkSaveScore;
    QLineEdit* edtScoreFile;
    QCheckBox* chkAutoDice;
    QCheckBox* chkDefaultTradeOffer;
    // Personal
    QCheckBox* chkSendPortrait;
    QLineEdit* edtPortrait;
    QLabel* imgPortrait;
    QLineEdit* edtRankingId;

    // "Browse" of the sound page with the file already chosen: stored relative to the program's folder.
    void SetSelectedSound(const QString& file);
    // Leaving the message box or Enter in it.
    void StoreMessage();

    void accept() override;

private:
    QWidget* GraphicsPage();
    QWidget* SoundPage();
    QWidget* ChatPage();
    QWidget* MiscPage();
    QWidget* PersonalPage();
    void BrowseSound();
    void BrowseScoreFile();
    void BrowsePortrait();

    TSettingsFile& Settings;
    TBoardOptions& Options;
    QString ProgramFolder;
};

} // namespace kelvo::app
