// The prize wheel of "spin_of_fortune": its rates (the built-in table and the server replies it takes or
// refuses as a whole), the currency prizes in single precision, the times the host is called back, the bar
// that starts the super spin and is emptied by it, the bonus symbols it changes onto the reels, the segment
// labels, and the info screen with the VIP sliding offer in front of it.

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/OwedPrizes.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "nodes/LayerColor.h"
#include "nodes/ProgressTimer.h"
#include "platform/KeyValueStore.h"
#include "side_experiences/RotatingWheelSideExperience.h"
#include "side_experiences/RotatingWheelSideExperienceRatesService.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "store/promotions/VipSlidingPromoLayer.h"

namespace {

using Service = RotatingWheelSideExperienceRatesService;

// The wheel as the host makes it, noting when it is fired.
class TimedWheel : public RotatingWheelSideExperience {
public:
    static TimedWheel* create() { return qx::createWith(new (std::nothrow) TimedWheel()); }
    // The time is noted before the base class acts, so that every wait the wheel makes falls
    // between firedAt and the host's endedAt.
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override {
        firedAt = qx::Director::getInstance()->getTotalTime();
        RotatingWheelSideExperience::fireExperience(point);
    }
    double firedAt = -1.0;
};

// Registers the timed wheel alone and notes when and how often the runner calls the host back.
// Tests read endedAt against the wheel's firedAt, both taken from the director's total time.
class WheelHost : public BaseStageWithSideExperienceEntryPoints {
public:
    static WheelHost* create() { return qx::createWith(new (std::nothrow) WheelHost()); }
    using BaseStage::m_dTotalBet;

    void registerSideExperiences() override {
        wheel = TimedWheel::create();
        if (!wheel) return;
        // The selector names the base class, but the method is virtual, so the call arrives in the
        // override below and is counted.
        m_sideExperienceRunner.add(
            wheel, callfunc_selector(BaseStageWithSideExperienceEntryPoints::onNextSideExperienceEnded));
    }
    void onNextSideExperienceEnded() override {
        ++ends;
        endedAt = qx::Director::getInstance()->getTotalTime();
        BaseStageWithSideExperienceEntryPoints::onNextSideExperienceEnded();
    }
    // No level-up popup comes between the spins.
    void addToSumTotalBetForLevelProgress(double) override {}

    TimedWheel* wheel = nullptr;
    int ends = 0;
    double endedAt = -1.0;
};

// An observer has to be a qx::Ref with a method taking a qx::Ref*. The one used below lives on the
// stack, so it must be removed from the notification center before it goes out of scope.
class Counter : public qx::Ref {
public:
    void onEvent(qx::Ref*) { ++count; }
    int count = 0;
};

struct Segment {
    // 0 is currency, 1 free spins, 2 bonus symbols.
    int kind;
    // Weight in the draw: the chance is this rate over the sum of all 30. The built-in rates add
    // up to 8470 + 265 + 649 = 9384, so segment 1 comes up in 1800 of 9384 draws, about 19
    // percent.
    int rate;
    // A multiple of the total bet for currency, otherwise a number of spins or symbols.
    double value;
};

// The built-in table as the server sends it.
std::vector<Segment> builtInTable() {
    // The position is the segment number the tests use: 1 is the currency prize of 0.1, 3 that of
    // 20, 5 a bonus of 2.
    return {{1, 70, 1},  {0, 1800, 0.1}, {2, 200, 1},    {0, 5, 20},     {1, 20, 2},      {2, 10, 2},
            {0, 800, 1}, {1, 5, 3},      {2, 3, 3},      {1, 70, 1},     {2, 10, 2},      {0, 600, 2},
            {1, 1, 5},   {2, 3, 3},      {1, 20, 2},     {0, 15, 10},    {2, 200, 1},     {0, 1600, 0.15},
            {1, 70, 1},  {2, 3, 3},      {0, 1400, 0.2}, {1, 5, 3},      {0, 1200, 0.25}, {2, 200, 1},
            {0, 50, 3},  {1, 2, 4},      {2, 10, 2},     {0, 1000, 0.3}, {1, 2, 4},       {2, 10, 2}};
}

std::string listText(const std::vector<Segment>& segments) {
    std::string text = "[";
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i) text += ",";
        // std::to_string writes a double with six decimals and no exponent: 0.1 becomes 0.100000,
        // and 1e30 a long run of digits. The text so stays valid JSON, and the value keeps its
        // decimal point even for whole prizes.
        text += "{\"prize_type\":" + std::to_string(segments[i].kind) +
                ",\"rate\":" + std::to_string(segments[i].rate) + ",\"value\":" + std::to_string(segments[i].value) +
                "}";
    }
    return text + "]";
}

// The default multipliers equal the built-in ones, so a test that passes none changes the segments
// alone. They are taken as raw text, which lets the refused replies carry broken ones.
std::string replyText(const std::vector<Segment>& segments,
                      const std::string& multipliers = "{\"currency\":5,\"freespins\":1,\"bonus\":1}") {
    return "{\"prizes_odds_array\":" + listText(segments) + ",\"inner_wheel_multipliers\":" + multipliers + "}";
}

