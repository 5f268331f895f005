/*
 * Shows the unplayed cards of one hand and turns the user's pick into a Choice of action and hand
 * slot. The constructor fills the list, connects the signals and then selects the first row, which
 * makes ShowCard draw that card and set the buttons. Played cards are left out, so a row is not a
 * slot: each item carries its slot, and Slot and Card read the hand through it. PlayCard and
 * Discard set Choice before they accept; reject clears it.
 */
#include "app/play_card_dialog.h"

#include "app/named_widget.h"
#include "app/wire_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace kelvo::app {

namespace {

constexpr int SlotRole = Qt::UserRole;
constexpr int NewRole = Qt::UserRole + 1;

constexpr QSize CardSize(64, 88);
constexpr int CardFrame = 4;
constexpr int DescriptionWidth = 200;
constexpr QSize ListSize(180, 150);

// A card that cannot be played yet stands back in silver, red when selected.
class TCardItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option from the item first, so the colours set here have the last
    // word.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(NewRole).toBool()) {
            option->palette.setColor(QPalette::Text, QColor(192, 192, 192));
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }
};

// Any other deck, dkDevelopment among them, gets a black frame.
QColor DeckColour(int deck) {
    switch (deck) {
    case dkPolitics:
        return Qt::blue;
    case dkTrade:
        return Qt::yellow;
    case dkScience:
        return QColor(0, 255, 0);
    default:
        return Qt::black;
    }
}

QPushButton* Button(const QString& text, const char* name) {
    return Named(new QPushButton(text), name);
}

} // namespace

// Owner is kept as a reference and read again at each selection, so the player must outlive the
// dialog and the slots must not shift while it is open.
TfrmPlayCard::TfrmPlayCard(const TCardRequest& request, QWidget* parent)
    : QDialog(parent), lbPrompt(Named(new QLabel(FromWire(request.Prompt)), "lbPrompt")),
      lstCards(Named(new QListWidget, "lstCards")), imgCard(Named(new QLabel, "imgCard")),
      lbDescription(Named(new QLabel, "lbDescription")),
      btPlayCard(Button(FromWire(request.PlayCaption), "btPlayCard")),
      btCancel(Button(QStringLiteral("Cancel"), "btCancel")),
      btDiscard(Button(QStringLiteral("Discard"), "btDiscard")), Owner(*request.Owner),
      Forced(request.Forced), LocalIsActive(request.LocalIsActive), Artwork(devicePixelRatioF()) {
    setWindowTitle(FromWire(request.Caption));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    QFont bold = lbPrompt->font();
    bold.setBold(true);
    lbPrompt->setFont(bold);
    for (QLabel* label : {lbPrompt, lbDescription})
        label->setTextFormat(Qt::PlainText);
    lbDescription->setWordWrap(true);
    lbDescription->setFixedWidth(DescriptionWidth);
    lbDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // 64 by 88 plus a frame of 4 on each side makes 72 by 96.
    imgCard->setFixedSize(CardSize + QSize(2 * CardFrame, 2 * CardFrame));

    // Fixed colours keep the list white under a dark desktop theme too; the delegate replaces the
    // two text colours for new cards.
    QPalette colours = lstCards->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Highlight, QColor(0, 0, 128));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    lstCards->setPalette(colours);
    lstCards->setFixedSize(ListSize);
    // A view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    lstCards->setItemDelegate(new TCardItemDelegate(lstCards));
    // With slot 1 of three already played, rows 0 and 1 carry the slots 0 and 2.
    for (int slot = 0; slot < Owner.CardCount; ++slot) {
        const THandCard& card = Owner.Cards[static_cast<std::size_t>(slot)];
        if (card.Played != 0)
            continue;
        const bool isNew = card.Playable == 0;
        auto* item = new QListWidgetItem(FromWire(CardDescriptions().At(card.Deck, card.Number).Name) +
                                         (isNew ? QStringLiteral(" (new)") : QString()));
        item->setData(SlotRole, slot);
        item->setData(NewRole, isNew);
        lstCards->addItem(item);
    }

    btDiscard->setVisible(request.VeldraneRules && !Forced);
    btCancel->setEnabled(!Forced);
    btPlayCard->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {btPlayCard, btDiscard, btCancel})
        buttons->addWidget(button);
    auto* layout = new QGridLayout(this);
    layout->addWidget(lbPrompt, 0, 0, 1, 3);
    layout->addWidget(lstCards, 1, 0, 2, 1);
    layout->addWidget(imgCard, 1, 1, Qt::AlignTop);
    layout->addWidget(lbDescription, 1, 2, 2, 1);
    layout->addLayout(buttons, 3, 0, 1, 3);
    // The dialog follows its size hint, so it grows and shrinks with the length of the
    // description.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(lstCards, &QListWidget::currentRowChanged, this, &TfrmPlayCard::ShowCard);
    connect(lstCards, &QListWidget::itemDoubleClicked, this, &TfrmPlayCard::PlayCard);
    connect(btPlayCard, &QPushButton::clicked, this, &TfrmPlayCard::PlayCard);
    connect(btDiscard, &QPushButton::clicked, this, &TfrmPlayCard::Discard);
    connect(btCancel, &QPushButton::clicked, this, &TfrmPlayCard::reject);
    // Must come after the connections: the change from no row to row 0 is what calls ShowCard the
    // first time. In an empty list there is no row to select and ShowCard does not run.
    lstCards->setCurrentRow(0);
}

