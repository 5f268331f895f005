/*
 * Shows a running trade as a modal dialog with one TfraTrade per trader and keeps no trade logic
 * of its own. Button clicks and picker edits go to TTrade with the row's PlayerIndex. The trade
 * answers through the observer calls: TradeChanged copies the window state into the rows and into
 * Seen, and TradeClosed ends the dialog. By then the player may need to hear about an offer that
 * was not taken, and Seen supplies what was last on show.
 */
#include "app/trade_window.h"

#include "app/grond_stof_panel.h"
#include "app/wire_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvo::app {

namespace {

constexpr int RowWidth = 534;
constexpr int OwnRowHeight = 98;
constexpr int OtherRowHeight = 68;
// A picker that takes no input here shows its cards without the buttons below them.
constexpr int PictureOnlyHeight = 40;
constexpr int RowGap = 4;
constexpr int StatusHeight = 16;
constexpr int MaxWindowHeight = 588;
constexpr int ScrollBarWidth = 16;
constexpr int ButtonWidth = 84;
constexpr int TradeButtonHeight = 20;
constexpr int CircleSize = 14;

// The index must be a valid one, as at() throws otherwise. The half pixel inset leaves room for
// the one pixel pen, so the outline runs from 0 to 14 and is not cut off.
QPixmap ColourCircle(int colorIndex) {
    const TColor colour = PlayerColors.at(static_cast<std::size_t>(colorIndex));
    QPixmap circle(CircleSize, CircleSize);
    circle.fill(Qt::transparent);
    QPainter painter(&circle);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(colour.Red, colour.Green, colour.Blue));
    painter.drawEllipse(QRectF(0.5, 0.5, CircleSize - 1, CircleSize - 1));
    return circle;
}

// The button has no parent yet; it gets one, and with it an owner, when the row's layouts are
// installed on the frame.
QPushButton* RowButton(const char* name) {
    auto* button = new QPushButton;
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(ButtonWidth, TradeButtonHeight);
    return button;
}

void ShowButton(QPushButton* button, const TTradeButton& state) {
    button->setText(QString::fromStdString(state.Caption));
    button->setVisible(state.Visible);
    button->setEnabled(state.Enabled);
}

} // namespace

TfraTrade::TfraTrade(TTrade& trade, const TTradeRow& row, bool initiatorRow, bool commodities,
                     QWidget* parent)
    : QFrame(parent), PlayerIndex(row.PlayerIndex), lbColor(new QLabel), lbName(new QLabel),
      Left(new TGrondStofPanel), Right(new TGrondStofPanel), btNoWay(RowButton("btNoWay")),
      btCancel(RowButton("btCancel")), btOk(RowButton("btOk")), Trade(trade) {
    setFrameShape(QFrame::StyledPanel);
    lbColor->setPixmap(ColourCircle(row.ColorIndex));
    // Names come from players, so Qt must not take them for rich text.
    lbName->setTextFormat(Qt::PlainText);
    lbName->setText(FromWire(row.PlayerName));
    QFont bold = lbName->font();
    bold.setBold(true);
    lbName->setFont(bold);

    // The initiator wants on the left and offers on the right; the others the other way round.
    Left->SetSign(initiatorRow ? -1 : 1);
    Right->SetSign(initiatorRow ? 1 : -1);
    for (TGrondStofPanel* picker : {Left, Right}) {
        picker->SetKinds(commodities ? 3 : 1);
        picker->SetInput(row.Editable);
        // Outside a Veldrane game the pickers show raw materials only.
        for (int k = FirstCommodity; k <= LastCommodity; ++k)
            picker->Buttons[static_cast<std::size_t>(k)]->setVisible(commodities);
        // Only edits by the user may reach the trade. While Show loads a picker, Showing is true
        // and a change reported from there is dropped instead of being sent back as a new offer.
        picker->OnChange = [this](const TResourceCounts& offer) {
            if (!Showing)
                Trade.SetOffer(PlayerIndex, offer);
        };
    }
    connect(btNoWay, &QPushButton::clicked, this, [this] { Trade.ClickNoWay(PlayerIndex); });
    connect(btCancel, &QPushButton::clicked, this, [this] { Trade.ClickCancel(PlayerIndex); });
    connect(btOk, &QPushButton::clicked, this, [this] { Trade.ClickOk(PlayerIndex); });

    auto* name = new QHBoxLayout;
    name->addWidget(lbColor);
    name->addWidget(lbName);
    name->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(btNoWay);
    buttons->addWidget(btCancel);
    buttons->addWidget(btOk);
    buttons->addStretch();
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(Left);
    pickers->addWidget(Right);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addLayout(name);
    content->addLayout(pickers);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addLayout(content);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(RowWidth, row.Editable ? OwnRowHeight : OtherRowHeight);
    if (!row.Editable)
        for (TGrondStofPanel* picker : {Left, Right})
            picker->setFixedHeight(PictureOnlyHeight);
    // Comes after the layouts because it makes buttons visible, and a button that still had no
    // parent would open as a window of its own.
    Show(row);
}