// Every segment of weight 0 but the one, which the draw then always lands on.
std::vector<Segment> onlySegment(int index, int kind, double value) {
    std::vector<Segment> segments = builtInTable();
    for (Segment& segment : segments) segment.rate = 0;
    segments[index] = {kind, 1, value};
    return segments;
}

// Hands the reply straight to the service's own handler, so no request has to be answered and the
// effect can be read on the next line.
void deliver(Service* service, const std::string& body, int status = 200) {
    service->responsePollServer(HttpResponse::create(status, body, "spin_of_fortune"));
}

std::string labelText(qx::Array* labels, int index) {
    auto* label = dynamic_cast<qx::LabelBMFont*>(labels->objectAtIndex(static_cast<size_t>(index)));
    return label ? label->getString() : "<none>";
}

// No line of this window pays; its five 7s are on reels 0, 2 and 4.
const std::vector<int> kSevensGrid = {7, 1, 7, 3, 7, 5, 6, 0, 8, 9, 7, 1, 7, 3, 4};
// No 7 here, so a spin on it adds nothing to the bar.
const std::vector<int> kLosingGrid = {0, 1, 2, 3, 4, 5, 6, 8, 8, 9, 0, 1, 2, 3, 4};

class RotatingWheelSideExperienceTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        // The machine bets black diamonds; its first-bet warning has been seen.
        qxtest::putWallet(1e9, 1000000, 1000000);
        AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("spin_of_fortune", true);
    }

    // Drains the requests that opening the machine made before running a frame, so the wheel
    // starts on the built-in table and the test decides which reply arrives.
    WheelHost* openWheel() {
        WheelHost* host = openAs<WheelHost>("spin_of_fortune");
        drainRequests();
        advance();
        return host && host->wheel ? host : nullptr;
    }

    // Runs until the host has been called back once more than before the press, so the helper also
    // works for a second spin on the same host. The default limit of 60 x 40 frames is 40 s at 60
    // frames a second, well above the 20 s or so that a firing with a super spin takes.
    bool spinOnto(WheelHost* host, const std::vector<int>& grid, int frames = 60 * 40) {
        if (!placeNextGrid(host, grid)) return false;
        const int before = host->ends;
        host->onSpinPressed();
        if (!host->getSpinFlag()) return false;
        return runUntil([host, before] { return host->ends > before; }, frames);
    }

    std::vector<std::string> winReports() const {
        std::vector<std::string> reports;
        for (const std::string& line : logLines()) {
            if (line.find("AnalyticX::reportQXEvent") != std::string::npos &&
                line.find("super_spin") != std::string::npos)
                reports.push_back(line);
        }
        return reports;
    }
};

TEST_F(RotatingWheelSideExperienceTest, TheBuiltInTableHoldsThirtySegmentsAndItsMultipliers) {
    Service* service = Service::create();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(Service::Instance(), service);
    ASSERT_EQ(service->prizesOddsArray->count(), 30u);
    int totals[3] = {0, 0, 0};
    for (size_t i = 0; i < 30; ++i) {
        auto* entry = dynamic_cast<qx::Dictionary*>(service->prizesOddsArray->objectAtIndex(i));
        ASSERT_NE(entry, nullptr);
        const int kind = dynamic_cast<qx::Integer*>(entry->objectForKey("prize_type"))->getValue();
        ASSERT_GE(kind, 0);
        ASSERT_LE(kind, 2);
        totals[kind] += dynamic_cast<qx::Integer*>(entry->objectForKey("rate"))->getValue();
    }
    // The sums by kind catch a changed rate or a segment moved to another kind without listing all
    // 30 again.
    EXPECT_EQ(totals[0], 8470);
    EXPECT_EQ(totals[1], 265);
    EXPECT_EQ(totals[2], 649);
    auto value = [service](size_t i) {
        auto* entry = dynamic_cast<qx::Dictionary*>(service->prizesOddsArray->objectAtIndex(i));
        return dynamic_cast<qx::Double*>(entry->objectForKey("value"))->getValue();
    };
    // The table keeps single precision: 0.1f widened to double is about 0.1000000015, not 0.1, so
    // an exact comparison needs the cast. 20 and 0.25 have exact binary forms and need none.
    EXPECT_EQ(value(1), static_cast<double>(0.1f));
    EXPECT_EQ(value(3), 20.0);
    EXPECT_EQ(value(22), 0.25);
    EXPECT_EQ(value(27), static_cast<double>(0.3f));
    auto multiplier = [service](const char* key) {
        return dynamic_cast<qx::Double*>(service->innerWheelMultipliers->objectForKey(key))->getValue();
    };
    EXPECT_EQ(multiplier("currency"), 5.0);
    EXPECT_EQ(multiplier("freespins"), 1.0);
    EXPECT_EQ(multiplier("bonus"), 1.0);
    drainRequests();
}

