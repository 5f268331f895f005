/*
 * Lists the games that a TGameFinder reports and lets the user ask to join one. Each change
 * rebuilds the rows, and every row carries its game's join text as hidden data; activating an
 * enabled row emits that text in JoinRequested. Nothing here connects to a game. The list stays
 * empty until the finder's first change.
 */
#include "app/found_games_list.h"

#include "app/named_widget.h"
#include "app/wire_text.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvo::app {

namespace {

// ColumnCount comes last and so equals the number of columns, 6; the header labels must follow the
// same order.
enum TColumn { colHost, colAddress, colMap, colSeats, colRules, colState, ColumnCount };
constexpr int JoinTextRole = Qt::UserRole;
constexpr int VisibleRows = 4;

QStringList Cells(const net::TFoundGame& found) {
    const TGameAnnouncement& game = found.Game;
    QStringList cells(ColumnCount);
    cells[colHost] = FromWire(game.HostName);
    cells[colAddress] = found.Address;
    cells[colMap] = FromWire(game.MapDescription);
    cells[colSeats] = QStringLiteral("%1 of %2").arg(game.SeatsTaken).arg(game.Seats);
    cells[colRules] =
        game.RuleSet == TRuleSet::Veldrane ? QStringLiteral("Veldrane") : QStringLiteral("Kelvo");
    cells[colState] = game.Started ? QStringLiteral("started") : QStringLiteral("waiting");
    return cells;
}

} // namespace

TFoundGamesList::TFoundGamesList(QList<QHostAddress> targets, quint16 port, const QHostAddress& localAddress,
                                 QWidget* parent)
    : QWidget(parent), lstFoundGames(Named(new QTreeWidget, "lstFoundGames")),
      Finder(std::move(targets), port, localAddress) {
    setObjectName(QStringLiteral("fraFoundGames"));
    lstFoundGames->setColumnCount(ColumnCount);
    lstFoundGames->setHeaderLabels({QStringLiteral("Host"), QStringLiteral("Address"), QStringLiteral("Map"),
                                    QStringLiteral("Seats"), QStringLiteral("Rules"),
                                    QStringLiteral("State")});
    lstFoundGames->setRootIsDecorated(false);
    lstFoundGames->setUniformRowHeights(true);
    lstFoundGames->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstFoundGames->header()->setStretchLastSection(true);
    // A row is taken as one and a half font heights. The product is formed before the halving: a
    // height of 17 gives 4 * 17 * 3 / 2 = 102, where 3 / 2 alone would round to 1.
    lstFoundGames->setFixedHeight(lstFoundGames->header()->sizeHint().height() +
                                  VisibleRows * lstFoundGames->fontMetrics().height() * 3 / 2 +
                                  2 * lstFoundGames->frameWidth());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Games on the network (double-click to join)")));
    layout->addWidget(lstFoundGames);

    connect(&Finder, &net::TGameFinder::Changed, this, &TFoundGamesList::Show);
    // The text sits on the host column whichever cell was activated. The flag is the one Show
    // clears for started games.
    connect(lstFoundGames, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item->flags().testFlag(Qt::ItemIsEnabled))
            emit JoinRequested(item->data(colHost, JoinTextRole).toString());
    });
}

// Rebuilt whole on every change; the chosen game stays chosen.
void TFoundGamesList::Show() {
    const QTreeWidgetItem* current = lstFoundGames->currentItem();
    // The text is copied because clear() deletes the items, the current one included. A game that
    // has gone from the list leaves nothing selected.
    const QString chosen = current ? current->data(colHost, JoinTextRole).toString() : QString();
    lstFoundGames->clear();
    for (const net::TFoundGame& found : Finder.Games()) {
        auto* item = new QTreeWidgetItem(lstFoundGames, Cells(found));
        item->setData(colHost, JoinTextRole, found.JoinText());
        // A game under way takes nobody more.
        if (found.Game.Started)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        if (found.JoinText() == chosen)
            lstFoundGames->setCurrentItem(item);
    }
}

} // namespace kelvo::app
