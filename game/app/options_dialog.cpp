/*
 * Shows the player's options on five tabs and takes them over when OK is pressed. The page methods
 * fill the controls from two sources: TBoardOptions for switches held in memory, and the settings
 * file for sounds, chat messages and the score file. Until then the browse buttons and the message
 * field change only the controls, with the lists keeping each entry as a "key=value" line. accept
 * copies the switches back, writes the file entries, and closes the window only if the writing
 * worked.
 */
#include "app/options_dialog.h"

#include "app/named_widget.h"
#include "app/qt_sound_back_end.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvo::app {

namespace {

constexpr char SoundsSection[] = "Sounds";
constexpr char ChatSection[] = "ChatMessages";
constexpr char OptionsSection[] = "Options";
constexpr char AutoPopupKey[] = "AutoPopup";
constexpr int PortraitSize = 96;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Fills a list with lines that KeyOf and ValueOf can take apart again; WriteSection later reads
// these texts back, so the format must stay the same in all of them.
void ListSection(QListWidget* list, const TSettingsFile& settings, const char* section) {
    for (const auto& [key, value] : settings.ReadSection(section))
        list->addItem(Text(key) + QLatin1Char('=') + Text(value));
}

// A line "key=value" of the lists; the value may itself hold "=".
QString KeyOf(const QString& line) {
    // Cuts at the first "=": "F1=a=b" has the key "F1" and, in ValueOf, the value "a=b".
    return line.section(QLatin1Char('='), 0, 0);
}
QString ValueOf(const QString& line) {
    return line.section(QLatin1Char('='), 1);
}

// Writes a key for each row and removes none, so keys of the section that are not in the list are
// left alone here.
bool WriteSection(TSettingsFile& settings, const char* section, const QListWidget* list) {
    bool written = true;
    for (int row = 0; row < list->count(); ++row) {
        const QString line = list->item(row)->text();
        // The write stands before the && so that it still runs after an earlier one failed; the
        // other way round, the first failure would skip the remaining rows.
        written =
            settings.WriteString(section, KeyOf(line).toStdString(), ValueOf(line).toStdString()) && written;
    }
    return written;
}

// The layout makes the new page the parent of the widgets, so they are deleted with it. The
// stretch at the end keeps them together at the top.
QWidget* Page(std::initializer_list<QWidget*> widgets) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return page;
}

QWidget* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // Without its own margins a row lines up with the single widgets above and below it on the
    // page.
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return row;
}

} // namespace