// Each round gives a new service one reply. Segment 1 tells the outcome: a taken reply turns its
// rate from 1800 to 50 and its value to 0.5, while a refused one leaves both, the multiplier of 5
// and the count of 30 as they were, and posts no event.
TEST_F(RotatingWheelSideExperienceTest, AReplyIsTakenWholeOrNotAtAll) {
    std::vector<Segment> changed = builtInTable();
    changed[1] = {0, 50, 0.5};
    std::vector<Segment> withNull = changed;
    std::vector<Segment> kindThree = builtInTable();
    kindThree[4].kind = 3;
    std::vector<Segment> negative = builtInTable();
    negative[6].rate = -1;
    // Amounts outside their kind's sound range: a negative currency prize charged the player, 1e30 times the
    // bet overflowed the payment's whole count, and a multiplier past a float's range read as infinity.
    std::vector<Segment> negativeCoins = builtInTable();
    negativeCoins[3].value = -1000;
    std::vector<Segment> hugeCoins = builtInTable();
    hugeCoins[3].value = 1e30;
    std::vector<Segment> manyFreeSpins = builtInTable();
    manyFreeSpins[4].value = 1e9;
    std::vector<Segment> tooManySymbols = builtInTable();
    tooManySymbols[5].value = 16;
    std::vector<Segment> short29 = builtInTable();
    short29.pop_back();
    std::vector<Segment> long31 = builtInTable();
    long31.push_back({0, 1, 1});
    // A null ahead of the table moves nothing: the nulls are dropped and the 30 entries follow in order.
    std::string nullShifted = replyText(changed);
    // The first bracket in the reply opens the prize list, so the null lands in front of segment
    // 0. The list then has 31 elements of which 30 count, unlike the reply with 31 real entries,
    // which is refused.
    nullShifted.replace(nullShifted.find('[') + 1, 0, "null,");
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool taken;
    };
    const Case cases[] = {
        {"status 500", 500, replyText(changed), false},
        {"not JSON", 200, "<html>", false},
        {"empty list", 200, replyText({}), false},
        {"no list", 200, "{\"inner_wheel_multipliers\":{\"currency\":5,\"freespins\":1,\"bonus\":1}}", false},
        {"a missing multiplier", 200, replyText(changed, "{\"currency\":5,\"freespins\":1}"), false},
        {"multipliers as an array", 200, replyText(changed, "[5,1,1]"), false},
        {"a multiplier as text", 200, replyText(changed, "{\"currency\":\"5\",\"freespins\":1,\"bonus\":1}"), false},
        {"list as an object", 200,
         "{\"prizes_odds_array\":{},\"inner_wheel_multipliers\":{\"currency\":5,"
         "\"freespins\":1,\"bonus\":1}}",
         false},
        {"a rate as text", 200,
         "{\"prizes_odds_array\":[{\"prize_type\":0,\"rate\":\"5\",\"value\":1}],\"inner_wheel_multipliers\":"
         "{\"currency\":5,\"freespins\":1,\"bonus\":1}}",
         false},
        {"a value missing", 200,
         "{\"prizes_odds_array\":[{\"prize_type\":0,\"rate\":5}],\"inner_wheel_multipliers\":"
         "{\"currency\":5,\"freespins\":1,\"bonus\":1}}",
         false},
        {"29 entries", 200, replyText(short29), false},
        {"31 entries", 200, replyText(long31), false},
        {"kind 3", 200, replyText(kindThree), false},
        {"a negative rate", 200, replyText(negative), false},
        {"a currency prize of -1000", 200, replyText(negativeCoins), false},
        {"a currency prize of 1e30", 200, replyText(hugeCoins), false},
        {"a billion free spins", 200, replyText(manyFreeSpins), false},
        {"16 bonus symbols", 200, replyText(tooManySymbols), false},
        {"a multiplier of 3e39", 200, replyText(changed, "{\"currency\":3e39,\"freespins\":1,\"bonus\":1}"), false},
        {"a negative multiplier", 200, replyText(changed, "{\"currency\":5,\"freespins\":-1,\"bonus\":1}"), false},
        {"nulls shifting", 200, nullShifted, true},
        {"a whole table", 200, replyText(changed, "{\"currency\":2.5,\"freespins\":3,\"bonus\":4}"), true},
    };
    Counter counter;
    qx::NotificationCenter::getInstance()->addObserver(&counter, callfuncO_selector(Counter::onEvent),
                                                       Service::kDoneEvent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Service* service = Service::create();
        ASSERT_NE(service, nullptr);
        const int before = counter.count;
        deliver(service, c.body, c.status);
        EXPECT_EQ(counter.count - before, c.taken ? 1 : 0);
        ASSERT_EQ(service->prizesOddsArray->count(), 30u);
        auto* second = dynamic_cast<qx::Dictionary*>(service->prizesOddsArray->objectAtIndex(1));
        const int rate = dynamic_cast<qx::Integer*>(second->objectForKey("rate"))->getValue();
        const double value = dynamic_cast<qx::Double*>(second->objectForKey("value"))->getValue();
        EXPECT_EQ(rate, c.taken ? 50 : 1800);
        EXPECT_EQ(value, c.taken ? 0.5 : static_cast<double>(0.1f));
        auto* currency = dynamic_cast<qx::Double*>(service->innerWheelMultipliers->objectForKey("currency"));
        ASSERT_NE(currency, nullptr);
        if (std::string(c.name) == "a whole table") {
            EXPECT_EQ(currency->getValue(), 2.5);
        }
        if (!c.taken) {
            EXPECT_EQ(currency->getValue(), 5.0);
        }
    }
    qx::NotificationCenter::getInstance()->removeAllObservers(&counter);
    drainRequests();
}

