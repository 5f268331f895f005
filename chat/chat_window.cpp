/*
 * Shows a chat transcript above which the user types or picks a message, and passes what is to be
 * sent to its owner as a signal. Clicking Send, pressing Enter and releasing a function key all
 * end in a click on the same button, which emits SendRequested with the text in the box. Nothing
 * is added to the transcript at that point: the owner calls AddLine for each line to show and
 * MessageSent to empty the box. An event filter on the application catches the keys before the
 * focused control does.
 */
#include "chat_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <initializer_list>
#include <stdexcept>

namespace parlor {

namespace {

// Fills the rows below a ready-made message that is set before its predecessors.
const QString Unset = QStringLiteral("-");
const QColor ChatBackground(128, 128, 128);
const QColor ChatText(Qt::white);

// Returns the pointer it was given, so a control can be created and named within the constructor's
// initializer list.
template <typename T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// The controls start without a parent; putting the layouts on Panel1 and on the window gives them
// one, and Qt then deletes them with the window.
TfrmChat::TfrmChat(QWidget* parent)
    : QWidget(parent), Panel1(Named(new QWidget, "Panel1")),
      Label1(Named(new QLabel(QStringLiteral("Message")), "Label1")),
      cbxMessage(Named(new QComboBox, "cbxMessage")),
      btSend(Named(new QPushButton(QStringLiteral("Send")), "btSend")),
      btHide(Named(new QPushButton(QStringLiteral("Hide")), "btHide")),
      btClear(Named(new QPushButton(QStringLiteral("Clear")), "btClear")),
      chkAutoPopUp(Named(new QCheckBox(QStringLiteral("Auto pop-up")), "chkAutoPopUp")),
      reChat(Named(new QTextEdit, "reChat")) {
    setObjectName(QStringLiteral("frmChat"));
    setWindowTitle(QStringLiteral("Tolvaren Chat"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Qt keeps a tool window from ending the program when closed; this one is parlor's only window.
    setAttribute(Qt::WA_QuitOnClose);
    setMinimumWidth(350);
    resize(520, 320);

    // This must come first: a combo box that is not editable has no line edit, so lineEdit() below
    // would return null.
    cbxMessage->setEditable(true);
    // The list holds the ready-made messages only; and what is typed is sent as typed.
    cbxMessage->setInsertPolicy(QComboBox::NoInsert);
    cbxMessage->setCompleter(nullptr);
    cbxMessage->lineEdit()->setMaxLength(MaxMessageLength);
    cbxMessage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btSend->setDefault(true);
    // Without a focus policy these controls are skipped by Tab, and clicking them leaves the
    // cursor in the message box.
    for (QWidget* untabbed : std::initializer_list<QWidget*>{btHide, btClear, chkAutoPopUp}) {
        untabbed->setFocusPolicy(Qt::NoFocus);
    }
    chkAutoPopUp->setChecked(true);

    reChat->setReadOnly(true);
    reChat->setUndoRedoEnabled(false);
    reChat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colors = reChat->palette();
    colors.setColor(QPalette::Base, ChatBackground);
    colors.setColor(QPalette::Text, ChatText);
    reChat->setPalette(colors);
    auto* fontAction = new QAction(QStringLiteral("Font..."), reChat);
    auto* colorAction = new QAction(QStringLiteral("Color..."), reChat);
    reChat->addAction(fontAction);
    reChat->addAction(colorAction);
    // The two actions added above become the transcript's whole context menu, in place of the text
    // editor's standard one.
    reChat->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Two rows, so that every control keeps its full text at the narrowest width.
    auto* messageRow = new QHBoxLayout;
    messageRow->addWidget(Label1);
    messageRow->addWidget(cbxMessage, 1);
    messageRow->addWidget(btSend);
    auto* windowRow = new QHBoxLayout;
    windowRow->addWidget(btHide);
    windowRow->addWidget(btClear);
    windowRow->addStretch(1);
    windowRow->addWidget(chkAutoPopUp);
    auto* top = new QVBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    top->addLayout(messageRow);
    top->addLayout(windowRow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(reChat, 1);

    connect(btSend, &QPushButton::clicked, this, [this] { emit SendRequested(cbxMessage->currentText()); });
    connect(btHide, &QPushButton::clicked, this, &TfrmChat::Minimise);
    connect(btClear, &QPushButton::clicked, reChat, &QTextEdit::clear);
    connect(fontAction, &QAction::triggered, this, &TfrmChat::ChooseFont);
    connect(colorAction, &QAction::triggered, this, &TfrmChat::ChooseColor);
    // Key events go straight to the focused control; only the application sees them earlier.
    qApp->installEventFilter(this);
}

// Writes through a cursor of its own, so a selection the user has made in the transcript does not
// decide where the text goes. Nothing is put between sender and text: "Anna: " and "hi" give
// "Anna: hi". Each part gets an explicit format, which keeps the sender's bold and color from
// running on into the message.
void TfrmChat::AddLine(const QString& text, const QString& sender, const QColor& color) {
    if (chkAutoPopUp->isChecked()) {
        BringToFront();
    }
    QTextCursor end(reChat->document());
    end.movePosition(QTextCursor::End);
    QTextCharFormat name;
    name.setFontWeight(QFont::Bold);
    name.setForeground(color);
    end.insertText(sender, name);
    QTextCharFormat line;
    line.setFontWeight(QFont::Normal);
    line.setForeground(ChatText);
    end.insertText(text + QLatin1Char('\n'), line);
    QScrollBar* bar = reChat->verticalScrollBar();
    bar->setValue(bar->maximum());
}

// The index is the number of the function key, from 1, and is checked before the list is touched.
void TfrmChat::SetDefaultMessage(int index, const QString& text) {
    if (index < 1 || index > DefaultMessageCount) {
        throw std::out_of_range(
            QStringLiteral("A ready-made message belongs to a function key, 1 to %1, not %2")
                .arg(DefaultMessageCount)
                .arg(index)
                .toStdString());
    }
    // A first entry becomes the current one, and a current entry's new text shows in the box;
    // either would overwrite what the user is typing.
    const QString typed = cbxMessage->currentText();
    // Setting message 3 in an empty list adds three placeholder rows, then puts the text in row 2,
    // counted from 0.
    while (cbxMessage->count() < index) {
        cbxMessage->addItem(Unset);
    }
    cbxMessage->setItemText(index - 1, text);
    cbxMessage->setEditText(typed);
}

void TfrmChat::ShowChat(bool visible) {
    if (!visible) {
        Minimise();
        return;
    }
    BringToFront();
    cbxMessage->setFocus();
}

void TfrmChat::SetAutoPopUp(bool checked) {
    chkAutoPopUp->setChecked(checked);
}

void TfrmChat::SetKeptOpen(bool keptOpen) {
    KeptOpen = keptOpen;
}

// The box is emptied here and not on the click, so the typed text stays until the owner calls
// this.
void TfrmChat::MessageSent() {
    cbxMessage->clearEditText();
    cbxMessage->setFocus();
}

// Being installed on the application, the filter sees events for every object, so it lets through
// whatever is not a key event for a widget in this window. The font and color dialogs are windows
// of their own and keep their keys. Returning true swallows the event.
bool TfrmChat::eventFilter(QObject* watched, QEvent* event) {
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!isKey || widget == nullptr || widget->window() != this) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
        return HandleKeyPress(widget, key->key());
    }
    // Holding a function key down repeats its release; the message goes once.
    return !key->isAutoRepeat() && HandleKeyRelease(key->key());
}

bool TfrmChat::HandleKeyPress(QWidget* watched, int key) {
    // btSend is the default button, which only a dialog would press on Enter by itself.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        btSend->click();
        return true;
    }
    // F4 would drop the list down; it is the fourth ready-made message instead.
    return key == Qt::Key_F4 && (watched == cbxMessage || cbxMessage->isAncestorOf(watched));
}

// Qt numbers the function keys consecutively, so F3 gives entry 2. A key without an entry in the
// list returns false and goes on to the focused control.
bool TfrmChat::HandleKeyRelease(int key) {
    const int entry = key - Qt::Key_F1;
    if (entry < 0 || entry >= DefaultMessageCount || entry >= cbxMessage->count()) {
        return false;
    }
    // Selecting the row copies its text into the edit box, which is where the click reads the
    // message from; anything typed there is replaced.
    cbxMessage->setCurrentIndex(entry);
    btSend->click();
    return true;
}

// Unless KeptOpen is set, the event stays accepted and the window closes.
void TfrmChat::closeEvent(QCloseEvent* event) {
    if (KeptOpen) {
        event->ignore();
        Minimise();
    }
}

void TfrmChat::BringToFront() {
    // Only the minimized flag is cleared, so a window that was maximized before comes back
    // maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// A hidden window stays hidden: there is nothing on screen to minimise.
void TfrmChat::Minimise() {
    setWindowState(windowState() | Qt::WindowMinimized);
}

void TfrmChat::ChooseFont() {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, reChat->font(), this);
    // Cancelling the dialog leaves the flag false, and the current font stays.
    if (chosen) {
        reChat->setFont(font);
    }
}

void TfrmChat::ChooseColor() {
    const QColor color = QColorDialog::getColor(reChat->palette().color(QPalette::Base), this);
    // A cancelled dialog returns an invalid color. Only the background changes; the text color in
    // the palette is kept.
    if (color.isValid()) {
        QPalette colors = reChat->palette();
        colors.setColor(QPalette::Base, color);
        reChat->setPalette(colors);
    }
}

} // namespace parlor