TfrmOptions::TfrmOptions(TSettingsFile& settings, TBoardOptions& options, QString programFolder,
                         QWidget* parent)
    : QDialog(parent), chkHilightActions(Named(new QCheckBox(QStringLiteral("Hilight opponents actions")),
                                               "chkHilightActions")),
      chkHilightYielding(
          Named(new QCheckBox(QStringLiteral("Hilight yielding tiles")), "chkHilightYielding")),
      chkDisableInvalid(
          Named(new QCheckBox(QStringLiteral("Disable invalid build-options")), "chkDisableInvalid")),
      chkFlashOnTurn(Named(new QCheckBox(QStringLiteral("Flash on your turn")), "chkFlashOnTurn")),
      chkNotifyOnTurn(Named(new QCheckBox(QStringLiteral("Notify on your turn")), "chkNotifyOnTurn")),
      rbNoSound(Named(new QRadioButton(QStringLiteral("No sound")), "rbNoSound")),
      rbBeep(Named(new QRadioButton(QStringLiteral("Beep")), "rbBeep")),
      rbCustom(Named(new QRadioButton(QStringLiteral("Custom")), "rbCustom")),
      lstSounds(Named(new QListWidget, "lstSounds")),
      chkAutoPopup(Named(new QCheckBox(QStringLiteral("Auto-popup chat-window")), "chkAutoPopup")),
      lstChat(Named(new QListWidget, "lstChat")), edtMessage(Named(new QLineEdit, "edtMessage")),
      chkSaveScore(Named(new QCheckBox(QStringLiteral("Save score on exit")), "chkSaveScore")),
      edtScoreFile(Named(new QLineEdit, "edtScoreFile")),
      chkAutoDice(Named(new QCheckBox(QStringLiteral("Auto-dice")), "chkAutoDice")),
      chkDefaultTradeOffer(
          Named(new QCheckBox(QStringLiteral("Default trade offer")), "chkDefaultTradeOffer")),
      chkSendPortrait(
          Named(new QCheckBox(QStringLiteral("Send portrait (96 x 96 x 256 colors)")), "chkSendPortrait")),
      edtPortrait(Named(new QLineEdit, "edtPortrait")), imgPortrait(Named(new QLabel, "imgPortrait")),
      edtRankingId(Named(new QLineEdit, "edtRankingId")), Settings(settings), Options(options),
      ProgramFolder(std::move(programFolder)) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Tolvaren - Game options"));

    // The page methods place controls that the initialiser list has already made, and they read
    // Settings and Options, so they can run only from here on.
    auto* pages = new QTabWidget;
    pages->addTab(GraphicsPage(), QStringLiteral("Graphics"));
    pages->addTab(SoundPage(), QStringLiteral("Sound"));
    pages->addTab(ChatPage(), QStringLiteral("Chat"));
    pages->addTab(MiscPage(), QStringLiteral("Misc"));
    pages->addTab(PersonalPage(), QStringLiteral("Personal"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    // OK runs the accept below, which may keep the dialog open; Cancel goes to reject without
    // reading the controls.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmOptions::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmOptions::reject);
    resize(460, 400);
}

QWidget* TfrmOptions::GraphicsPage() {
    // The option is a number, but the box knows just on and off: anything other than 0 shows as
    // checked, and accept takes care not to lose the number.
    chkHilightActions->setChecked(Options.HilightEnemyBuildings != 0);
    chkHilightYielding->setChecked(Options.HilightYieldingTiles);
    chkDisableInvalid->setChecked(Options.DisableInvalidBuildOptions);
    chkFlashOnTurn->setChecked(Options.FlashOnYourTurn);
    chkNotifyOnTurn->setChecked(Options.NotifyOnYourTurn);
    chkNotifyOnTurn->setToolTip(
        QStringLiteral("When your turn begins while the game is in the background: the taskbar entry "
                       "asks for attention and the desktop shows a note"));
    return Page({chkHilightActions, chkHilightYielding, chkDisableInvalid, chkFlashOnTurn, chkNotifyOnTurn});
}

// Sound mode 2 is custom, 1 is beep and any other value is shown as no sound; accept writes the
// same numbers back.
QWidget* TfrmOptions::SoundPage() {
    (Options.SoundMode == 2 ? rbCustom : Options.SoundMode == 1 ? rbBeep : rbNoSound)->setChecked(true);
    // Sound files need an audio output, as the board's menu says too.
    connect(rbCustom, &QRadioButton::clicked, this, [this] {
        // Runs on the player's click, not on the setChecked above, so opening the dialog gives no
        // warning. Without an output the choice falls back to beep if the stored mode is 1,
        // otherwise to no sound, even when the stored mode was custom.
        if (WaveOutputCount() > 0)
            return;
        QMessageBox::warning(this, windowTitle(), QStringLiteral("No soundcard present"));
        (Options.SoundMode == 1 ? rbBeep : rbNoSound)->setChecked(true);
    });
    ListSection(lstSounds, Settings, SoundsSection);
    auto* browse = Named(new QPushButton(QStringLiteral("Browse")), "btBrowseSound");
    connect(browse, &QPushButton::clicked, this, &TfrmOptions::BrowseSound);
    auto* page = Page({Row({rbNoSound, rbBeep, rbCustom}), lstSounds, browse});
    // The cast holds because Page gives its widget a QVBoxLayout. With factor 1 against the 0 of
    // Page's closing stretch, the list takes the spare height.
    static_cast<QVBoxLayout*>(page->layout())->setStretchFactor(lstSounds, 1);
    return page;
}

QWidget* TfrmOptions::ChatPage() {
    chkAutoPopup->setChecked(Settings.ReadBool(ChatSection, AutoPopupKey, false));
    // The twelve ready-made messages, set or not; the section's other keys are not messages.
    const TChatSettings chat = ReadChatSettings(Settings);
    // Index 0 is F1, hence the + 1. The message is appended after arg has run, so a "%1" inside it
    // is kept as typed.
    for (std::size_t key = 0; key < chat.FunctionKeys.size(); ++key)
        lstChat->addItem(QStringLiteral("F%1=").arg(key + 1) + Text(chat.FunctionKeys[key]));
    // Shows just the part behind the first "=", so the player cannot change the key. Row -1, when
    // nothing is selected, empties the field.
    connect(lstChat, &QListWidget::currentRowChanged, this, [this](int row) {
        edtMessage->setText(row < 0 ? QString() : ValueOf(lstChat->item(row)->text()));
    });
    // Sent on Enter and when the field loses focus, so the edit reaches its row in the list, which
    // is what accept writes.
    connect(edtMessage, &QLineEdit::editingFinished, this, &TfrmOptions::StoreMessage);
    return Page({chkAutoPopup, lstChat, new QLabel(QStringLiteral("Modify selected message")), edtMessage});
}

QWidget* TfrmOptions::MiscPage() {
    // There is no separate on/off setting: a stored file name is what means that the score is
    // saved.
    const QString scoreFile = Text(Settings.ReadString(OptionsSection, ScoreFileKey, ""));
    chkSaveScore->setChecked(!scoreFile.isEmpty());
    edtScoreFile->setText(scoreFile);
    chkAutoDice->setChecked(Options.AutoDice);
    chkDefaultTradeOffer->setChecked(Options.DefaultTradeOffer);
    auto* browse = Named(new QPushButton(QStringLiteral("...")), "btBrowseScore");
    connect(browse, &QPushButton::clicked, this, &TfrmOptions::BrowseScoreFile);
    return Page({chkSaveScore, Row({edtScoreFile, browse}), chkAutoDice, chkDefaultTradeOffer});
}

// The portrait and the ranking ID are chosen but go nowhere: no game message carries them.
QWidget* TfrmOptions::PersonalPage() {
    imgPortrait->setFixedSize(PortraitSize, PortraitSize);
    imgPortrait->setFrameShape(QFrame::Box);
    // The picture is stretched to the 96 x 96 label, whatever its own size and proportions.
    imgPortrait->setScaledContents(true);
    auto* browse = Named(new QPushButton(QStringLiteral("...")), "btBrowsePortrait");
    connect(browse, &QPushButton::clicked, this, &TfrmOptions::BrowsePortrait);
    auto* note = new QLabel(
        QStringLiteral("A ranking ID is obtained by registering with an outside ranking service."));
    note->setWordWrap(true);
    return Page({chkSendPortrait, Row({edtPortrait, browse}), imgPortrait,
                 new QLabel(QStringLiteral("Ranking ID")), edtRankingId, note});
}

void TfrmOptions::BrowseSound() {
    const QListWidgetItem* item = lstSounds->currentItem();
    if (item == nullptr)
        return;
    const QString current = ValueOf(item->text());
    // A stored name is taken relative to the program folder: "sounds/dice.wav" under /games/app
    // opens at /games/app/sounds/dice.wav. An absolute name is kept as it is.
    const QString start = current.isEmpty() ? ProgramFolder : QDir(ProgramFolder).absoluteFilePath(current);
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Sound"), start,
                                                      QStringLiteral("Wave files (*.wav);;Any file (*)"));
    if (!file.isEmpty())
        SetSelectedSound(file);
}