// The reply goes to the service object held by the wheel, and the wheel follows at once: prizes,
// rates and multipliers are read back with no frame run in between. Prizes are pairs of kind and
// value; multipliers are indexed by kind, 0 for currency and 2 for bonus.
TEST_F(RotatingWheelSideExperienceTest, TheWheelTakesNewRatesFromTheServiceItHolds) {
    WheelHost* host = openWheel();
    ASSERT_NE(host, nullptr);
    TimedWheel* wheel = host->wheel;
    ASSERT_EQ(wheel->getWheelPrizes().size(), 30u);
    EXPECT_EQ(wheel->getWheelPrizes()[1].second, 0.1f);
    EXPECT_FLOAT_EQ(wheel->getInnerMultiplier(0), 5.f);
    deliver(wheel->getRatesService(), replyText(onlySegment(3, 1, 7), "{\"currency\":2,\"freespins\":3,\"bonus\":4}"));
    EXPECT_EQ(wheel->getWheelPrizes().size(), 30u);
    EXPECT_EQ(wheel->getWheelPrizes()[3].first, 1);
    EXPECT_EQ(wheel->getWheelRates()[3], 1);
    EXPECT_FLOAT_EQ(wheel->getInnerMultiplier(2), 4.f);
    // With a weight of 1 on segment 3 and 0 elsewhere no random number can pick another, so the 20
    // draws need no fixed seed.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(wheel->returnIndexToRotateTo(), 3);
    // All weights 0: segment 0.
    std::vector<Segment> none = onlySegment(3, 1, 7);
    none[3].rate = 0;
    deliver(wheel->getRatesService(), replyText(none));
    EXPECT_EQ(wheel->returnIndexToRotateTo(), 0);
}

// Segment 1 pays 0.1f times the bet, and the small excess of 0.1f survives into the rounding up:
// 10 x 0.1000000015 is just above 1 and pays 2, 100 gives 11, 1000 gives 101. The super form adds
// 5 x 0.1f x 10, just above 5, so 6, and 501 for a bet of 1000.
TEST_F(RotatingWheelSideExperienceTest, ACurrencySegmentPaysInSinglePrecisionRoundedUp) {
    WheelHost* host = openWheel();
    ASSERT_NE(host, nullptr);
    TimedWheel* wheel = host->wheel;
    const bool diamonds = AppSettings::getCurrencyBetForTheme("spin_of_fortune") == 2;
    struct Case {
        double totalBet;
        ROTATING_WHEEL_SIDE_EXPERIENCE_REVEAL_STATES state;
        int64_t base;
        int64_t extra;
    };
    // 0.1f is a little above 0.1; the super form adds ceil(5 x 0.1f x bet).
    const Case cases[] = {
        {10, REVEAL_STATE_PARTIAL, 2, 0},
        {100, REVEAL_STATE_PARTIAL, 11, 0},
        {10, REVEAL_STATE_FULL, 2, 6},
        {1000, REVEAL_STATE_FULL, 101, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalBet);
        host->m_dTotalBet = c.totalBet;
        const double balance = g_rMyBalance;
        const int64_t blackDiamonds = g_rMyBlackDiamonds;
        wheel->givePrizeForIndex(1, c.state);
        EXPECT_EQ(wheel->getWinAmount(), c.base);
        EXPECT_EQ(wheel->getSecondWinAmount(), c.extra);
        EXPECT_EQ(wheel->getRewardType(), "currency");
        if (diamonds) {
            EXPECT_EQ(g_rMyBlackDiamonds - blackDiamonds, c.base + c.extra);
        } else {
            EXPECT_EQ(g_rMyBalance - balance, static_cast<double>(c.base + c.extra));
        }
        // The label of the super spin shows the amount with the addition, whichever form paid.
        const double addition = std::ceil(5.0 * static_cast<double>(0.1f) * c.totalBet);
        // For a bet of 10 that is 2 + 6 = 8, although the plain form paid just 2.
        EXPECT_EQ(wheel->getTotalPrizeAmountForBothWheelPrizesOnLabelAtIndex(1),
                  static_cast<double>(c.base) + addition);
    }
}