// Both pickers get the same offer; the opposite signs set in the constructor tell them apart.
// Showing covers the picker calls only, since changing a button's text or state does not emit
// clicked.
void TfraTrade::Show(const TTradeRow& row) {
    Showing = true;
    for (TGrondStofPanel* picker : {Left, Right}) {
        picker->Crossed = row.Out;
        picker->SetData(row.Offer);
        if (row.DontHave)
            picker->ShowText(QStringLiteral("I don't have that"));
    }
    Showing = false;
    ShowButton(btNoWay, row.NoWay);
    ShowButton(btCancel, row.Cancel);
    ShowButton(btOk, row.Ok);
}

// The trade must have an open window at this point, because the pointer is dereferenced without a
// test. Which rows exist is settled here; later changes only refresh them.
TfrmTrade::TfrmTrade(TTrade& trade, QWidget* parent) : QDialog(parent), StatusBar(new QLabel), Trade(trade) {
    const TTradeWindow& window = *trade.Window();
    setWindowTitle(QStringLiteral("Trading"));
    // Goes with the empty reject() in the class, which keeps the Escape key from ending the
    // dialog.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setModal(true);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(RowGap);
    TraderRow = new TfraTrade(trade, window.TraderRow, true, window.Commodities, content);
    TraderRow->setObjectName(QStringLiteral("TradePanel_Trader"));
    column->addWidget(TraderRow);

    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setTextFormat(Qt::PlainText);
    // The longest status, the counter-offer's, takes two lines.
    StatusBar->setFixedSize(RowWidth, 2 * StatusHeight);
    StatusBar->setWordWrap(true);
    StatusBar->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusBar->setAutoFillBackground(true);
    QPalette grey = StatusBar->palette();
    grey.setColor(QPalette::Window, Qt::gray);
    grey.setColor(QPalette::WindowText, Qt::white);
    StatusBar->setPalette(grey);
    QFont bold = StatusBar->font();
    bold.setBold(true);
    bold.setPixelSize(StatusHeight - 5);
    StatusBar->setFont(bold);
    column->addWidget(StatusBar);

    // Seats without a row are skipped and keep a null entry in Rows. Storing by seat and not by
    // position lets TradeChanged pair each widget with its state.
    for (std::size_t seat = 0; seat < window.Rows.size(); ++seat) {
        if (!window.Rows[seat])
            continue;
        auto* row = new TfraTrade(trade, *window.Rows[seat], false, window.Commodities, content);
        row->setObjectName(QStringLiteral("TradePanel_%1").arg(seat));
        column->addWidget(row);
        Rows[seat] = row;
    }

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of content and gives it its size hint, so the rows have to
    // be in the layout already.
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // Rows have fixed heights, so the sum is exact: a top row of 98, the status bar and six rows
    // of 68 come to 574 with gaps and margins and fit, while a seventh would make 646 and scroll.
    const int height = content->sizeHint().height();
    // A long table scrolls; the scroll bar then needs room of its own.
    setFixedSize(content->sizeHint().width() + (height > MaxWindowHeight ? ScrollBarWidth : 0),
                 std::min(height, MaxWindowHeight));
    if (parent != nullptr)
        move(parent->window()->pos());
    // Fills the status bar and Seen once the rows exist. Subscribing comes last so that no
    // notification meets a half-built window.
    TradeChanged();
    trade.Subscribe(this);
}

// While the session runs, the trade holds the pointer given to Subscribe, which must be withdrawn
// before this object goes. After TradeClosed the trade is not touched again.
TfrmTrade::~TfrmTrade() {
    if (!Closed)
        Trade.Subscribe(nullptr);
}

// The window must live on the heap, since it deletes itself once exec returns. If the session
// closes before the queued call runs, the dialog is never opened but is still deleted.
void TfrmTrade::ExecLater() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!Closed)
                exec();
            deleteLater();
        },
        Qt::QueuedConnection);
}

// With no window left the last state stays on screen and in Seen, which TradeClosed relies on.
void TfrmTrade::TradeChanged() {
    const TTradeWindow* window = Trade.Window();
    if (window == nullptr)
        return;
    StatusBar->setText(QStringLiteral(" ") + QString::fromStdString(window->Status));
    Seen = *window;
    TraderRow->Show(window->TraderRow);
    for (std::size_t seat = 0; seat < Rows.size(); ++seat)
        if (Rows[seat] != nullptr && window->Rows[seat])
            Rows[seat]->Show(*window->Rows[seat]);
}

// A counter-offer still standing when the initiator ends the session was not taken: a computer
// gives no other sign of that, so the player is told.
void TfrmTrade::TradeClosed() {
    // Set before anything else, so that a pending ExecLater does not open the dialog and the
    // destructor leaves the trade alone.
    Closed = true;
    done(QDialog::Accepted);
    hide();
    if (!Seen)
        return;
    for (const auto& row : Seen->Rows) {
        // What remains is a row this player could edit, with an answer given, still in the trade
        // and with a non-empty offer.
        if (!row || !row->Editable || !row->Responded || row->Out || row->DontHave || row->NoWayCloses ||
            row->Offer == TResourceCounts{})
            continue;
        // Shown without exec, so the trade's notification returns at once and the box frees itself
        // when closed. It hangs on this dialog's parent if there is one, because the dialog is
        // deleted soon after and would take a child box with it.
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Trading"),
                                    FromWire(Seen->TraderRow.PlayerName) +
                                        QStringLiteral(" did not take your offer."),
                                    QMessageBox::Ok, parentWidget() ? parentWidget() : this);
        box->setObjectName(QStringLiteral("OfferNotTaken"));
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    }
}

} // namespace kelvo::app
