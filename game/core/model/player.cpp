/*
 * Changes and queries the record of one player: resources, hand cards, bonuses, score and turn
 * flags. The resource methods clamp what they store to 0..127, and the bonus setters move the
 * score together with their flag. ResetForGame hands out the pieces the rules allow, and BeginTurn
 * then ends the effects of the previous turn and releases cards that were waiting. The fields are
 * public, so code that writes them directly bypasses the clamping and the score keeping.
 */
#include "model/player.h"

#include "model/decks.h"

#include <algorithm>
#include <stdexcept>

namespace kelvo {

namespace {

// Throws before the caller has changed anything, so a bad kind leaves the hand as it was.
std::size_t ResourceSlot(int kind) {
    if (kind < 0 || kind >= ResourceKindCount)
        throw std::out_of_range("resource kind " + std::to_string(kind) + " is outside 0..8");
    return static_cast<std::size_t>(kind);
}

// Wide arithmetic, so that no delta can overflow on the way to the clamp.
std::int8_t ClampCount(long long value) {
    // 120 + 10 is stored as 127 and 2 - 5 as 0. The excess is lost, so adding 10 to 120 and taking
    // 10 away again leaves 117.
    return static_cast<std::int8_t>(std::clamp<long long>(value, 0, MaxResourceCount));
}

void AddClamped(TResourceCounts& hand, std::size_t slot, long long delta) {
    hand[slot] = ClampCount(hand[slot] + delta);
}

} // namespace

TPlayer::TPlayer(const TGameRules& rules) {
    ResetForGame(rules);
}

// Name, colour, seat and connection are left alone, so a seated player can go on to another game.
void TPlayer::ResetForGame(const TGameRules& rules) {
    Resources = NoResources;
    CityLevel.Fill(0);
    SetScore(0);
    VictoryCards = 0;
    // The flags are cleared directly because the setters also move the score:
    // SetHasLongestRoute(false) on a holder would turn the 0 just set into -2.
    HasLongestRoute = false;
    HasLargestArmy = false;
    OwnsTrader = false;
    CityWallsLeft = 3;
    FinalScore = 0;
    SettlementsLeft = rules.Settlements;
    CitiesLeft = rules.Cities;
    RoadsLeft = rules.Roads;
    ShipsLeft = rules.Ships;
    CardCount = 0;
    // The count alone would hide the old cards, but comparisons and saved games cover all 128
    // slots, so stale ones must go too.
    Cards.fill({});
    IslandBonuses = 0;
    IslandsSettled.fill(false);
    FreeChoicesOwed = 0;
    for (TKnightSlot& knight : Knights) {
        knight.Placed = false;
        knight.Active = false;
        knight.UsedThisTurn = false;
    }
    DiceCounts.fill(0);
    IsWinner = false;
}

// A card added with playable false waits here: the next start of a turn makes each unplayed card
// playable.
void TPlayer::BeginTurn() {
    for (int i = 0; i < CardCount; ++i)
        if (Cards[static_cast<std::size_t>(i)].Played == 0)
            Cards[static_cast<std::size_t>(i)].Playable = 1;
    MerchantFleet.fill(false);
    PlayedCardThisTurn = false;
    ShipMovedThisTurn = false;
    BuiltThisTurn = false;
    MedicineActive = false;
    CraneActive = false;
    EngineerActive = false;
    FreeKnightUpgrades = 0;
    ShipsBuiltThisTurn.clear();
    for (TKnightSlot& knight : Knights) {
        knight.UsedThisTurn = false;
        knight.PromotedThisTurn = false;
    }
}

void TPlayer::SetPlayerName(const std::string& name) {
    PlayerName = name;
}

void TPlayer::SetSeat(int seat) {
    Seat = seat;
}

void TPlayer::SetColor(int colorIndex) {
    if (colorIndex < 0 || colorIndex >= PlayerColorCount)
        throw std::out_of_range("colour " + std::to_string(colorIndex) + " is outside 0..7");
    ColorIndex = colorIndex;
}

void TPlayer::SetConnected(bool connected) {
    Connected = connected;
}

void TPlayer::SetScore(int score) {
    Score = score;
}

namespace {

// Flips a bonus flag once, moving the score with it; nothing when the flag already has the value.
void SetBonus(TPlayer& player, bool& flag, bool value, int points) {
    // Makes repeated calls harmless: from score 5, setting a two-point flag gives 7, setting it
    // again still 7, and clearing it 5.
    if (flag == value)
        return;
    flag = value;
    player.SetScore(player.Score + (value ? points : -points));
}

} // namespace

void TPlayer::SetHasLongestRoute(bool value) {
    SetBonus(*this, HasLongestRoute, value, 2);
}

void TPlayer::SetHasLargestArmy(bool value) {
    SetBonus(*this, HasLargestArmy, value, 2);
}

void TPlayer::SetOwnsTrader(bool value) {
    SetBonus(*this, OwnsTrader, value, 1);
}

void TPlayer::SetTraderResource(TResourceKind kind) {
    TraderResource = kind;
}

void TPlayer::AddVictoryCard() {
    ++VictoryCards;
    SetScore(Score + 1);
}

void TPlayer::SetLongestRoute(int length) { LongestRoute = length; }

// Left open by the rules: a 129th card is refused (the caller reports it), never written past the end.
bool TPlayer::AddCard(THandCard card, bool playable) {
    if (!HasRoomForCard())
        return false;
    // Only ever raises the flag: a card that arrives with Playable already 1 keeps it when
    // playable is false.
    if (playable)
        card.Playable = 1;
    // Cards fill the slots from 0 without holes, and CountCards and HasPlayableCard rely on this
    // by reading only the first CardCount entries.
    Cards[static_cast<std::size_t>(CardCount++)] = card;
    return true;
}

// A played card keeps its slot and is marked by Played, so the full count includes it and the
// in-hand count does not.
int TPlayer::CountCards(bool inHandOnly) const {
    if (!inHandOnly)
        return CardCount;
    return static_cast<int>(
        std::count_if(Cards.begin(), Cards.begin() + CardCount, [](const THandCard& c) { return c.Played == 0; }));
}

bool TPlayer::HasPlayableCard(int deck, int number) const {
    return std::any_of(Cards.begin(), Cards.begin() + CardCount, [&](const THandCard& c) {
        return c.Deck == deck && c.Number == number && c.Played == 0 && c.Playable == 1;
    });
}

void TPlayer::SetCityLevel(int track, int level) {
    CityLevel[track] = static_cast<std::int8_t>(level);
}

int TPlayer::GetResource(int kind) const { return Resources[ResourceSlot(kind)]; }

void TPlayer::SetResource(int kind, int value) {
    Resources[ResourceSlot(kind)] = ClampCount(value);
}

void TPlayer::AddResource(int kind, int delta) {
    AddClamped(Resources, ResourceSlot(kind), delta);
}

// A negative factor takes cards away: factor -1 with a count of 3 turns 5 into 2. Each kind is
// clamped by itself, so a price the hand cannot cover empties that kind without an error; ask
// CanAfford first.
void TPlayer::AddResources(const TResourceCounts& counts, int factor) {
    for (std::size_t kind = FirstRawMaterial; kind <= LastCommodity; ++kind)
        AddClamped(Resources, kind, static_cast<long long>(factor) * counts[kind]);
}

// Compares every entry of the array, including those below FirstRawMaterial that AddResources
// skips.
bool TPlayer::CanAfford(const TResourceCounts& price) const {
    for (std::size_t kind = 0; kind < Resources.size(); ++kind)
        if (Resources[kind] < price[kind])
            return false;
    return true;
}

int TPlayer::ResourceCount() const {
    int sum = 0;
    for (int kind = FirstRawMaterial; kind <= LastCommodity; ++kind)
        sum += Resources[static_cast<std::size_t>(kind)];
    return sum;
}

int TPlayer::CommodityCount() const {
    int sum = 0;
    for (int kind = FirstCommodity; kind <= LastCommodity; ++kind)
        sum += std::max<int>(0, Resources[static_cast<std::size_t>(kind)]);
    return sum;
}

// Builds a text with one letter per card, the letter being 65 plus the kind. Two cards of kind 1
// and one of kind 3 give "BBD", so kind 1 is drawn two times in three.
TResourceKind TPlayer::RandomResource(TRandom& random) const {
    std::string text;
    for (int kind = FirstRawMaterial; kind <= LastCommodity; ++kind)
        text.append(static_cast<std::size_t>(std::max<int>(0, Resources[static_cast<std::size_t>(kind)])),
                    static_cast<char>(65 + kind));
    // Must come before the last line, which reads the first letter.
    if (text.empty())
        return rkNothing;
    // A single card needs no draw, so the random source is left untouched and how far it advances
    // depends on the hand.
    if (text.size() > 1) {
        text = ShuffleText(std::move(text), random);
        text = text.substr(static_cast<std::size_t>(random.Uniform(static_cast<int>(text.size()))), 1);
    }
    return static_cast<TResourceKind>(text[0] - 65);
}

// Each walled corner of this player adds 2, so a base of 7 with two walls gives 11. Seat must be
// set, since ownership is matched by it.
int TPlayer::HandLimit(const TCornerGrid& corners, int handLimitBase) const {
    int limit = handLimitBase;
    // Starts at 0 because the grid's border column and row at -1 are not playable.
    for (int a = 0; a < PlayableCornerColumns; ++a)
        for (int b = 0; b < PlayableCornerRows; ++b) {
            const TCorner& corner = corners[{a, b}];
            if (corner.Owner == Seat && corner.Walls)
                limit += 2;
        }
    return limit;
}

} // namespace kelvo