// Plain speed gives 1.95 s and turbo 1.08 s; a bonus prize takes 1.3 s longer at either speed,
// 3.25 and 2.38. The times run from the firing of the wheel to the host's callback, so the turning
// of the reels before it is not in them.
TEST_F(RotatingWheelSideExperienceTest, TheHostIsCalledBackOnceAtTheSegmentsTime) {
    struct Case {
        const char* name;
        int kind;
        double value;
        int speed;
        double expected;
    };
    const Case cases[] = {
        {"currency", 0, 0.1, 0, 1.95}, {"currency at turbo", 0, 0.1, 2, 1.08}, {"free spins", 1, 1, 0, 1.95},
        {"bonus", 2, 1, 0, 3.25},      {"bonus at turbo", 2, 1, 2, 2.38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WheelHost* host = openWheel();
        ASSERT_NE(host, nullptr);
        deliver(host->wheel->getRatesService(), replyText(onlySegment(5, c.kind, c.value)));
        host->setSpinSpeedState(c.speed);
        ASSERT_TRUE(spinOnto(host, kLosingGrid));
        EXPECT_EQ(host->wheel->getCurrentWheelIndex(), 5);
        // 0.04 s is a little over two frames at 60 a second, room for times that are read once a
        // frame.
        EXPECT_NEAR(host->endedAt - host->wheel->firedAt, c.expected, 0.04);
        runFrames(60 * 4);
        // Free spins won go on by themselves, each firing the wheel again.
        if (c.kind != 1) {
            EXPECT_EQ(host->ends, 1) << "called back once";
        }
        EXPECT_EQ(host->wheel->getRewardType(), RotatingWheelSideExperience::kindName(c.kind));
        if (c.kind == 2) {
            int bonusSymbols = 0;
            for (SymbolSprite* symbol : host->getResultSymbolSprites()) {
                if (symbol->getSymbolInfo() && symbol->getSymbolInfo()->getNType() == 12) ++bonusSymbols;
            }
            EXPECT_EQ(bonusSymbols, 1);
        }
        close();
    }
}

TEST_F(RotatingWheelSideExperienceTest, AFullBarStartsTheSuperSpinWhichEmptiesIt) {
    // Stored before the machine opens, because the wheel takes up its saved progress while it is
    // being set up.
    qx::KeyValueStore::getInstance()->setIntegerForKey(RotatingWheelSideExperience::kBarProgressKey, 298);
    WheelHost* host = openWheel();
    ASSERT_NE(host, nullptr);
    TimedWheel* wheel = host->wheel;
    EXPECT_EQ(wheel->getCurrentBarProgress(), 298);
    EXPECT_EQ(wheel->getBarProgressLabel()->getString(), "298");
    deliver(wheel->getRatesService(), replyText(onlySegment(1, 0, 0.1)));
    ASSERT_TRUE(placeNextGrid(host, kSevensGrid));
    host->onSpinPressed();
    // Both states pass: the super spin ends by returning to the partial state and an empty bar.
    // They are therefore noted while the frames run, as nothing of them is left when the callback
    // has come.
    bool sawFull = false;
    bool sawBarFull = false;
    ASSERT_TRUE(runUntil(
        [&] {
            sawFull = sawFull || wheel->getRevealState() == REVEAL_STATE_FULL;
            sawBarFull = sawBarFull || wheel->getCurrentBarProgress() == 300;
            return host->ends > 0;
        },
        60 * 40));
    EXPECT_TRUE(sawBarFull) << "5 points on 298 stop at 300";
    EXPECT_TRUE(sawFull);
    // The super spin starts d + e + 0.5 s after the fire and calls back 17.05 s + 0.7 s after its start.
    EXPECT_NEAR(host->endedAt - wheel->firedAt, 1.95 + 0.5 + 17.05 + 0.7, 0.06);
    EXPECT_EQ(wheel->getRevealState(), REVEAL_STATE_PARTIAL);
    EXPECT_EQ(wheel->getCurrentBarProgress(), 0);
    // The saved value is checked beside the one in memory; a full bar left in the store would
    // bring the super spin back when the machine is opened again.
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getIntegerForKey(RotatingWheelSideExperience::kBarProgressKey), 0);
    EXPECT_EQ(wheel->getSpinsDuringBarFill(), 0);
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getDoubleForKey(RotatingWheelSideExperience::kTotalBetsKey), 0.0);
    EXPECT_GT(wheel->getSecondWinAmount(), 0);
    const std::vector<std::string> reports = winReports();
    // One firing leaves two reports: the spin's own prize first and the super spin's second. The
    // first has spins and goal at 0, the second the goal of 300 and the one spin that filled the
    // bar from 298.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("\"super_spin\":\"no\""), std::string::npos) << reports[0];
    for (const char* normal :
         {"\"rewardtype\":\"currency\"", "\"winamount\":\"", "\"win_amount\":\"0\"", "\"spins\":\"0\"",
          "\"goal\":\"0\"", "\"second_win_type\":\"currency\"", "\"reward\":\""}) {
        EXPECT_NE(reports[0].find(normal), std::string::npos) << normal << " in " << reports[0];
    }
    EXPECT_NE(reports[1].find("\"super_spin\":\"yes\""), std::string::npos) << reports[1];
    EXPECT_NE(reports[1].find("\"goal\":\"300\""), std::string::npos) << reports[1];
    EXPECT_NE(reports[1].find("\"spins\":\"1\""), std::string::npos) << "the fill's one spin: " << reports[1];
    runFrames(60 * 3);
    EXPECT_EQ(host->ends, 1);
    EXPECT_EQ(wheel->getBarProgressLabel()->getString(), "0");
    EXPECT_FLOAT_EQ(wheel->getBarFillTimer()->getPercentage(), 0.f);
}

