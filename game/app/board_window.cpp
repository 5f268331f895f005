#include "app/board_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::app {

namespace {
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

TfrmBoard::TfrmBoard(QWidget* parent)
    : QMainWindow(parent), lbCommand(Named(new QLabel, "lbCommand")), lbTurn(Named(new QLabel, "lbTurn")),
      lbDice(Named(new QLabel, "lbDice")), lstLog(Named(new QListWidget, "lstLog")),
      memChat(Named(new QPlainTextEdit, "memChat")), btChat(Named(new QPushButton(tr("Chat")), "btChat")) {
    setWindowTitle(QStringLiteral("Tolvaren"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont bold = lbCommand->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lbCommand->setFont(bold);
    lbCommand->setTextFormat(Qt::PlainText);
    memChat->setReadOnly(true);
    memChat->setMaximumBlockCount(1000);

    auto* top = new QHBoxLayout;
    top->addWidget(lbTurn);
    top->addStretch();
    top->addWidget(lbDice);
    top->addWidget(btChat);
    auto* layout = new QVBoxLayout;
    layout->addLayout(top);
    layout->addWidget(lbCommand);
    layout->addWidget(lstLog, 3);
    layout->addWidget(memChat, 2);
    auto* central = new QWidget;
    central->setLayout(layout);
    setCentralWidget(central);
    resize(640, 480);

    connect(btChat, &QPushButton::clicked, this, &TfrmBoard::ChatRequested);
}

void TfrmBoard::SetCommand(const QString& prompt) {
    lbCommand->setText(prompt);
}

void TfrmBoard::AddLogLine(const QString& text) {
    lstLog->addItem(text);
    lstLog->scrollToBottom();
}

void TfrmBoard::AddChatLine(const QString& senderName, const QString& text) {
    memChat->appendPlainText(senderName + QLatin1Char(' ') + text);
}

void TfrmBoard::ShowTurn(const QString& text) {
    lbTurn->setText(text);
}

void TfrmBoard::ShowDice(int first, int second, int event) {
    lbDice->setText(QStringLiteral("%1 + %2 (%3)").arg(first).arg(second).arg(event));
}

void TfrmBoard::closeEvent(QCloseEvent* event) {
    emit Closed();
    event->accept();
}

} // namespace kelvo::app
