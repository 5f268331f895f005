/*
 * Builds a chat window with a message box, two buttons and a read-only log, and hands each
 * non-empty message to listeners through LineTyped. Sending does not write to the log.
 */
#include "app/chat_window.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kelvo::app {

// Qt::Window makes this a separate top-level window even with a parent. The child widgets start
// without an owner and are adopted through the layout.
TfrmChat::TfrmChat(QWidget* parent)
    : QWidget(parent, Qt::Window), edtMessage(new QLineEdit),
      Button1(new QPushButton(QStringLiteral("Send"))), btClear(new QPushButton(QStringLiteral("Clear"))),
      reChat(new QTextEdit) {
    setWindowTitle(QStringLiteral("Chat"));
    edtMessage->setObjectName(QStringLiteral("edtMessage"));
    Button1->setObjectName(QStringLiteral("Button1"));
    btClear->setObjectName(QStringLiteral("btClear"));
    reChat->setObjectName(QStringLiteral("reChat"));
    // The box cuts off longer input, typed or pasted, so Send never emits more than this many
    // characters.
    edtMessage->setMaxLength(InProcessChatCapacity);
    reChat->setReadOnly(true);
    reChat->setStyleSheet(QStringLiteral("background: #a0a0a0;"));
    auto* row = new QHBoxLayout;
    row->addWidget(edtMessage, 1);
    row->addWidget(Button1);
    row->addWidget(btClear);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(reChat, 1);
    resize(400, 250);
    // Enter in the box sends, as the default button of the window.
    connect(edtMessage, &QLineEdit::returnPressed, this, &TfrmChat::Send);
    connect(Button1, &QPushButton::clicked, this, &TfrmChat::Send);
    connect(btClear, &QPushButton::clicked, reChat, &QTextEdit::clear);
}

void TfrmChat::Send() {
    if (edtMessage->text().isEmpty())
        return;
    // Copied before the box is cleared, since the signal would otherwise carry an empty string.
    const QString text = edtMessage->text();
    edtMessage->clear();
    edtMessage->setFocus();
    emit LineTyped(text);
}

} // namespace kelvo::app
