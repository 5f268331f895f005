// Honest programs whose frames arrive late: every connection keeps its order, the connections drift
// against each other, and a person at one program trades at the bank and answers trade offers at
// moments of their own, whether or not their last action has come back from the host. The host
// referees; each client's copy must equal the host's after every message the host sent it.

#include "computer_table.h"

#include "support/clicking_person.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kelvo::test {
namespace {

// The program at which a person clicks besides what its computer does.
constexpr int PersonsProgram = 2;
// A frame arrives up to this many of the hub's ticks after it is sent.
constexpr int JitterTicks = 24;
// On average one click of the person per this many deliveries.
constexpr int DeliveriesPerClick = 6;
// Far more deliveries than a game takes; a game that reaches it goes round in circles.
constexpr int MostDeliveries = 200000;
// Turns of the loop with nothing in flight and nobody acting, beyond the computers' patience.
constexpr int MostIdleTurns = 4 * bot::TTrader::MaxWaits;

struct TJitterCase {
    const char* Map;
    int MaxScore;
    std::uint64_t Seed;
};

class JitterTest : public testing::TestWithParam<TJitterCase> {};

TEST_P(JitterTest, HonestProgramsStayEqualInWhateverOrderTheirFramesArrive) {
    const TJitterCase& c = GetParam();
    TComputerTable table(c.Map, 4, c.MaxScore, c.Seed);
    table.HostFirst();
    TRandom delays(c.Seed + 100);
    TRandom clicks(c.Seed + 200);
    table.Jitter(delays, JitterTicks);
    table.CompareAfterEveryMessage();
    TClickingPerson person(table[PersonsProgram].Session, table.Trade(PersonsProgram), clicks);
    int deliveries = 0;
    int idle = 0;
    while (!table.Over() && table.Split().empty() && deliveries < MostDeliveries && idle < MostIdleTurns) {
        bool acted = false;
        for (int k = 0; k < table.Count(); ++k)
            while (table.Computer(k).Act())
                acted = true;
        if (clicks.Uniform(DeliveriesPerClick) == 0)
            acted = person.Click() || acted;
        if (table.DeliverNext()) {
            ++deliveries;
            idle = 0;
        } else if (!acted) {
            ++idle;
        }
    }
    ASSERT_EQ(table.Split(), "");
    const TGame& host = table[0].Game;
    ASSERT_TRUE(table.Over()) << "stuck after " << deliveries << " deliveries at \""
                              << table[host.ActivePlayer].Game.Mode << "\" in turn " << host.TurnNumber;
    EXPECT_TRUE(table.CopiesEqual());
    EXPECT_GE(table.Winner(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothRuleSets, JitterTest,
                         testing::Values(TJitterCase{"plain.map", 10, 11}, TJitterCase{"plain.map", 10, 12},
                                         TJitterCase{"veldrane.map", 10, 13},
                                         TJitterCase{"veldrane.map", 10, 14}),
                         [](const testing::TestParamInfo<TJitterCase>& info) {
                             const std::string file = info.param.Map;
                             return file.substr(0, file.find('.')) + std::to_string(info.param.Seed);
                         });

} // namespace
} // namespace kelvo::test