// A currency segment is owed from the spin's draw, the super spin's from the frame its wheel stops (with
// the bar emptied in that commit): a stop before the payment pays what was owed once at the next launch,
// the payment that follows pays nothing more, and the super spin does not come again.
TEST_F(RotatingWheelSideExperienceTest, AWheelPrizeShownBeforeAStopIsPaidOnce) {
    // Names the moment at which the app stops: not at all, during the spin's own wheel turn, or in
    // the frame where the super spin's prize becomes owed.
    enum Stop { kNone, kWhileTheWheelTurns, kAtTheSuperSpinsStop };
    struct Case {
        const char* name;
        Stop stop;
        // Also picks the grid: 298 goes with the 7s, which fill the bar, and 0 with the grid that
        // adds nothing.
        int barBefore;
    };
    const Case cases[] = {
        {"paid", kNone, 0},
        {"stopped while the wheel turns", kWhileTheWheelTurns, 0},
        {"stopped at the super spin's stop", kAtTheSuperSpinsStop, 298},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for 0 as well, so that progress saved by an earlier round cannot set off a super
        // spin.
        qx::KeyValueStore::getInstance()->setIntegerForKey(RotatingWheelSideExperience::kBarProgressKey, c.barBefore);
        WheelHost* host = openWheel();
        ASSERT_NE(host, nullptr);
        TimedWheel* wheel = host->wheel;
        deliver(wheel->getRatesService(), replyText(onlySegment(1, 0, 0.1)));
        ASSERT_TRUE(placeNextGrid(host, c.barBefore ? kSevensGrid : kLosingGrid));
        host->onSpinPressed();
        ASSERT_TRUE(host->getSpinFlag());
        const int64_t afterTheBet = g_rMyBlackDiamonds;
        const std::string spinPrize = wheel->getPrizeId();
        ASSERT_FALSE(spinPrize.empty()) << "owed from the draw";
        const int64_t spinPrizeAmount = OwedPrizes::owedCredit(spinPrize).blackDiamonds +
                                        static_cast<int64_t>(OwedPrizes::owedCredit(spinPrize).coins);
        EXPECT_GT(spinPrizeAmount, 0);
        if (c.stop == kAtTheSuperSpinsStop) {
            // The spin's prize and the super spin's are read through the same getter in turn. The
            // id has to be non-empty in the full state, after the first payment, to be the super
            // spin's.
            ASSERT_TRUE(runUntil(
                [&] {
                    // The spin's own prize is paid before the super spin starts.
                    return wheel->getRevealState() == REVEAL_STATE_FULL && !wheel->getPrizeId().empty();
                },
                60 * 40));
            EXPECT_EQ(qx::KeyValueStore::getInstance()->getIntegerForKey(RotatingWheelSideExperience::kBarProgressKey),
                      0)
                << "emptied with the owed prize";
        }
        int64_t owed = 0;
        for (const OwedPrizes::Prize& prize : OwedPrizes::owed())
            owed += prize.credit.blackDiamonds + static_cast<int64_t>(prize.credit.coins);
        // Taken right before the relaunch, after any payment of the spin's own prize, so the
        // difference is what the relaunch alone credits.
        const double coinsBefore = g_rMyBalance;
        const int64_t before = g_rMyBlackDiamonds;
        if (c.stop != kNone) {
            ASSERT_GT(owed, 0);
            qxtest::relaunchAfterAStop();
            EXPECT_EQ(g_rMyBlackDiamonds - before + static_cast<int64_t>(g_rMyBalance - coinsBefore), owed);
        }
        const int64_t paidAtTheRelaunch =
            g_rMyBlackDiamonds - before + static_cast<int64_t>(g_rMyBalance - coinsBefore);
        // The wheel already in motion still goes on to its payment here; it finds the debt
        // settled, which is what the next difference shows.
        ASSERT_TRUE(runUntil([host] { return host->ends > 0; }, 60 * 40));
        runFrames(60 * 3);
        const int64_t paidAfter =
            g_rMyBlackDiamonds - before + static_cast<int64_t>(g_rMyBalance - coinsBefore) - paidAtTheRelaunch;
        EXPECT_TRUE(OwedPrizes::owed().empty());
        if (c.stop == kNone) {
            EXPECT_EQ(g_rMyBlackDiamonds - afterTheBet + static_cast<int64_t>(g_rMyBalance - coinsBefore),
                      spinPrizeAmount)
                << "paid once";
        } else if (c.stop == kWhileTheWheelTurns) {
            EXPECT_EQ(paidAfter, 0) << "nothing a second time";
        } else {
            EXPECT_EQ(paidAfter, 0) << "the super spin's prize is not paid a second time";
            EXPECT_EQ(wheel->getCurrentBarProgress(), 0);
        }
        EXPECT_EQ(host->ends, 1);
        close();
    }
}

