/*
 * Shows a deck beside the list of available cards and lets the user change it. The lists are views
 * only: the buttons act on the TDeckEditor, by row number or on the deck as a whole, and the deck
 * list is then rebuilt from its entries. Ok asks the editor first and closes the dialog only when
 * there is no refusal; Cancel closes it without asking.
 */
#include "app/deck_editor_dialog.h"

#include "app/named_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::app {

namespace {
void Refuse(QWidget* owner, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Card-deck editor"), QString::fromStdString(text),
                    QMessageBox::Ok, owner);
    box.exec();
}
} // namespace

TfrmCardDeck::TfrmCardDeck(TDeck& deck, int deckKind, QWidget* parent)
    : QDialog(parent), lstDeck(Named(new QListWidget, "lstDeck")), lstKind(Named(new QListWidget, "lstKind")),
      btAdd(Named(new QPushButton(QStringLiteral("Add to deck")), "btAdd")),
      btRemove(Named(new QPushButton(QStringLiteral("Remove from deck")), "btRemove")),
      btClear(Named(new QPushButton(QStringLiteral("Clear")), "btClear")),
      btDefault(Named(new QPushButton(QStringLiteral("Default")), "btDefault")),
      btOk(Named(new QPushButton(QStringLiteral("Ok")), "btOk")),
      btCancel(Named(new QPushButton(QStringLiteral("Cancel")), "btCancel")), Editor(deck, deckKind) {
    setObjectName(QStringLiteral("frmCardDeck"));
    setWindowTitle(QStringLiteral("Card-deck editor"));
    // The available cards are filled in once and keep the editor's order, because Add passes the
    // row number straight back as the index.
    for (const std::string& name : Editor.Available())
        lstKind->addItem(QString::fromStdString(name));
    ShowDeck(-1);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* button : {btAdd, btRemove, btClear, btDefault})
        middle->addWidget(button);
    middle->addStretch();
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Deck")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Available")), 0, 2);
    lists->addWidget(lstDeck, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(lstKind, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    // The lists, labels and buttons were created without a parent; adding the filled layouts to
    // the dialog's own makes it their owner.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(btAdd, &QPushButton::clicked, this, &TfrmCardDeck::Add);
    connect(lstKind, &QListWidget::itemDoubleClicked, this, &TfrmCardDeck::Add);
    connect(btRemove, &QPushButton::clicked, this, &TfrmCardDeck::Remove);
    connect(lstDeck, &QListWidget::itemDoubleClicked, this, &TfrmCardDeck::Remove);
    connect(btClear, &QPushButton::clicked, this, [this] {
        Editor.Clear();
        ShowDeck(-1);
    });
    connect(btDefault, &QPushButton::clicked, this, [this] {
        Editor.Default();
        ShowDeck(-1);
    });
    connect(btOk, &QPushButton::clicked, this, &TfrmCardDeck::accept);
    connect(btCancel, &QPushButton::clicked, this, &TfrmCardDeck::reject);
}

// clear() drops the selection as well, so the row to select has to be passed in; -1 selects
// nothing.
void TfrmCardDeck::ShowDeck(int selected) {
    lstDeck->clear();
    for (const int card : Editor.Entries())
        lstDeck->addItem(QString::fromStdString(Editor.EntryName(card)));
    lstDeck->setCurrentRow(selected);
}

void TfrmCardDeck::Add() {
    if (const std::string refusal = Editor.Add(lstKind->currentRow()); !refusal.empty()) {
        Refuse(this, refusal);
        return;
    }
    // The current row is read as the argument, before ShowDeck empties the list, so the selection
    // survives an addition.
    ShowDeck(lstDeck->currentRow());
    lstDeck->scrollToBottom();
}

void TfrmCardDeck::Remove() {
    // The row is -1 when nothing is selected; the editor's return value is the row selected in the
    // rebuilt list.
    ShowDeck(Editor.Remove(lstDeck->currentRow()));
}

void TfrmCardDeck::accept() {
    if (const std::string refusal = Editor.Ok(); !refusal.empty()) {
        Refuse(this, refusal);
        return;
    }
    QDialog::accept();
}

bool TfrmCardDeck::RunDeckEditor(TDeck& deck, int deckKind, QWidget* parent) {
    TfrmCardDeck dialog(deck, deckKind, parent);
    // Accepted comes only from QDialog::accept, which the override reaches after Editor.Ok has
    // raised no refusal.
    return dialog.exec() == Accepted;
}

} // namespace kelvo::app