bool TfrmPlayCard::HasCards() const {
    return lstCards->count() > 0;
}

// Escape ends here as well as the Cancel button, so disabling the button alone would not keep a
// forced dialog open.
void TfrmPlayCard::reject() {
    if (Forced)
        return;
    Choice = {};
    QDialog::reject();
}

// Needs a current item, so it may be called only when HasCards is true.
int TfrmPlayCard::Slot() const {
    return lstCards->currentItem()->data(SlotRole).toInt();
}

const THandCard& TfrmPlayCard::Card() const {
    return Owner.Cards[static_cast<std::size_t>(Slot())];
}

void TfrmPlayCard::ShowCard() {
    const THandCard& card = Card();
    // The pixmap holds device pixels, but with its ratio set the painter below works in the
    // label's own units, 72 by 96 at any scale.
    QPixmap picture(imgCard->size() * Artwork.Scale());
    picture.setDevicePixelRatio(Artwork.Scale());
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(DeckColour(card.Deck), CardFrame / 2));
    // The pen is 2 wide and centred on a rectangle moved in by 1, so it covers exactly the outer 2
    // pixels; 2 white ones remain before the picture at 4.
    painter.drawRect(QRectF(imgCard->rect()).adjusted(1, 1, -1, -1));
    // Card number 1 is picture 0 of its deck's list.
    painter.drawImage(QPoint(CardFrame, CardFrame),
                      Artwork.Picture(CardPictures(card.Deck), card.Number - 1));
    imgCard->setPixmap(picture);
    lbDescription->setText(FromWire(CardDescriptions().At(card.Deck, card.Number).Description));
    // Whoever is forced must be able to give up any card, new ones too.
    btPlayCard->setEnabled(Forced || (card.Playable != 0 && LocalIsActive));
    btDiscard->setEnabled(Forced || LocalIsActive);
}

void TfrmPlayCard::PlayCard() {
    // A double-click in the list arrives here even when the button is disabled, so a new card is
    // tested again.
    if (Card().Playable == 0 && !Forced) {
        QMessageBox::warning(this, QStringLiteral("Tolvaren"),
                             QStringLiteral("You cannot play this card yet."));
        return;
    }
    Choice = {TCardAction::Play, Slot()};
    accept();
}

void TfrmPlayCard::Discard() {
    // Any answer but Yes leaves the dialog open and Choice untouched.
    if (QMessageBox::question(this, QStringLiteral("Tolvaren"),
                              QStringLiteral("Are you sure you want to discard this card?"),
                              QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    Choice = {TCardAction::Discard, Slot()};
    accept();
}

} // namespace kelvo::app