// Two spins, the first without a 7 and the second with five: the bar goes 0, then 5, while both
// count as spins of the fill. The callback time stays at 1.95 s, since below 300 no super spin
// follows. The fill shows 100 x 5 / 300, about 1.67 percent.
TEST_F(RotatingWheelSideExperienceTest, BarPointsAreCountedAndKeptWithoutASuperSpinBelowTheGoal) {
    WheelHost* host = openWheel();
    ASSERT_NE(host, nullptr);
    TimedWheel* wheel = host->wheel;
    EXPECT_EQ(wheel->getCurrentBarProgress(), 0);
    deliver(wheel->getRatesService(), replyText(onlySegment(1, 0, 0.1)));
    ASSERT_TRUE(spinOnto(host, kLosingGrid));
    EXPECT_EQ(wheel->getCurrentBarProgress(), 0);
    ASSERT_TRUE(spinOnto(host, kSevensGrid));
    EXPECT_NEAR(host->endedAt - wheel->firedAt, 1.95, 0.04);
    EXPECT_EQ(wheel->getCurrentBarProgress(), 5);
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getIntegerForKey(RotatingWheelSideExperience::kBarProgressKey), 5);
    EXPECT_EQ(wheel->getBarProgressLabel()->getString(), "5");
    EXPECT_NEAR(wheel->getBarFillTimer()->getPercentage(), 100.f * 5.f / 300.f, 1e-3);
    EXPECT_EQ(wheel->getSpinsDuringBarFill(), 2);
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getIntegerForKey(RotatingWheelSideExperience::kSpinsKey), 2);
}

// Plays one spin at bet index 0 and one at index 3, then grants super free spins by hand and reads
// the total bet the host was put on.
TEST_F(RotatingWheelSideExperienceTest, SuperFreeSpinsPlayAtTheBetAveragedOverTheFill) {
    WheelHost* host = openWheel();
    ASSERT_NE(host, nullptr);
    TimedWheel* wheel = host->wheel;
    const std::vector<float> bets = host->getBetArray();
    ASSERT_GE(bets.size(), 4u);
    const float lines = static_cast<float>(host->getNumberOfBetLines());
    deliver(wheel->getRatesService(), replyText(onlySegment(1, 0, 0.1)));
    host->setBetIndex(0);
    ASSERT_TRUE(spinOnto(host, kLosingGrid, 60 * 60));
    host->setBetIndex(3);
    ASSERT_TRUE(spinOnto(host, kLosingGrid, 60 * 60));
    EXPECT_EQ(wheel->getSpinsDuringBarFill(), 2);
    // The highest level of the table not above the average of the two total bets.
    const float average = (bets[0] * lines + bets[3] * lines) / 2.f;
    float level = bets[0] * lines;
    // Climbs the bet table, taken as ascending, and stops at the first level above the average.
    // With bets of 1, 2, 3 and 5 on one line the average of 1 and 5 is 3, which gives level 3 and
    // not 5.
    for (size_t k = 1; k < bets.size() && bets[k] * lines <= average; ++k) level = bets[k] * lines;
    EXPECT_FLOAT_EQ(static_cast<float>(wheel->getAverageBet()), level);
    // Makes sure that the average differs from the current bet; the host stands at index 3 here,
    // so a total bet left unchanged would otherwise pass the last check.
    EXPECT_LT(level, bets[3] * lines);
    deliver(wheel->getRatesService(), replyText(onlySegment(4, 1, 2)));
    wheel->givePrizeForIndex(4, REVEAL_STATE_FULL);
    EXPECT_EQ(wheel->getWinAmount(), 2);
    EXPECT_EQ(wheel->getSecondWinAmount(), 2);
    EXPECT_FLOAT_EQ(static_cast<float>(host->getTotalBet()), level);
}

TEST_F(RotatingWheelSideExperienceTest, ABonusPrizeChangesAtMostFiveNormalSymbols) {
    WheelHost* host = openWheel();
    ASSERT_NE(host, nullptr);
    TimedWheel* wheel = host->wheel;
    // Bonus segment 8 of value 2 (two bonus symbols start no bonus game); the super form adds the bonus
    // multiplier, 4 here.
    deliver(wheel->getRatesService(), replyText(onlySegment(8, 2, 2), "{\"currency\":5,\"freespins\":1,\"bonus\":4}"));
    // The spin itself brings the first two: segment 8 is the one segment that can be drawn, and
    // the losing grid has no type 12 of its own.
    ASSERT_TRUE(spinOnto(host, kLosingGrid));
    auto bonusCount = [host] {
        int count = 0;
        for (SymbolSprite* symbol : host->getResultSymbolSprites()) {
            if (symbol->getSymbolInfo() && symbol->getSymbolInfo()->getNType() == 12) ++count;
        }
        return count;
    };
    EXPECT_EQ(bonusCount(), 2);
    wheel->givePrizeForIndex(8, REVEAL_STATE_FULL);
    runFrames(60 * 2);
    EXPECT_EQ(wheel->getWinAmount(), 2);
    // For bonus prizes the multiplier is the addition itself, 4 and not 2 x 4, which makes 6
    // wanted in all.
    EXPECT_EQ(wheel->getSecondWinAmount(), 4);
    EXPECT_EQ(bonusCount(), 5) << "2 already there leave room for 3 of the 6";
    wheel->givePrizeForIndex(8, REVEAL_STATE_PARTIAL);
    runFrames(60 * 2);
    EXPECT_EQ(bonusCount(), 5) << "none beyond 5";
}

