#include "engine/wait_limit.h"

#include "engine/turns.h"
#include "rules/knights.h"
#include "rules/robber.h"

#include <algorithm>

namespace kelvo {

namespace {

// How often one wait is told to every player, in seconds waited.
constexpr int ChatEvery = 10;

// `count` cards of the hand, from the first kind on.
TResourceCounts FirstCards(const TPlayer& player, int count) {
    TResourceCounts taken = NoResources;
    for (int kind = FirstRawMaterial; kind <= LastCommodity && count > 0; ++kind) {
        const int some = std::min<int>(count, std::max<int>(0, player.GetResource(kind)));
        taken[static_cast<std::size_t>(kind)] = static_cast<std::int8_t>(some);
        count -= some;
    }
    return taken;
}

// The gold the bank owes, one piece at a time to the raw material the hand holds fewest of.
TResourceCounts FewestHeld(const TPlayer& player, int count) {
    TResourceCounts chosen = NoResources;
    for (int piece = 0; piece < count; ++piece) {
        int fewest = FirstRawMaterial;
        for (int kind = FirstRawMaterial; kind <= LastRawMaterial; ++kind)
            if (player.GetResource(kind) + chosen[static_cast<std::size_t>(kind)] <
                player.GetResource(fewest) + chosen[static_cast<std::size_t>(fewest)])
                fewest = kind;
        chosen[static_cast<std::size_t>(fewest)] += 1;
    }
    return chosen;
}

std::optional<TPoint> FirstKnightOf(const TGame& game, int seat) {
    for (int y = 0; y < PlayableCornerRows; ++y)
        for (int x = 0; x < PlayableCornerColumns; ++x)
            if (const auto knight = KnightAt(game, {x, y}); knight && knight->Owner == seat)
                return TPoint{x, y};
    return std::nullopt;
}

// Every throw of the game so far: two waits for the same seat after different throws are two waits.
int ThrowsSoFar(const TGame& game) {
    int throws = 0;
    for (const TPlayer& player : game.Players)
        for (const int count : player.DiceCounts)
            throws += count;
    return throws;
}

} // namespace

std::optional<TAwaited> AwaitedSeat(const TGame& game) {
    for (const TPlayer& player : game.Players)
        if (player.CleanupPending && player.Connected)
            return TAwaited{player.Seat, TWaitFor::CleanUp};
    if (!game.PendingRelocations.empty())
        return TAwaited{game.PendingRelocations.front().Owner, TWaitFor::DrivenKnight};
    if (game.IsSeat(game.TurncoatVictim))
        return TAwaited{game.TurncoatVictim, TWaitFor::TurncoatKnight};
    return std::nullopt;
}

void SettleForSeat(TGameSession& session, const TAwaited& awaited) {
    const TGame& game = session.Game;
    const int seat = awaited.Seat;
    switch (awaited.What) {
    case TWaitFor::CleanUp:
        // The clean-up includes the choice of the gold its throw produced: unchosen, it would be lost.
        if (const int owed = game.Player(seat).FreeChoicesOwed; owed > 0)
            session.Send(TTransferMessage{Nobody, SeatField(seat), FewestHeld(game.Player(seat), owed)},
                         tfFreeChoice);
        if (const int count = RobberDiscardCount(game, game.LastDiceSum, seat); count > 0)
            session.Send(TTransferMessage{SeatField(seat), Nobody, FirstCards(game.Player(seat), count)},
                         tfDiscard);
        session.Send(TTurnMessage{tsCleanupDone, SeatField(seat), ByteField(game.TurnNumber)});
        break;
    case TWaitFor::DrivenKnight: {
        const TPendingRelocation driven = game.PendingRelocations.front();
        const TCornerCount free = FreeReachableCorners(game, seat, driven.Origin);
        session.Send(TKnightMessage{SeatField(seat), ksPlaceDisplaced, ByteField(driven.Code), free.First,
                                    driven.Origin});
        break;
    }
    case TWaitFor::TurncoatKnight:
        if (const std::optional<TPoint> corner = FirstKnightOf(game, seat))
            session.Send(TKnightMessage{SeatField(seat), ksTurncoatRemove, 0, *corner, NoPoint});
        break;
    }
}

TWaitLimit::TWaitLimit(TGameSession& session, TChat& chat) : Session(session), Chat(chat) {}

void TWaitLimit::SetLimit(int seconds) {
    LimitSeconds = std::max(0, seconds);
}

std::string TWaitLimit::Tick() {
    const TGame& game = Session.Game;
    const std::optional<TAwaited> awaited =
        Session.IsHost() && game.NetState == nsRunning && !GameIsOver(game) ? AwaitedSeat(game) : std::nullopt;
    // The clock samples the game once a second: the same seat awaited after another throw (the
    // clean-up of the next player's dice) starts a new count.
    const int throws = ThrowsSoFar(game);
    if (awaited != Waiting || throws != WaitingSinceThrow) {
        Waiting = awaited;
        WaitingSinceThrow = throws;
        Waited = 0;
    }
    if (!Waiting || LimitSeconds == 0)
        return {};
    ++Waited;
    const std::string name = game.PlayerName(Waiting->Seat);
    if (Waited >= LimitSeconds) {
        const TAwaited settled = *Waiting;
        Waiting.reset();
        Chat.Send(name + " kept everyone waiting: the host acts for " + name + ".");
        SettleForSeat(Session, settled);
        return {};
    }
    const int left = LimitSeconds - Waited;
    const std::string countdown =
        "Waiting for " + name + ": " + std::to_string(left) + (left == 1 ? " second." : " seconds.");
    if (Waited % ChatEvery == 0)
        Chat.Send(countdown);
    return countdown;
}

} // namespace kelvo
