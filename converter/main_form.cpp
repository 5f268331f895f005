/*
 * Lets the user pick a folder, tick maps in a list and convert them, showing the outcome in the
 * list itself. Choosing a folder runs ListFolder and then SetAllTicks, and btGoClick later joins
 * the stored file names to the path in edtDir. The list is also the only record of progress: the
 * tick and the text of a line decide whether it is converted. Messages go through the TUserDialogs
 * reference, which must outlive the form.
 */
#include "main_form.h"

#include "map_files.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvconvert {

namespace {

const QString DoneText = QStringLiteral("done");
// The file name stays with the line when its text turns into "done" or a reason.
constexpr int FileNameRole = Qt::UserRole;

// Returns the widget it names, so that a control can be created and named within the constructor's
// initialiser list.
template <typename T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

void TWidgetDialogs::ShowInformation(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QGuiApplication::applicationDisplayName(), text);
}

void TWidgetDialogs::ShowError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(), text);
}

QString TWidgetDialogs::ChooseFolder(QWidget* parent, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, {}, start);
}

Tfrmtv_Main::Tfrmtv_Main(const QString& programFolder, TUserDialogs& dialogs, QWidget* parent)
    : QWidget(parent), Dialogs(dialogs),
      Label1(Named(
          new QLabel(QStringLiteral("This utility will convert your Tolvaren 3.2.x maps to 3.3.x maps")),
          "Label1")),
      Label2(Named(new QLabel(QStringLiteral("The 3.2.x maps are backed up as *.map_32x")), "Label2")),
      Label3(Named(new QLabel(QStringLiteral("This utility works only on 3.2.x maps")), "Label3")),
      Label4(Named(new QLabel(QStringLiteral("Enter the location of your map directory")), "Label4")),
      edtDir(Named(new QLineEdit, "edtDir")), btDir(Named(new QToolButton, "btDir")),
      lstFiles(Named(new QListWidget, "lstFiles")),
      btCheck(Named(new QPushButton(QStringLiteral("Check all")), "btCheck")),
      btUncheck(Named(new QPushButton(QStringLiteral("Uncheck all")), "btUncheck")),
      btGo(Named(new QPushButton(QStringLiteral("Convert!")), "btGo")),
      Button1(Named(new QPushButton(QStringLiteral("Close")), "Button1")) {
    setObjectName(QStringLiteral("frmtv_Main"));
    setWindowTitle(QStringLiteral("Tolvaren map converter"));
    // The path and the list must belong together, because btGoClick looks for the listed names in
    // this folder. Typing here would change the path without listing again.
    edtDir->setReadOnly(true);
    btDir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(edtDir);
    dirRow->addWidget(btDir);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(btCheck);
    buttonRow->addWidget(btUncheck);
    buttonRow->addStretch();
    buttonRow->addWidget(btGo);
    buttonRow->addWidget(Button1);
    // The controls were created without a parent. Adding them and the two rows to this layout
    // makes them children of the window, which then deletes them.
    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {Label1, Label2, Label3, Label4}) {
        layout->addWidget(label);
    }
    layout->addLayout(dirRow);
    layout->addWidget(lstFiles);
    layout->addLayout(buttonRow);

    connect(btDir, &QToolButton::clicked, this, &Tfrmtv_Main::btDirClick);
    connect(btCheck, &QPushButton::clicked, this, [this] { SetAllTicks(Qt::Checked); });
    connect(btUncheck, &QPushButton::clicked, this, [this] { SetAllTicks(Qt::Unchecked); });
    connect(btGo, &QPushButton::clicked, this, &Tfrmtv_Main::btGoClick);
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);

    edtDir->setText(programFolder + QStringLiteral("/maps"));
    // A missing folder leaves the list empty without a message. An existing folder without maps
    // makes ListFolder open a dialog while the constructor is still running, so the dialogs object
    // must be ready by then.
    if (QDir(edtDir->text()).exists()) {
        ListFolder();
        SetAllTicks(Qt::Checked);
    }
}

void Tfrmtv_Main::btDirClick() {
    const QString current = edtDir->text();
    // A folder that has vanished since it was listed is not offered as the starting point.
    const QString folder = Dialogs.ChooseFolder(this, QDir(current).exists() ? current : QString());
    // Cancelling keeps the old path, lines and ticks.
    if (folder.isEmpty()) {
        return;
    }
    edtDir->setText(folder);
    ListFolder();
    SetAllTicks(Qt::Checked);
}

void Tfrmtv_Main::ListFolder() {
    lstFiles->clear();
    const QStringList names = ListMapFiles(edtDir->text());
    for (const QString& name : names) {
        // Giving the list as parent appends the item and hands it over; clear() deletes it on the
        // next listing.
        auto* item = new QListWidgetItem(name, lstFiles);
        item->setData(FileNameRole, name);
        // An item shows a check box only once it has a check state, so one is set even for
        // unticked.
        item->setCheckState(Qt::Unchecked);
    }
    if (names.isEmpty()) {
        Dialogs.ShowInformation(this, QStringLiteral("No map files found."));
    }
}

void Tfrmtv_Main::SetAllTicks(Qt::CheckState state) {
    for (int row = 0; row < lstFiles->count(); ++row) {
        lstFiles->item(row)->setCheckState(state);
    }
}

void Tfrmtv_Main::btGoClick() {
    const QDir folder(edtDir->text());
    int converted = 0;
    for (int row = 0; row < lstFiles->count(); ++row) {
        QListWidgetItem* item = lstFiles->item(row);
        // A line already converted is passed over, so pressing "Convert!" twice is harmless.
        if (item->checkState() != Qt::Checked || item->text() == DoneText) {
            continue;
        }
        // The name comes from the stored data because a skipped line's text is by now a whole
        // sentence. Such a line is tried again on the next press if it is still ticked.
        const QString name = item->data(FileNameRole).toString();
        const TFileResult result = ConvertMapFile(folder.filePath(name));
        switch (result.Kind) {
        case TFileResult::TKind::Converted:
            item->setText(DoneText);
            ++converted;
            break;
        case TFileResult::TKind::Skipped:
            item->setText(DescribeSkip(name, result.Size));
            break;
        case TFileResult::TKind::Failed:
            // The run stops here without a summary. If the third of five ticked maps fails, the
            // first two read "done" and the third keeps its text and tick, so the next press
            // starts again at the third.
            Dialogs.ShowError(this, result.Error);
            return;
        }
    }
    // Counts this press only; lines that were already done are not included.
    Dialogs.ShowInformation(this, ConvertedSummary(converted));
}

} // namespace tvconvert