TEST_F(RotatingWheelSideExperienceTest, TheSegmentLabelsShowThePrizesAtTheBet) {
    WheelHost* host = openWheel();
    ASSERT_NE(host, nullptr);
    TimedWheel* wheel = host->wheel;
    // Set directly on the member, which posts no event, so the labels have to be refreshed by
    // hand; further down the bet event does it.
    host->m_dTotalBet = 10;
    wheel->updatePrizeLabels();
    struct Case {
        int segment;
        const char* outer;
        const char* inner;
    };
    // The inner labels show the addition. Segment 22 pays 0.25 x 10 = 2.5, shown as 3, and adds 5
    // x 2.5 = 12.5, shown as 13: the product is taken before the rounding, else it would be 15.
    // Segment 12 holds 5 free spins and a multiplier of 1, so 5 and +5.
    const Case cases[] = {
        {0, "1", "+1"}, {1, "2", "+6"}, {2, "1", "+1"}, {3, "200", "+1,000"}, {12, "5", "+5"}, {22, "3", "+13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        EXPECT_EQ(labelText(wheel->getOuterLabels(), c.segment), c.outer);
        EXPECT_EQ(labelText(wheel->getInnerLabels(), c.segment), c.inner);
    }
    EXPECT_EQ(wheel->getOuterLabels()->count(), 30u);
    host->m_dTotalBet = 1000;
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_CHANGED_BET_EVENT");
    EXPECT_EQ(labelText(wheel->getOuterLabels(), 3), "20,000");
    wheel->combineWheelInnerLabelsWithOuterLabel();
    // The combined amounts are read after 2 s: 20,000 + 100,000 = 120,000 for segment 3 and 1 + 1
    // = 2 for segment 0.
    runFrames(60 * 2);
    EXPECT_EQ(labelText(wheel->getOuterLabels(), 3), "120,000");
    EXPECT_EQ(labelText(wheel->getOuterLabels(), 0), "2");
}

TEST_F(RotatingWheelSideExperienceTest, TheInfoScreenOpensOnTheBarUnlessTheVipOfferIsOut) {
    WheelHost* host = openWheel();
    ASSERT_NE(host, nullptr);
    TimedWheel* wheel = host->wheel;
    // The machine idle, its buttons on.
    host->setBtnStates(true);
    EXPECT_TRUE(wheel->isBarPressEnabled());
    wheel->showInfoScreen();
    EXPECT_TRUE(wheel->isInfoScreenShown());
    ASSERT_NE(host->getChildByTag(RotatingWheelSideExperience::kInfoScreenTag), nullptr);
    // A second request while the screen is up must add no second node; the children are counted
    // because a lookup by tag would find one in both cases.
    wheel->showInfoScreen();
    size_t screens = 0;
    for (qx::Node* child : host->getChildren()) {
        if (child->getTag() == RotatingWheelSideExperience::kInfoScreenTag) ++screens;
    }
    EXPECT_EQ(screens, 1u);
    wheel->onPlayButtonPressed(nullptr);
    EXPECT_FALSE(wheel->isInfoScreenShown());
    EXPECT_EQ(host->getChildByTag(RotatingWheelSideExperience::kInfoScreenTag), nullptr);

    VipSlidingPromoLayer* promo = VipSlidingPromoLayer::create();
    ASSERT_NE(promo, nullptr);
    promo->onToggleActive(nullptr);
    EXPECT_TRUE(promo->isOpen());
    EXPECT_TRUE(wheel->isSlidingPromoOpened());
    wheel->showInfoScreen();
    EXPECT_FALSE(wheel->isInfoScreenShown());
    promo->onToggleActive(nullptr);
    EXPECT_FALSE(wheel->isSlidingPromoOpened());

    wheel->disableBarPress();
    wheel->showInfoScreen();
    EXPECT_FALSE(wheel->isInfoScreenShown());
    wheel->enableBarPress();
    wheel->showInfoScreen();
    EXPECT_TRUE(wheel->isInfoScreenShown());
    // The bonus selection opening over the machine closes it.
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_BONUS_START");
    EXPECT_FALSE(wheel->isInfoScreenShown());
    EXPECT_EQ(host->getChildByTag(RotatingWheelSideExperience::kInfoScreenTag), nullptr);
}

TEST_F(RotatingWheelSideExperienceTest, LeavingTheMachineMidFiringCallsNothingBack) {
    WheelHost* host = openWheel();
    ASSERT_NE(host, nullptr);
    TimedWheel* wheel = host->wheel;
    // Closing takes the host away and with it the wheel's place in the tree. This reference keeps
    // the wheel alive so that its target and parent can still be read, and is given back at the
    // end.
    wheel->retain();
    deliver(wheel->getRatesService(), replyText(onlySegment(1, 0, 0.1)));
    // Fired by hand with no spin and left before the 1.95 s are over, so the callback is still
    // outstanding when the host goes.
    wheel->fireExperience(ENTRY_POINT_PRE_SPIN_STOPPED);
    close();
    EXPECT_EQ(wheel->getTarget(), nullptr);
    EXPECT_EQ(wheel->getParent(), nullptr);
    // Longer than the 1.95 s of a currency prize: a callback still scheduled would reach the
    // closed host in this time.
    runFrames(60 * 3);
    wheel->release();
}

}  // namespace
