/*
 * Builds the game's small decision dialogs, each completely in its constructor. The answer is held
 * in a member or in the picker panel, and the caller reads it after the dialog has been accepted.
 * Since the base class ignores reject, accept is the way out: buttons that stand for a choice
 * store it first, while TfrmResources accepts only when the count is right. Names and request
 * texts are shown through plain text labels or escaped captions, so characters in them are not
 * taken for markup or shortcuts.
 */
#include "app/special_dialogs.h"

#include "app/artwork.h"
#include "app/grond_stof_panel.h"
#include "app/named_widget.h"
#include "app/wire_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <tuple>

namespace kelvo::app {

namespace {

// QLabel guesses the format by default, so a name containing tags would be drawn as rich text. The
// label has no parent yet; the layout it is added to supplies one.
QLabel* PlainLabel(const QString& text, const char* name) {
    auto* label = Named(new QLabel(text), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* BoldLabel(const QString& text, const char* name) {
    QLabel* label = PlainLabel(text, name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// `saviours` is used only by the two reports about other players, and its names must already be
// joined into one text.
QString ReportText(TBarbarianReport report, const QString& saviours) {
    switch (report) {
    case TBarbarianReport::LoseCity:
        return QStringLiteral("You have to change a city of yours into a settlement.");
    case TBarbarianReport::Unharmed:
        return QStringLiteral("They did not harm you.");
    case TBarbarianReport::NoCity:
        return QStringLiteral("They found no city to plunder.");
    case TBarbarianReport::OwnSaviour:
        return QStringLiteral("You are the saviour of Kelvo, and receive one Victory Point!");
    case TBarbarianReport::OtherSaviour:
        return saviours + QStringLiteral(" is the saviour of Kelvo, and receives one Victory Point");
    case TBarbarianReport::SeveralSaviours:
        return saviours + QStringLiteral(" are the saviours of Kelvo, and receive one developmentcard each.");
    }
    return {};
}

// Chooses the picture only. Every other report, NoCity included, shows the barbarians defeated.
bool BarbariansWon(TBarbarianReport report) {
    return report == TBarbarianReport::LoseCity || report == TBarbarianReport::Unharmed;
}

constexpr int DieSize = 32;
// Left edges inside the dice picture: the second die ends at 120 + 32 = 152, leaving the same 24
// on the right of the 176 as on the left.
constexpr std::array<int, 2> DieLeft{24, 120};
constexpr int DiceTop = 2;
constexpr int DiceWidth = 176;
constexpr int DiceHeight = 36;
constexpr int DiceMargin = 8;
constexpr int ArrowWidth = 24;
constexpr int DialogButtonHeight = 23;
// The second die is the red one.
constexpr std::array<int, 2> FirstFace{0, 6};

constexpr int IconSize = 32;

// Also the top margin of the first button.
constexpr int VictimLeft = 16;
constexpr int VictimRowHeight = 32;
constexpr int VictimWidth = 145;
constexpr int VictimHeight = 25;

} // namespace

TDemandingDialog::TDemandingDialog(QWidget* parent, const QString& caption) : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

QString PlainCaption(const QString& text) {
    // "A&B" becomes "A&&B", which a button draws as "A&B".
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

TfrmResources::TfrmResources(const TResourceRequest& request, QWidget* parent)
    : TDemandingDialog(parent, FromWire(request.Caption)),
      lbPrompt(BoldLabel(FromWire(request.Prompt), "lbPrompt")), lbStatus(PlainLabel(QString(), "lbStatus")),
      GrondStofPanel(Named(new TGrondStofPanel, "GrondStofPanel")),
      btOk(Named(new QPushButton(QStringLiteral("Ok")), "btOk")), Count(request.Count),
      StatusFormat(FromWire(request.StatusFormat)) {
    lbPrompt->setWordWrap(true);
    GrondStofPanel->SetCaption(FromWire(request.PickerCaption));
    GrondStofPanel->SetKinds(static_cast<int>(request.Kinds));
    // Without a bound in the request, each kind may go up to MaxResources.
    GrondStofPanel->UpperBound = request.Bound.value_or(MaxResources);
    // The total is the number asked for: a discard of eleven or more must be possible.
    GrondStofPanel->MaxTotal = Count;
    // The panel calls back on a change, so the remaining number follows every pick; the call at
    // the end of the constructor fills in the first text.
    GrondStofPanel->OnChange = [this](const TResourceCounts&) { ShowStatus(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbPrompt);
    layout->addWidget(lbStatus);
    layout->addWidget(GrondStofPanel);
    layout->addWidget(btOk, 0, Qt::AlignRight);
    // Ties the dialog to its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(btOk, &QPushButton::clicked, this, &TfrmResources::Finish);
    ShowStatus();
}

const TResourceCounts& TfrmResources::Selection() const {
    return GrondStofPanel->Data();
}

// Adds up absolute amounts, so counts of 2 and -1 make 3 pieces chosen.
int TfrmResources::Chosen() const {
    int chosen = 0;
    for (int k = FirstRawMaterial; k <= LastCommodity; ++k)
        chosen += std::abs(Selection()[static_cast<std::size_t>(k)]);
    return chosen;
}

// The format is the game's own text; only its number is filled in.
void TfrmResources::ShowStatus() {
    // A plain replacement rather than a format call, so any other percent sign in the text is
    // harmless. With 3 asked for and 1 chosen, "%d" becomes 2.
    lbStatus->setText(QString(StatusFormat).replace(QStringLiteral("%d"), QString::number(Count - Chosen())));
}

// Only the exact number closes the dialog; otherwise the warning returns the player to the
// selection made so far.
void TfrmResources::Finish() {
    if (Chosen() == Count)
        accept();
    else
        QMessageBox::warning(this, QStringLiteral("Tolvaren"), QStringLiteral("You're not finished yet."));
}

TfrmPickVictim::TfrmPickVictim(const std::vector<std::pair<int, QString>>& candidates, QWidget* parent)
    : TDemandingDialog(parent, QStringLiteral("Pick a victim")) {
    const int rows = static_cast<int>(candidates.size());
    for (int i = 0; i < rows; ++i) {
        const auto& [seat, name] = candidates[static_cast<std::size_t>(i)];
        auto* button = new QPushButton(PlainCaption(name), this);
        button->setObjectName(QStringLiteral("bt%1").arg(i));
        button->setGeometry(VictimLeft, VictimLeft + VictimRowHeight * i, VictimWidth, VictimHeight);
        // The seat is copied into the handler because `candidates` need not outlive the
        // constructor. What is stored is the seat, not the button's row.
        connect(button, &QPushButton::clicked, this, [this, seat = seat] {
            Chosen = seat;
            accept();
        });
    }
    // The extra row height makes up the margins: three rows give 32 * 3 + 32 = 128, and the last
    // button ends at 16 + 64 + 25 = 105.
    setFixedSize(VictimWidth + 2 * VictimLeft, VictimRowHeight * rows + VictimRowHeight);
}

TfrmSetDice::TfrmSetDice(QWidget* parent)
    : TDemandingDialog(parent, QStringLiteral("Alchemist")), imgDice(Named(new QLabel(this), "imgDice")),
      btOk(Named(new QPushButton(QStringLiteral("Ok"), this), "btOk")) {
    imgDice->setGeometry(DiceMargin, DiceMargin, DiceWidth, DiceHeight);
    const int arrowsTop = DiceMargin + DiceHeight + 6;
    for (int die = 0; die < 2; ++die) {
        // The arrows sit under their die: the centres are 8 + 24 + 16 = 48 and 8 + 120 + 16 = 144,
        // with one pixel left free on either side.
        const int centre = DiceMargin + DieLeft[static_cast<std::size_t>(die)] + DieSize / 2;
        auto* less = new QPushButton(QStringLiteral("<"), this);
        auto* more = new QPushButton(QStringLiteral(">"), this);
        less->setObjectName(QStringLiteral("btLess%1").arg(die + 1));
        more->setObjectName(QStringLiteral("btMore%1").arg(die + 1));
        less->setGeometry(centre - ArrowWidth - 1, arrowsTop, ArrowWidth, DialogButtonHeight);
        more->setGeometry(centre + 1, arrowsTop, ArrowWidth, DialogButtonHeight);
        // `die` is captured by value, since the loop variable is gone when the button is clicked.
        connect(less, &QPushButton::clicked, this, [this, die] { Step(die, -1); });
        connect(more, &QPushButton::clicked, this, [this, die] { Step(die, 1); });
        btLess[static_cast<std::size_t>(die)] = less;
        btMore[static_cast<std::size_t>(die)] = more;
    }
    // Laid out from the top down: the arrows start at 50, this button at 50 + 23 + 10 = 83, and
    // the dialog is 83 + 25 + 8 = 116 high.
    const int okTop = arrowsTop + DialogButtonHeight + 10;
    const int okWidth = 75;
    btOk->setGeometry(DiceMargin + (DiceWidth - okWidth) / 2, okTop, okWidth, DialogButtonHeight + 2);
    btOk->setDefault(true);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(DiceWidth + 2 * DiceMargin, okTop + DialogButtonHeight + 2 + DiceMargin);
    DrawDice();
}

void TfrmSetDice::Step(int die, int by) {
    int& value = Dice[static_cast<std::size_t>(die)];
    // Works on 0 to 5 and adds 6 so that the remainder is not taken of a negative number: 1
    // stepped down gives (0 - 1 + 6) % 6 + 1 = 6, and 6 stepped up gives 1.
    value = (value - 1 + by + 6) % 6 + 1;
    DrawDice();
}

void TfrmSetDice::DrawDice() {
    const TArtwork artwork(devicePixelRatioF());
    // The pixmap is allocated in device pixels, 352 by 72 at a scale of 2. Setting its ratio
    // before the painter starts lets the drawing below use unscaled coordinates.
    QPixmap picture(QSize(DiceWidth, DiceHeight) * artwork.Scale());
    picture.setDevicePixelRatio(artwork.Scale());
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    // A one pixel outline reaches one pixel past the given size, hence the - 1 to keep the right
    // and bottom edges visible.
    painter.drawRect(0, 0, DiceWidth - 1, DiceHeight - 1);
    // The faces of both dice lie in one list, the second set starting at 6: a 4 on the second die
    // is picture 6 + 4 - 1 = 9.
    for (std::size_t die = 0; die < 2; ++die)
        painter.drawImage(QPoint(DieLeft[die], DiceTop),
                          artwork.Picture(TPictureList::Dice, FirstFace[die] + Dice[die] - 1));
    imgDice->setPixmap(picture);
}

TfrmSelectDevCard::TfrmSelectDevCard(QWidget* parent)
    : TDemandingDialog(parent, QStringLiteral("Select developmentcard")),
      btScience(Named(new QToolButton, "btScience")), btTrade(Named(new QToolButton, "btTrade")),
      btPolitics(Named(new QToolButton, "btPolitics")) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BoldLabel(QStringLiteral("You are one of the saviours of Kelvo!"), "lbSaviour"));
    layout->addWidget(PlainLabel(QStringLiteral("You may choose a developmentcard"), "lbChoose"));
    auto* buttons = new QHBoxLayout;
    const TArtwork artwork(devicePixelRatioF());
    // The improvement icons are in the order Science, Trade, Politics.
    int icon = 0;
    // `icon` advances with each pass, so reordering these entries would put the wrong picture on a
    // button.
    for (const auto& [button, hint, deck] :
         {std::tuple{btScience, "Science", dkScience}, std::tuple{btTrade, "Trade", dkTrade},
          std::tuple{btPolitics, "Politics", dkPolitics}}) {
        button->setIcon(QPixmap::fromImage(artwork.Picture(TPictureList::Metropolis, icon++)));
        button->setIconSize(QSize(IconSize, IconSize));
        button->setToolTip(QLatin1String(hint));
        // `deck` is copied into the handler because the list of tuples is temporary. Chosen stays
        // dkNone until a click.
        connect(button, &QToolButton::clicked, this, [this, deck = deck] {
            Chosen = deck;
            accept();
        });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TfrmYouMeanShip::TfrmYouMeanShip(QWidget* parent)
    : TDemandingDialog(parent, QStringLiteral("Build road or ship?")),
      btRoad(Named(new QPushButton(QStringLiteral("Road")), "btRoad")),
      btShip(Named(new QPushButton(QStringLiteral("Ship")), "btShip")) {
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(btRoad);
    layout->addWidget(btShip);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(240);
    // Road needs no handler of its own, because Ship is false until the other button sets it.
    connect(btRoad, &QPushButton::clicked, this, &QDialog::accept);
    connect(btShip, &QPushButton::clicked, this, [this] {
        Ship = true;
        accept();
    });
}

TfrmBarbariansAttack::TfrmBarbariansAttack(TBarbarianReport report, const QString& saviours, QWidget* parent)
    : TDemandingDialog(parent, QStringLiteral("Barbarians attack")),
      imgBarbarians(Named(new QLabel, "imgBarbarians")),
      lbAction(PlainLabel(ReportText(report, saviours), "lbAction")),
      btOk(Named(new QPushButton(QStringLiteral("Ok")), "btOk")) {
    const TArtwork artwork(devicePixelRatioF());
    imgBarbarians->setPixmap(QPixmap::fromImage(
        artwork.Single(BarbariansWon(report) ? TPicture::BarbariansWin : TPicture::BarbariansDefeated)));
    imgBarbarians->setFixedSize(144, 128);
    lbAction->setWordWrap(true);
    // Twice the picture's width; a long list of saviours wraps into more lines instead of widening
    // the dialog.
    lbAction->setFixedWidth(2 * 144);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BoldLabel(QStringLiteral("The barbarians attacked Kelvo"), "lbTitle"), 0,
                      Qt::AlignHCenter);
    layout->addWidget(imgBarbarians, 0, Qt::AlignHCenter);
    layout->addWidget(lbAction);
    layout->addWidget(btOk, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Enter confirms the report, while Escape has no effect because of the base class.
    btOk->setDefault(true);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace kelvo::app
