// The start of a match-any spin: its own spin id, the start sound of the spin button, and the analytics event of a
// spin the wallet cannot pay.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/GameApplication.h"
#include "machines/MatchAnyFixture.h"

namespace {

// Runs spins with the visuals off and checks what they leave behind: the spin id on the shared
// action node, the start sound in the audio record, and the analytics request of a refused spin.
// The first test compares ids and sound counts over three spins in a row; the second has a spin
// refused in each of three currencies and reads the reported parameters.
class MatchAnySpinStartTest : public matchany::MachineNetTest {
protected:
    void SetUp() override {
        MachineNetTest::SetUp();
        machine->setVisualMode(false);
    }
    static std::string spinId() { return GameApplication::actionNode->getSpinId(); }
    size_t startSounds() const {
        size_t count = 0;
        for (const qx::AudioEvent& e : audioRecord()) {
            // The condition adds 1 or 0, and the count covers the whole record, so it stays at 1
            // when later spins are silent.
            count += e.kind == qx::AudioEventKind::PLAY_EFFECT && e.path.find("spin_start.mp3") != std::string::npos;
        }
        return count;
    }
};

TEST_F(MatchAnySpinStartTest, EverySpinHasItsOwnIdAndOnlyTheButtonPlaysTheStartSound) {
    ASSERT_NE(GameApplication::actionNode, nullptr);
    GameApplication::actionNode->setSpinId("BEFORE");
    std::set<std::string> ids = {"BEFORE"};
    machine->onSpin();
    EXPECT_EQ(ids.count(spinId()), 0u);
    ids.insert(spinId());
    EXPECT_EQ(startSounds(), 1u);
    // The spins that follow by themselves (auto spin here) start without it.
    machine->simulateSpin();
    EXPECT_EQ(ids.count(spinId()), 0u);
    ids.insert(spinId());
    EXPECT_EQ(startSounds(), 1u);
    // A spin refused for its stake has its id too.
    qxtest::putWallet(1.0, 0, 0);
    machine->simulateSpin();
    EXPECT_EQ(ids.count(spinId()), 0u);
}

TEST_F(MatchAnySpinStartTest, ASpinTheWalletCannotPayIsReportedInItsCurrency) {
    struct Case {
        int currency;
        double coins;
        int64_t gems;
        int64_t blackDiamonds;
        const char* word;
    };
    // Each wallet is short only in the currency being bet, against a total bet of 36: 35 coins, 0
    // gems or 35 black diamonds. Checking another balance would let the spin through.
    const Case cases[] = {
        {0, 35.0, 50, 100, "coins"},
        {1, 1000000.0, 0, 100, "gems"},
        {2, 1000000.0, 50, 35, "black_diamonds"},
    };
    size_t reported = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        machine->setBetCurrency(c.currency);
        qxtest::putWallet(c.coins, c.gems, c.blackDiamonds);
        // Set again for each case, because the refused spin is expected to end it.
        machine->setAutoSpin(true);
        machine->simulateSpin();
        EXPECT_EQ(g_rMyBalance, c.coins) << "nothing is taken";
        EXPECT_FALSE(machine->isDuringAutoSpin());
        // Events pile up over the cases, so the expected total grows by one and the last entry is
        // this case's.
        const auto events = reportedEvents("NOT_ENOUGH_COINS", ++reported);
        ASSERT_EQ(events.size(), reported);
        const std::string& parameters = events.back();
        for (const std::string& part :
             {std::string("\"theme\":\"dragon_match\""), "\"bet_currency_type\":\"" + std::string(c.word) + "\"",
              std::string("\"totalBet\":36"), "\"gems\":\"" + std::to_string(c.gems) + "\"",
              "\"black_diamonds\":\"" + std::to_string(c.blackDiamonds) + "\""}) {
            EXPECT_NE(parameters.find(part), std::string::npos) << part << " in " << parameters;
        }
        for (const auto& request : server.requestsTo("reportquorvexevent.php")) {
            if (request.field("eventTag") == "NOT_ENOUGH_COINS") {
                EXPECT_EQ(request.field("odds_id"), "MATCH_ANY_6X6");
            }
        }
    }
}

}  // namespace