// The counterpart of the lookup in BrowseSound: a file inside the program folder is stored
// relative to it, so /games/app/sounds/dice.wav becomes "sounds/dice.wav" and still fits after the
// whole folder has moved. With no row selected nothing happens.
void TfrmOptions::SetSelectedSound(const QString& file) {
    QListWidgetItem* item = lstSounds->currentItem();
    if (item == nullptr)
        return;
    item->setText(KeyOf(item->text()) + QLatin1Char('=') + QDir(ProgramFolder).relativeFilePath(file));
}

// Keeps the row's key and replaces the rest. With no message selected the typed text has no row to
// go to and is not stored.
void TfrmOptions::StoreMessage() {
    QListWidgetItem* item = lstChat->currentItem();
    if (item == nullptr)
        return;
    item->setText(KeyOf(item->text()) + QLatin1Char('=') + edtMessage->text());
}

void TfrmOptions::BrowseScoreFile() {
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Score file"), ProgramFolder);
    if (file.isEmpty())
        return;
    edtScoreFile->setText(file);
    // Ticked along with the choice, because accept stores the file name only while this box is
    // checked.
    chkSaveScore->setChecked(true);
}

void TfrmOptions::BrowsePortrait() {
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Portrait"), ProgramFolder,
        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;Any file (*)"));
    if (file.isEmpty())
        return;
    imgPortrait->setPixmap(QPixmap(file));
    edtPortrait->setText(file);
}

void TfrmOptions::accept() {
    // A checked box keeps a number that was already set, so 2 stays 2; it becomes 1 only when it
    // was 0. Unchecked gives 0.
    Options.HilightEnemyBuildings =
        chkHilightActions->isChecked()
            ? (Options.HilightEnemyBuildings != 0 ? Options.HilightEnemyBuildings : 1)
            : 0;
    Options.HilightYieldingTiles = chkHilightYielding->isChecked();
    Options.DisableInvalidBuildOptions = chkDisableInvalid->isChecked();
    Options.FlashOnYourTurn = chkFlashOnTurn->isChecked();
    Options.NotifyOnYourTurn = chkNotifyOnTurn->isChecked();
    Options.SoundMode = rbCustom->isChecked() ? 2 : rbBeep->isChecked() ? 1 : 0;
    Options.AutoDice = chkAutoDice->isChecked();
    Options.DefaultTradeOffer = chkDefaultTradeOffer->isChecked();
    // Single & instead of &&: each of the four writes is tried even if another fails, whereas &&
    // would stop at the first failure. For the score file an unchecked box writes an empty name,
    // which MiscPage reads as off.
    const bool written =
        WriteSection(Settings, SoundsSection, lstSounds) & WriteSection(Settings, ChatSection, lstChat) &
        Settings.WriteBool(ChatSection, AutoPopupKey, chkAutoPopup->isChecked()) &
        Settings.WriteString(OptionsSection, ScoreFileKey,
                             chkSaveScore->isChecked() ? edtScoreFile->text().trimmed().toStdString()
                                                       : std::string());
    // The switches in Options have been set by now. The dialog stays open after the warning, with
    // the lists and fields as they were, so the player can press OK again.
    if (!written) {
        QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("The settings file %1 could not be written.").arg(Text(Settings.Path())));
        return;
    }
    QDialog::accept();
}

} // namespace kelvo::app
