/*
 * Puts a TTradingPort on screen and passes the user's actions back to it. Choosing a material,
 * choosing a player and pressing a button each call the port, which reports new state through
 * TradingPortChanged. That method reloads all the controls, with Showing set so that their signals
 * are not mistaken for user input. The dialog ends only when the port agrees to close.
 */
#include "app/trading_port_dialog.h"

#include "app/grond_stof_panel.h"
#include "app/named_widget.h"
#include "app/wire_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvo::app {

namespace {
constexpr int RawMaterialsOnly = 1;
} // namespace

TfrmTradingPort::TfrmTradingPort(TTradingPort& port, QWidget* parent)
    : QDialog(parent), Picker(Named(new TGrondStofPanel, "Picker")),
      lstPlayers(Named(new QListWidget, "lstPlayers")),
      btTrade(Named(new QPushButton(QStringLiteral("Trade")), "btTrade")),
      btClose(Named(new QPushButton(QStringLiteral("Close")), "btClose")),
      lbWait(Named(new QLabel(QStringLiteral("Wait for player to respond")), "lbWait")), Port(port) {
    setWindowTitle(QStringLiteral("Trading port"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setModal(true);

    auto* text = new QLabel(QStringLiteral("Select a raw material and an opponent, and make the trade-offer. "
                                           "You may trade once with each player."));
    text->setWordWrap(true);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);

    Picker->SetCaption(QStringLiteral("Offer"));
    Picker->SetSign(1);
    Picker->SetKinds(RawMaterialsOnly);
    for (int k = FirstCommodity; k <= LastCommodity; ++k)
        Picker->Buttons[static_cast<std::size_t>(k)]->setVisible(false);
    Picker->MaxTotal = 1;
    Picker->OnChange = [this](const TResourceCounts& offer) {
        if (!Showing)
            Port.SetOffer(offer);
    };

    lbWait->setTextFormat(Qt::PlainText);
    lbWait->setAutoFillBackground(true);
    QPalette warning = lbWait->palette();
    warning.setColor(QPalette::Window, Qt::yellow);
    warning.setColor(QPalette::WindowText, Qt::red);
    lbWait->setPalette(warning);

    // The seat is read from the item, not from the row number: with seats 0, 2 and 3 listed, row 1
    // means seat 2. No current row is passed on as -1. Clearing the list during a refresh also
    // changes the current row, and without the Showing test that would overwrite the port's
    // selection.
    connect(lstPlayers, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!Showing)
            Port.Select(row >= 0 ? lstPlayers->item(row)->data(Qt::UserRole).toInt() : -1);
    });
    connect(btTrade, &QPushButton::clicked, this, [this] { Port.Trade(); });
    // The port may refuse, and then the window stays open.
    connect(btClose, &QPushButton::clicked, this, [this] {
        if (Port.Close())
            accept();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btTrade);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(Picker);
    layout->addWidget(lstPlayers);
    layout->addWidget(lbWait);
    layout->addLayout(buttons);

    // The first fill runs before subscribing, when all the widgets exist.
    TradingPortChanged();
    port.Subscribe(this);
}

// Runs whether or not the port was closed, so the port has to outlive this window.
TfrmTradingPort::~TfrmTradingPort() {
    Port.Subscribe(nullptr);
}

// The port may have closed by the time the queued call runs; then only the deletion is left to do.
// That deletion requires a window created with new.
void TfrmTradingPort::ExecLater() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (Port.IsOpen())
                exec();
            deleteLater();
        },
        Qt::QueuedConnection);
}

// Showing stays true until the last control is set. The list is built anew each time, so the
// selection is restored by comparing seats; if the selected seat is no longer listed, no item is
// made current here. While an answer is awaited, the picker and the Trade button are locked.
void TfrmTradingPort::TradingPortChanged() {
    Showing = true;
    const bool waiting = Port.Waiting();
    Picker->UpperBound = Port.Bound();
    Picker->SetData(Port.Offer());
    Picker->SetInput(!waiting);
    lstPlayers->clear();
    for (const int seat : Port.Players()) {
        auto* item = new QListWidgetItem(FromWire(Port.PlayerName(seat)));
        item->setData(Qt::UserRole, seat);
        lstPlayers->addItem(item);
        if (seat == Port.Selected())
            lstPlayers->setCurrentItem(item);
    }
    btTrade->setEnabled(!waiting);
    lbWait->setText(FromWire(Port.WaitingText()));
    lbWait->setVisible(waiting);
    Showing = false;
}

} // namespace kelvo::app
