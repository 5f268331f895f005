#include "bot/computer_player.h"

#include "bot/board_sense.h"
#include "bot/card_sense.h"
#include "rules/bank.h"
#include "rules/build_checks.h"
#include "rules/knights.h"

#include <algorithm>

namespace kelvo::bot {

namespace {

THover OnCorner(TPoint corner) {
    return {NoPoint, {corner, NoPoint}};
}
THover OnSide(TSide side) {
    return {NoPoint, {side.Corner1, side.Corner2}};
}
THover OnTile(TPoint tile) {
    return {tile, {NoPoint, NoPoint}};
}

bool IsCardPrompt(TBoardMode prompt) {
    return prompt == TBoardMode::FirstSwap || prompt == TBoardMode::SecondSwap ||
           prompt == TBoardMode::Diplomat || prompt == TBoardMode::Intrigue ||
           prompt == TBoardMode::Sabotage || prompt == TBoardMode::TurncoatPlace;
}

std::pair<int, int> KindRange(TResourceKinds kinds) {
    switch (kinds) {
    case TResourceKinds::Raw:
        return {FirstRawMaterial, LastRawMaterial};
    case TResourceKinds::Commodities:
        return {FirstCommodity, LastCommodity};
    case TResourceKinds::All:
        break;
    }
    return {FirstRawMaterial, LastCommodity};
}

} // namespace

void TComputerPlayer::Attach(TGame& game, TBoardCommands& commands, TTrade& trade) {
    Game = &game;
    Commands = &commands;
    Trade = &trade;
}

void TComputerPlayer::OwnActionSettled() {
    if (CardInFlight && !(AwaitingHost && AwaitingHost()) &&
        Me().Cards[static_cast<std::size_t>(*CardInFlight)].Played == 0)
        CardInFlight.reset();
}

// ---- Acting on the prompt.

bool TComputerPlayer::Act() {
    if (!Game || !Pending || Over || !Game->IsSeat(Game->LocalPlayer))
        return false;
    if (AwaitingHost && AwaitingHost())
        return false;
    const std::pair turn{Game->TurnNumber, Game->ActivePlayer};
    if (turn != CountedTurn) {
        CountedTurn = turn;
        TurnActions = 0;
        TurnExchanges = 0;
        Trader.NewTurn();
    }
    const bool acted = Step();
    // A session waiting for answers counts every call as time passing.
    Pending = acted || Trader.Waiting();
    if (acted && OwnTurn())
        ++TurnActions;
    return acted;
}

bool TComputerPlayer::Step() {
    if (const TTrader::TMove move = TradeStep(); move != TTrader::TMove::None)
        return move == TTrader::TMove::Acted;
    if (Port && Port->IsOpen())
        return TradingPortStep();
    const TBoardMode prompt = Game->Mode;
    const int me = Game->LocalPlayer;
    // Choices the game waits for from this seat, in anybody's turn.
    if (prompt == TBoardMode::BarbarianCity) {
        const auto city =
            BestCorner(*Game, [&](TPoint c) { return ValidateBarbarianCity(*Game, me, c).Accepted(); });
        return city && Click(OnCorner(*city));
    }
    if (prompt == TBoardMode::Driven) {
        const TPoint origin = Game->KnightOrigin;
        const auto corner = BestCorner(*Game, [&](TPoint c) {
            return c != origin && ValidateRelocation(*Game, me, origin, c).Accepted();
        });
        return corner && Click(OnCorner(*corner));
    }
    if (prompt == TBoardMode::TurncoatRemove) {
        const auto knight = WeakestKnight(*Game, me);
        return knight && Click(OnCorner(*knight));
    }
    if (CardInFlight) {
        if (OwnTurn() && Me().Cards[static_cast<std::size_t>(*CardInFlight)].Played == 0)
            return false;
        CardInFlight.reset();
    }
    if (!OwnTurn() || prompt == TBoardMode::Wait || prompt == TBoardMode::WaitForPlayers ||
        prompt == TBoardMode::NotYourTurn || TurnActions > MaxActionsPerTurn)
        return false;
    if (TurnActions == MaxActionsPerTurn) {
        EndTurn();
        return true;
    }
    if (prompt == TBoardMode::SetupSettlement || prompt == TBoardMode::SetupCity)
        return ClickOrEndTurn(
            PickCorner([&](TPoint c) { return ValidateSettlement(*Game, me, c, NoResources).Accepted(); }),
            OnCorner);
    if (prompt == TBoardMode::SetupRoute) {
        const TSideCheck accepted = [&](TPoint a, TPoint b) {
            return ValidateRoad(*Game, me, a, b, NoResources).Accepted() ||
                   ValidateShip(*Game, me, a, b, NoResources).Accepted();
        };
        return ClickOrEndTurn(RandomMoves ? AnySide(accepted, *RandomMoves)
                                          : BestRoute(*Game, me, Game->GameRules.ShipsAllowed, accepted),
                              OnSide);
    }
    if (Game->TurnNumber >= 3 && !Game->DiceThrown && (Game->ButtonMask & cbDice) != 0) {
        // Before the throw the rules let only the Alchemist be played.
        if (CardToPlay(*Game, me, Aim(), false))
            Commands->PlayCard();
        else
            Commands->ThrowDice();
        return true;
    }
    if (prompt == TBoardMode::Robber || prompt == TBoardMode::Bishop)
        return ClickOrEndTurn(RandomMoves ? AnyRobberTile(*Game, *RandomMoves) : BestRobberTile(*Game, me),
                              OnTile);
    if (IsCardPrompt(prompt))
        return AnswerCardPrompt();
    if (prompt == TBoardMode::Metropolis) {
        const auto city =
            BestCorner(*Game, [&](TPoint c) { return ValidateMetropolisCity(*Game, me, c).Accepted(); });
        return ClickOrEndTurn(city, OnCorner);
    }
    if (prompt == TBoardMode::EndOfTurn)
        return RandomMoves ? RandomBuildingStep() : BuildingStep();
    if (Game->TurnNumber < 3 || !Game->DiceThrown)
        return false;
    // A prompt it has no plan for: ending the turn settles or gives up what it asks.
    EndTurn();
    return true;
}

void TComputerPlayer::EndTurn() {
    Commands->EndTurn();
}

bool TComputerPlayer::Click(const THover& hover) {
    Commands->Click(hover);
    return true;
}

template <typename TPlace>
bool TComputerPlayer::ClickOrEndTurn(const std::optional<TPlace>& place, THover (*at)(TPlace)) {
    if (place)
        return Click(at(*place));
    EndTurn();
    return true;
}

bool TComputerPlayer::RunItem(TBuildItem item, const THover& where) {
    const auto menu = Commands->OpenBuildMenu(where, true);
    if (!menu || !(*menu)[item].Enabled)
        return false;
    Commands->RunBuildItem(item);
    return true;
}

bool TComputerPlayer::Allowed(TBuildItem item, const THover& where) const {
    return CheckBuild(*Game, item, where).Verdict.Accepted();
}

bool TComputerPlayer::RunAtBest(TBuildItem item) {
    const auto corner = BestCorner(*Game, [&](TPoint c) { return Allowed(item, OnCorner(c)); });
    return corner && RunItem(item, OnCorner(*corner));
}

// Its own played cards' board prompts, answered as the card was chosen for.
bool TComputerPlayer::AnswerCardPrompt() {
    const TGame& game = *Game;
    const TBoardMode prompt = game.Mode;
    const int me = game.LocalPlayer;
    if (prompt == TBoardMode::FirstSwap) {
        const auto swap = BestSwap(game, me);
        return ClickOrEndTurn(swap ? std::optional(swap->first) : std::nullopt, OnTile);
    }
    if (prompt == TBoardMode::SecondSwap)
        return ClickOrEndTurn(SwapPartner(game, me, game.SwapFirst), OnTile);
    if (prompt == TBoardMode::Diplomat)
        return ClickOrEndTurn(RouteToRemove(game, me), OnSide);
    if (prompt == TBoardMode::Intrigue)
        return ClickOrEndTurn(KnightToDriveAway(game, me), OnCorner);
    if (prompt == TBoardMode::Sabotage)
        return ClickOrEndTurn(CityToSabotage(game, me), OnCorner);
    const int level = KnightSlotStrength(game.KnightCode & (KnightActiveBit - 1));
    return ClickOrEndTurn(TurncoatCorner(game, me, level), OnCorner);
}

// Its own Trading port offers one raw material to each opponent in turn, each answer awaited, and
// is closed once nobody is left, or it has nothing to offer, or its turn is over.
bool TComputerPlayer::TradingPortStep() {
    if (Port->Waiting())
        return false;
    const auto offer = TradingPortOffer(Me(), Aim());
    if (!OwnTurn() || Port->Players().empty() || !offer) {
        Port->Close();
        return true;
    }
    TResourceCounts counts{};
    counts[static_cast<std::size_t>(*offer)] = 1;
    Port->SetOffer(counts);
    Port->Select(Port->Players().front());
    Port->Trade();
    return true;
}

// What played cards left to build free of charge: roads or ships, city walls, knights' upgrades.
bool TComputerPlayer::FreeBuild() {
    const int me = Game->LocalPlayer;
    if (const auto route = Game->FreeRoadsLeft > 0 ? FreeRoute(*Game, me) : std::nullopt;
        route && RunItem(route->Ship ? TBuildItem::Ship : TBuildItem::Road, OnSide(route->Side)))
        return true;
    if (const auto walls = FreeWallCorner(*Game, me);
        walls && RunItem(TBuildItem::CityWalls, OnCorner(*walls)))
        return true;
    const auto knight = FreeUpgradeCorner(*Game, me);
    return knight && RunItem(TBuildItem::UpgradeKnight, OnCorner(*knight));
}

bool TComputerPlayer::BuildingStep() {
    // Nothing below changes the game before it returns, so the target holds for the whole step.
    const auto target = Target();
    const TAim aim = AimOf(target);
    if (CardToPlay(*Game, Game->LocalPlayer, aim, false)) {
        Commands->PlayCard();
        return true;
    }
    if (FreeBuild())
        return true;
    if (ChaseRobber() || (Game->BarbarianDistance <= BarbariansNear && Defend(NoResources)))
        return true;
    if (target && Me().CanAfford(target->Price) && RunItem(target->Item, target->Where))
        return true;
    const bool mayTrade = Game->GameRules.TradeAfterBuild || !Me().BuiltThisTurn;
    if (target && mayTrade && Trader.Open(*Game, *Commands, target->Price))
        return true;
    if (target && mayTrade && TurnExchanges < MaxExchangesPerTurn &&
        UsefulExchange(BankItems(*Game, Game->LocalPlayer), target)) {
        ++TurnExchanges;
        Commands->OpenBank();
        return true;
    }
    if (Defend(target ? target->Price : NoResources) || BuildExtra())
        return true;
    if (WorthBuyingCard(*Game, Game->LocalPlayer, aim)) {
        Commands->BuyCard();
        return true;
    }
    FinishTurn();
    return true;
}

// Each build it can pay for, at each place the rules allow, and the end of the turn are all
// equally likely.
bool TComputerPlayer::RandomBuildingStep() {
    std::vector<std::pair<TBuildItem, THover>> moves;
    for (const TBuildItem item : {TBuildItem::Settlement, TBuildItem::City})
        for (const TPoint c : CornersWhere([&](TPoint c) { return Allowed(item, OnCorner(c)); }))
            moves.emplace_back(item, OnCorner(c));
    for (const TBuildItem item : {TBuildItem::Road, TBuildItem::Ship})
        for (const TSide side : SidesWhere([&](TPoint a, TPoint b) { return Allowed(item, OnSide({a, b})); }))
            moves.emplace_back(item, OnSide(side));
    const int pick = RandomMoves->Uniform(static_cast<int>(moves.size()) + 1);
    if (pick < static_cast<int>(moves.size()) &&
        RunItem(moves[static_cast<std::size_t>(pick)].first, moves[static_cast<std::size_t>(pick)].second))
        return true;
    FinishTurn();
    return true;
}

void TComputerPlayer::FinishTurn() {
    // The turn cannot end while the hand holds too many cards.
    if (OverCardLimit())
        Commands->PlayCard();
    else
        EndTurn();
}

std::optional<TPoint> TComputerPlayer::PickCorner(const TCornerCheck& accepted) const {
    return RandomMoves ? AnyCorner(accepted, *RandomMoves) : BestCorner(*Game, accepted);
}

bool TComputerPlayer::OverCardLimit() const {
    return Game->GameRules.VeldraneRules && Me().CountCards(true) > Game->GameRules.MaxCardsInHand;
}

// Knights enough to outweigh its own cities, so that the barbarians take none of them and, when
// the others do the same, are beaten. `keep` is what is not to be spent on them.
bool TComputerPlayer::Defend(const TResourceCounts& keep) {
    if (!Game->GameRules.VeldraneRules)
        return false;
    const int me = Game->LocalPlayer;
    const int cities = PillageableCities(*Game, me);
    if (cities == 0 || ActiveKnightStrength(*Game, me) > cities)
        return false;
    const auto spare = [&](const TResourceCounts& price) { return Me().CanAfford(Sum(price, keep)); };
    if (spare(CostActivateKnight) && RunAtBest(TBuildItem::ActivateKnight))
        return true;
    if (!spare(CostKnight))
        return false;
    return RunAtBest(TBuildItem::UpgradeKnight) || RunAtBest(TBuildItem::Knight);
}

// The robber taken off its own land by an active knight, unless the knight is wanted against the
// barbarians soon.
bool TComputerPlayer::ChaseRobber() {
    if (!Game->GameRules.VeldraneRules || Game->BarbarianDistance <= BarbariansNear ||
        !RobberHarms(*Game, Game->LocalPlayer))
        return false;
    return RunAtBest(TBuildItem::ChaseRobber);
}

// The Veldrane builds, only from what is left over: an improvement, city walls, a knight.
bool TComputerPlayer::BuildExtra() {
    if (!Game->GameRules.VeldraneRules)
        return false;
    for (const TBuildItem item : {TBuildItem::Science, TBuildItem::Trade, TBuildItem::Politics})
        if (RunItem(item, THover{}))
            return true;
    return RunAtBest(TBuildItem::CityWalls) || RunAtBest(TBuildItem::Knight);
}

// What to save for: a city on the best settlement, a settlement on the best place within reach, or,
// with no such place, a road (or a ship where roads cannot go on) towards one. Of these the one
// nearest to being affordable, the earlier on a tie.
std::optional<TComputerPlayer::TGoal> TComputerPlayer::Target() const {
    const TGame& game = *Game;
    const int me = game.LocalPlayer;
    std::vector<TGoal> goals;
    if (const auto city =
            BestCorner(game, [&](TPoint c) { return ValidateCity(game, me, c, NoResources).Accepted(); }))
        goals.push_back({TBuildItem::City, OnCorner(*city), CityPrice(Me())});
    const auto settlement =
        BestCorner(game, [&](TPoint c) { return ValidateSettlement(game, me, c, NoResources).Accepted(); });
    if (settlement)
        goals.push_back({TBuildItem::Settlement, OnCorner(*settlement), CostSettlement});
    else if (Me().SettlementsLeft > 0) {
        const auto road = BestRoute(game, me, false, [&](TPoint a, TPoint b) {
            return ValidateRoad(game, me, a, b, NoResources).Accepted();
        });
        const auto ship = road ? std::nullopt : BestRoute(game, me, true, [&](TPoint a, TPoint b) {
            return ValidateShip(game, me, a, b, NoResources).Accepted();
        });
        if (road)
            goals.push_back({TBuildItem::Road, OnSide(*road), CostRoad});
        else if (ship)
            goals.push_back({TBuildItem::Ship, OnSide(*ship), CostShip});
    }
    const auto nearest = std::ranges::min_element(
        goals, {}, [&](const TGoal& goal) { return Shortfall(Me().Resources, goal.Price); });
    return nearest == goals.end() ? std::nullopt : std::optional(*nearest);
}

TAim TComputerPlayer::Aim() const {
    return AimOf(Target());
}

TAim TComputerPlayer::AimOf(const std::optional<TGoal>& target) {
    if (!target)
        return std::nullopt;
    return TSavingFor{target->Price, target->Item == TBuildItem::Road || target->Item == TBuildItem::Ship};
}

// One exchange with the bank that brings the target nearer: a kind it lacks, paid with a kind it
// holds enough of beyond the target's price. As indexes into the dialog's entries.
std::optional<std::pair<int, int>> TComputerPlayer::UsefulExchange(const std::vector<TBankItem>& items,
                                                                   const std::optional<TGoal>& target) {
    if (!target)
        return std::nullopt;
    const auto spare = [&](const TBankItem& item) {
        return item.Have - target->Price[item.Kind] - item.Ratio;
    };
    const auto lack = [&](const TBankItem& item) { return target->Price[item.Kind] - item.Have; };
    int pay = -1;
    int receive = -1;
    for (int k = 0; k < static_cast<int>(items.size()); ++k) {
        const TBankItem& item = items[static_cast<std::size_t>(k)];
        if (spare(item) >= 0 && (pay < 0 || spare(item) > spare(items[static_cast<std::size_t>(pay)])))
            pay = k;
        if (lack(item) > 0 && (receive < 0 || lack(item) > lack(items[static_cast<std::size_t>(receive)])))
            receive = k;
    }
    if (pay < 0 || receive < 0)
        return std::nullopt;
    return std::pair{pay, receive};
}

// ---- Trade sessions come first: an offer waits for its answer, a session of its own for its end.

TTrader::TMove TComputerPlayer::TradeStep() {
    if (!Trade || (!Trade->Window() && !Trader.Waiting()))
        return TTrader::TMove::None;
    const auto target = Target();
    return Trader.Step(*Game, *Trade, target ? std::optional(target->Price) : std::nullopt);
}

// ---- Questions, answered at once.

bool TComputerPlayer::AskYesNo(const std::string&) {
    return true;
}

bool TComputerPlayer::AskOkCancel(const std::string&) {
    return true;
}

// A card's dialog that wants one kind for its own purpose gets that kind. Otherwise giving away
// (the request is bounded by its own hand) takes the most plentiful kinds; receiving takes what
// the target lacks most, then what it holds fewest of.
TResourceCounts TComputerPlayer::ChooseResources(const TResourceRequest& request) {
    TResourceCounts chosen{};
    if (const auto kind = KindForCard(*Game, Game->LocalPlayer, request, Aim())) {
        chosen[static_cast<std::size_t>(*kind)] = 1;
        return chosen;
    }
    const TResourceCounts& hand = Me().Resources;
    const bool giving = request.Bound == hand;
    const auto target = Target();
    const TResourceCounts need = target ? target->Price : CostSettlement;
    const auto [first, last] = KindRange(request.Kinds);
    for (int piece = 0; piece < request.Count; ++piece) {
        int best = -1;
        int bestScore = 0;
        for (int kind = first; kind <= last; ++kind) {
            const auto k = static_cast<std::size_t>(kind);
            if (request.Bound && chosen[k] >= (*request.Bound)[k])
                continue;
            const int held = hand[k] + (giving ? -chosen[k] : chosen[k]);
            const int score = giving ? held : std::max(0, need[k] - held) * 100 - held;
            if (best < 0 || score > bestScore) {
                best = kind;
                bestScore = score;
            }
        }
        if (best < 0)
            break;
        chosen[static_cast<std::size_t>(best)] += 1;
    }
    return chosen;
}

int TComputerPlayer::ChooseVictim(const std::vector<int>& seats) {
    const auto richest = std::ranges::max_element(seats, [&](int a, int b) {
        return Game->Player(a).ResourceCount() < Game->Player(b).ResourceCount();
    });
    return richest == seats.end() ? -1 : *richest;
}

// The dialog of its own hand plays the card it chose, or, over the Veldrane limit with nothing
// to play, discards the card worth least; the forced dialog's one button discards that card. The
// Spy's dialog shows the victim's hand, of which it steals the card worth most.
TCardChoice TComputerPlayer::ChooseCard(const TCardRequest& request) {
    if (!request.Owner)
        return {};
    if (request.Owner != &Me()) {
        const int slot = MostKeptSlot(*request.Owner);
        return slot < 0 ? TCardChoice{} : TCardChoice{TCardAction::Play, slot};
    }
    if (request.Forced) {
        const int slot = LeastKeptSlot(Me());
        return slot < 0 ? TCardChoice{} : TCardChoice{TCardAction::Play, slot};
    }
    const bool overLimit = request.VeldraneRules && request.LocalIsActive && OverCardLimit();
    if (const auto slot = CardToPlay(*Game, Game->LocalPlayer, Aim(), overLimit)) {
        CardInFlight = *slot; // the card's check passes (CardToPlay asked it), so its play is sent
        return {TCardAction::Play, *slot};
    }
    const int slot = LeastKeptSlot(Me());
    return overLimit && slot >= 0 ? TCardChoice{TCardAction::Discard, slot} : TCardChoice{};
}

std::array<int, 2> TComputerPlayer::ChooseDice() {
    const int best = AlchemistSum(*Game, Game->LocalPlayer);
    const int first = std::min(6, best - 1);
    return {first, best - first};
}

bool TComputerPlayer::AskShip() {
    return false;
}

TDeckKind TComputerPlayer::ChooseProgressDeck() {
    return dkScience;
}

void TComputerPlayer::ShowBankDialog(TBankExchange& bank) {
    if (const auto exchange = UsefulExchange(bank.Items, Target()))
        bank.Confirm(exchange->first, exchange->second);
}

// ---- Notifications: a changed prompt may ask for something; everything is passed to the watcher.

void TComputerPlayer::SetCommand(TBoardMode mode) {
    Pending = true;
    if (Watcher)
        Watcher->SetCommand(mode);
}

void TComputerPlayer::SetButtons(int mask) {
    Pending = true;
    if (Watcher)
        Watcher->SetButtons(mask);
}

void TComputerPlayer::OpenTradeWindow(TTrade& trade) {
    if (Game && trade.Window() && trade.Window()->Initiator == Game->LocalPlayer)
        Trader.SessionOpened();
    if (Watcher)
        Watcher->OpenTradeWindow(trade);
}

// Its own Trading port's window is worked from Act(), like the prompts.
void TComputerPlayer::OpenTradingPort(TTradingPort& port) {
    Port = &port;
    Pending = true;
    if (Watcher)
        Watcher->OpenTradingPort(port);
}

void TComputerPlayer::ShowGameOver() {
    Over = true;
    if (Watcher)
        Watcher->ShowGameOver();
}

void TComputerPlayer::AddLogLine(const std::string& text) {
    if (Watcher)
        Watcher->AddLogLine(text);
}

void TComputerPlayer::AddChatLine(const std::string& text, const std::string& senderName, TColor colour) {
    if (Watcher)
        Watcher->AddChatLine(text, senderName, colour);
}

void TComputerPlayer::PlaySound(TEventSound sound) {
    if (Watcher)
        Watcher->PlaySound(sound);
}

void TComputerPlayer::RedrawBoard() {
    if (Watcher)
        Watcher->RedrawBoard();
}

void TComputerPlayer::RedrawTile(TPoint tile) {
    if (Watcher)
        Watcher->RedrawTile(tile);
}

void TComputerPlayer::HighlightAction(TPoint pixel) {
    if (Watcher)
        Watcher->HighlightAction(pixel);
}

// Every applied message ends here: a trade offer, say, may want an answer without a new prompt.
void TComputerPlayer::RepaintPlayers() {
    Pending = true;
    if (Watcher)
        Watcher->RepaintPlayers();
}

void TComputerPlayer::ShowMessage(const std::string& text) {
    if (Watcher)
        Watcher->ShowMessage(text);
}

void TComputerPlayer::ShowTurn(int turnNumber, const std::string& activePlayerName) {
    if (Watcher)
        Watcher->ShowTurn(turnNumber, activePlayerName);
}

void TComputerPlayer::ShowDice(int first, int second, int event) {
    if (Watcher)
        Watcher->ShowDice(first, second, event);
}

void TComputerPlayer::ReportBarbarianAttack(TBarbarianReport report, const std::string& saviours) {
    if (Watcher)
        Watcher->ReportBarbarianAttack(report, saviours);
}

} // namespace kelvo::bot
