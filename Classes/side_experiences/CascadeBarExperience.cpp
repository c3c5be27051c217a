/*
 * Counts the cascades of a MatchAnyMachine on a bar of 15 slots and pays up to three prizes
 * derived from the bet. Registration builds the bar and subscribes to the machine's events;
 * cascades then fill slots, and bet changes recompute the prizes. At the post-explosions entry
 * point the bar is emptied, and from 5 cascades on coins fly to the balance, each paying its share
 * when it lands. After the last coin and a short delay endCurrentExperience notifies the host,
 * while a bar below 5 does so at once. m_nUnpaidReward tracks what is still in the air.
 */
#include "side_experiences/CascadeBarExperience.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kCompletionActionTag = 0x43424531;
constexpr int kPrizeLabelZOrder = 3;
constexpr int kSlotZOrder = 1;
// Flying coins switch between these two levels. 4 is above the slots and the prize labels, and the
// negative level is drawn behind the bar itself.
constexpr int kCoinFrontZOrder = 4;
constexpr int kCoinBackZOrder = -1;

// The fill slots' places on "casino_match", as fractions of the bar's width and height.
constexpr float kSlotX[CascadeBarExperience::kMaxCascades] = {0.5f, 0.5f,    0.5f, 0.5f, 0.4225f, 0.5f, 0.5f,   0.5f,
                                                              0.5f, 0.4225f, 0.5f, 0.5f, 0.5f,    0.5f, 0.4225f};
// The entries for slots 5, 10 and 15 equal kPrizeLabelY, so each big slot is level with its prize.
constexpr float kSlotY[CascadeBarExperience::kMaxCascades] = {
    0.145f, 0.195f, 0.25f, 0.305f, 0.37f, 0.435f, 0.49f, 0.545f, 0.5952f, 0.66f, 0.725f, 0.775f, 0.83f, 0.885f, 0.95f};
constexpr float kPrizeLabelY[3] = {0.37f, 0.66f, 0.95f};
constexpr float kTooltipY[3] = {0.325f, 0.625f, 0.9f};
constexpr const char* kTooltipNames[3] = {"cascade_count_bar_progress_tooltip_low",
                                          "cascade_count_bar_progress_tooltip_mid",
                                          "cascade_count_bar_progress_tooltip_high"};

// Silent in simulation mode, and also when there is no sound helper.
void playSound(const std::string& name, bool simulation) {
    if (simulation) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

std::string themeImage(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, g_sCurrentTheme);
}

// Cuts down to full thousands, millions or billions, so the short label matches the prize exactly:
// 12,345 becomes 12,000 and 1,234,567 becomes 1,000,000. Values below 1000 would become 0, which
// the minimum prizes prevent.
int64_t cutToMultiple(int64_t value) {
    if (value > 999999999LL) return value / 1000000000LL * 1000000000LL;
    if (value > 999999LL) return value / 1000000LL * 1000000LL;
    return value / 1000LL * 1000LL;
}

}  // namespace

bool CascadeBarExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    static const std::set<std::string> kThemes = {"casino_match"};
    return kThemes.count(tag) > 0;
}

// Covers destruction without unregisterSideExperience, since the notification centre must not call
// a dead observer.
CascadeBarExperience::~CascadeBarExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

// Prizes are 5, 20 and 100 times the bet, ten times more with gems, raised to at least 1000, 3000
// and 10000 and then cut. A bet of 300 coins gives 1500, 6000 and 30000, stored as 1000, 6000 and
// 30000. A bet that is negative or not finite counts as 0 and yields the minimums.
void CascadeBarExperience::prizesForTotalBet(double totalBet, bool betWithGems, int64_t prizes[3]) {
    // A bet beyond the 64-bit range times the largest factor would overflow: such a bet is not played.
    const double clamped = std::isfinite(totalBet) ? std::max(0.0, std::min(totalBet, 1e15)) : 0.0;
    // At the cap of 1e15 the largest product is 1e15 * 100 * 10 = 1e18, which fits in 64 signed
    // bits.
    const auto bet = static_cast<int64_t>(clamped);
    const int64_t gemFactor = betWithGems ? 10 : 1;
    int64_t first = 5 * gemFactor * bet;
    int64_t second = 20 * gemFactor * bet;
    int64_t third = 100 * gemFactor * bet;
    if (first <= 999) first = 1000;
    if (second < 3000) second = 3000;
    if (third <= 9999) third = 10000;
    prizes[0] = cutToMultiple(first);
    prizes[1] = cutToMultiple(second);
    prizes[2] = cutToMultiple(third);
}

// Expects a prize cut by cutToMultiple, otherwise the division drops digits: 30000 gives "30K" and
// 6000000 gives "6M". The largest prize, 1e18, is 1000000000 billions and still fits in an int.
std::string CascadeBarExperience::shortPrizeText(int64_t prize) {
    char text[32];
    if (prize <= 999999LL) {
        std::snprintf(text, sizeof text, "%dK", static_cast<int>(prize / 1000LL));
    } else if (prize <= 999999999LL) {
        std::snprintf(text, sizeof text, "%dM", static_cast<int>(prize / 1000000LL));
    } else {
        std::snprintf(text, sizeof text, "%dB", static_cast<int>(prize / 1000000000LL));
    }
    return text;
}

// ---- registration ------------------------------------------------------------------------------------------

void CascadeBarExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    if (dynamic_cast<MatchAnyMachine*>(target)) {
        registerOnMatchMachine();
        return;
    }
    // Another host: nothing is built; the layer still keeps itself alive on the host.
    stayOnHost();
}

// Attaches to the machine and builds the bar. The order matters: labels must exist before
// updatePrizeLabels, and the gem flag must be known before the prizes are computed.
void CascadeBarExperience::registerOnMatchMachine() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, callfuncO_selector(CascadeBarExperience::onCascade), kCascadeEvent);
    centre->addObserver(this, callfuncO_selector(CascadeBarExperience::onBetChangedOnListener), kBetMinusEvent);
    centre->addObserver(this, callfuncO_selector(CascadeBarExperience::onBetChangedOnListener), kBetPlusEvent);
    centre->addObserver(this, callfuncO_selector(CascadeBarExperience::onSpinStart), kSpinStartEvent);
    m_bAttached = true;
    m_nCascadeCount = 0;
    m_nPendingReward = 0;
    MatchAnyMachine* machine = MatchAnyMachine::Instance();
    if (!machine) machine = dynamic_cast<MatchAnyMachine*>(m_pTarget);
    // An existing parent is kept, as a node can't be added twice.
    if (machine && !getParent()) machine->addChild(this, kLayerZOrder);
    setPosition(Vec2(0.f, 0.f));

    const Size layer = getContentSize();
    m_pBarBackground = Sprite::create(themeImage("cascade_count_bar_bg"));
    if (!m_pBarBackground) {
        SmartLogger::log("CascadeBarExperience::registerOnMatchMachine - no bar picture for %s",
                         g_sCurrentTheme.c_str());
        // An empty sprite takes the place of a missing picture, so that slots and coins still have
        // a parent and counting and paying go on.
        m_pBarBackground = Sprite::create();
        if (!m_pBarBackground) return;
    }
    const Size bar = m_pBarBackground->getContentSize();
    // Puts the bar half its width left of the layer's centre. For a layer of 1024 x 768 and a bar
    // of 200 x 600 that is (412, 399).
    m_pBarBackground->setPosition(
        Vec2(layer.width * 0.5f - bar.width * 0.5f, layer.height * 0.5f + bar.height * 0.025f));
    addChild(m_pBarBackground);

    const std::string font =
        Tools::fontNameByStageWithStageWithNoCache("cascade_count_bar_number_font", g_sCurrentTheme);
    for (int i = 0; i < 3; ++i) {
        m_pPrizeLabels[i] = LabelBMFont::create("0", font);
        if (!m_pPrizeLabels[i]) continue;
        m_pPrizeLabels[i]->setPosition(Vec2(bar.width * 0.66f, bar.height * kPrizeLabelY[i]));
        m_pBarBackground->addChild(m_pPrizeLabels[i], kPrizeLabelZOrder);
    }
    m_pCountLabel = LabelBMFont::create("0", font);
    if (m_pCountLabel) {
        m_pCountLabel->setPosition(Vec2(bar.width * 0.5f, bar.height * 0.075f));
        m_pBarBackground->addChild(m_pCountLabel);
    }

    // Set first because updatePrizeAmount reads it. Without a machine the bet is 0 and the labels
    // show the minimum prizes.
    m_bBetWithGems = machine ? machine->isBetWithGems() : false;
    updatePrizeAmount(machine ? machine->getTotalBet() : 0.0);
    updatePrizeLabels();

    for (int i = 0; i < 3; ++i) {
        m_pTooltips[i] = Sprite::create(themeImage(kTooltipNames[i]));
        if (!m_pTooltips[i]) continue;
        m_pTooltips[i]->setAnchorPoint(Vec2(0.f, 0.5f));
        m_pTooltips[i]->setPosition(Vec2(bar.width * 0.7f, bar.height * kTooltipY[i]));
        m_pBarBackground->addChild(m_pTooltips[i]);
    }
    m_picturesAhead.decode(fillPictures());
}

// Must name the same pictures that fillBarOnCascade uses for slots and additions.
std::vector<std::string> CascadeBarExperience::fillPictures() {
    return {themeImage("cascade_count_bar_fill_small_slot"), themeImage("cascade_count_bar_fill_big_slot"),
            themeImage("cascade_count_bar_fill_big_slot_addition")};
}

// Detaches from the machine and settles what is open. Observers go first, so no event arrives
// during the teardown, and a second call finds m_bAttached false and nothing left to pay.
void CascadeBarExperience::unregisterSideExperience() {
    if (m_bAttached) {
        NotificationCenter* centre = NotificationCenter::getInstance();
        for (const char* name : {kCascadeEvent, kBetMinusEvent, kBetPlusEvent, kSpinStartEvent}) {
            centre->removeObserver(this, name);
        }
        m_bAttached = false;
    }
    m_vFillSlots.clear();
    m_picturesAhead.letGo();
    // Cancels the delayed end scheduled by onLastCoinReachedBalance, so the host gets no notice
    // after leaving.
    stopAllActions();
    // Leaving the machine with coins in the air must not lose them: what has not landed is paid at once.
    if (m_nUnpaidReward > 0) {
        SmartLogger::log("CascadeBarExperience::unregisterSideExperience - paying %lld not landed yet",
                         static_cast<long long>(m_nUnpaidReward));
        // With 1000 split over 5 coins and 2 landed, 600 is paid here. The coins still flying are
        // children of the bar and go with it, so they can't pay again.
        payShare(m_nUnpaidReward);
        m_nUnpaidReward = 0;
    }
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // May free this one: nothing of it is touched afterwards.
    if (getParent()) removeFromParentAndCleanup(true);
}

// ---- the point -------------------------------------------------------------------------------------------------

bool CascadeBarExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // Says yes even for an empty bar. fireExperience then ends at once through emptyBar, and the
    // host gets its notice in any case.
    return m_bAttached && point == ENTRY_POINT_MATCH_POST_EXPLOSIONS;
}

void CascadeBarExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    emptyBar();
}

// The state is reset before the host is told, so it is ready if the host starts something new from
// within the call. Clearing m_bCompleting allows the next payout to finish.
void CascadeBarExperience::endCurrentExperience() {
    m_nPendingReward = 0;
    m_bCompleting = false;
    notifyTarget();
}

// ---- prizes --------------------------------------------------------------------------------------------------

void CascadeBarExperience::updatePrizeAmount(double totalBet) {
    prizesForTotalBet(totalBet, m_bBetWithGems, m_nPrizes);
}

void CascadeBarExperience::updatePrizeLabels() {
    for (int i = 0; i < 3; ++i) {
        LabelBMFont* label = m_pPrizeLabels[i];
        if (!label) continue;
        const std::string text = shortPrizeText(m_nPrizes[i]);
        label->setString(text);
        // Longer texts shrink to fit: "5K" keeps full size, "30K" and "100K" use 0.7, and five or
        // more characters use 0.6.
        label->setScale(text.size() < 3 ? 1.f : (text.size() < 5 ? 0.7f : 0.6f));
    }
}

// Takes the new bet from the event's dictionary. A missing gem flag keeps the previous one, and a
// missing total leaves prizes and labels as they are.
void CascadeBarExperience::onBetChangedOnListener(Ref* info) {
    auto* values = dynamic_cast<Dictionary*>(info);
    if (!values) {
        SmartLogger::log("CascadeBarExperience::onBetChangedOnListener - no bet");
        return;
    }
    // Read before the total, because updatePrizeAmount multiplies by ten according to this flag.
    if (auto* gems = dynamic_cast<Bool*>(values->objectForKey("is_bet_with_gems"))) {
        m_bBetWithGems = gems->getValue();
    } else {
        SmartLogger::log("CascadeBarExperience::onBetChangedOnListener - no is_bet_with_gems");
    }
    auto* totalBet = dynamic_cast<Double*>(values->objectForKey("total_bet"));
    if (!totalBet) {
        SmartLogger::log("CascadeBarExperience::onBetChangedOnListener - no total_bet");
        return;
    }
    updatePrizeAmount(totalBet->getValue());
    updatePrizeLabels();
}

// ---- filling -------------------------------------------------------------------------------------------------

void CascadeBarExperience::onCascade(Ref*) {
    // Cascades beyond the 15th are ignored, as there are no slots for them. The count is raised
    // before filling because the slot number is taken from it, starting at 1.
    if (m_nCascadeCount >= kMaxCascades) return;
    ++m_nCascadeCount;
    fillBarOnCascade();
    updateCascadesLabel();
}

void CascadeBarExperience::updateCascadesLabel() {
    if (!m_pCountLabel) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nCascadeCount);
    m_pCountLabel->setString(text);
}

// Place of a slot, numbered from 1, in the bar's space. On a bar of 200 x 600, slot 3 is at (100,
// 150) and slot 5 at (84.5, 222). Another theme or a slot out of range gives the zero vector.
Vec2 CascadeBarExperience::getPositionOfFillSprite(int slot) {
    if (g_sCurrentTheme != "casino_match" || slot < 1 || slot > kMaxCascades || !m_pBarBackground) {
        return Vec2(0.f, 0.f);
    }
    const Size bar = m_pBarBackground->getContentSize();
    return Vec2(bar.width * kSlotX[slot - 1], bar.height * kSlotY[slot - 1]);
}

void CascadeBarExperience::fillBarOnCascade() {
    SmartLogger::log("CascadeBarExperience - fill bar on Cascade");
    if (!m_pBarBackground) return;
    // Slots 5, 10 and 15 complete a prize step and use the big picture.
    const bool big = m_nCascadeCount % 5 == 0;
    Sprite* slot =
        Sprite::create(themeImage(big ? "cascade_count_bar_fill_big_slot" : "cascade_count_bar_fill_small_slot"));
    // An empty sprite still takes its place in m_vFillSlots. emptyBar lowers the count once per
    // slot, so the list has to keep pace with the count.
    if (!slot) slot = Sprite::create();
    if (!slot) return;
    const Vec2 place = getPositionOfFillSprite(m_nCascadeCount);
    slot->setPosition(place);
    slot->setScale(0.f);
    m_pBarBackground->addChild(slot, kSlotZOrder);
    if (!m_bRunInSimulationMode) {
        if (ParticleSystemQuad* emitter =
                Tools::emitterByStageWithStage("cascade_count_bar_particle_on_fill", g_sCurrentTheme)) {
            emitter->setPositionType(ParticleSystem::PositionType::FREE);
            emitter->setAutoRemoveOnFinish(true);
            emitter->setPosition(place);
            m_pBarBackground->addChild(emitter, 0);
        }
    }
    Sprite* bar = m_pBarBackground;
    // The slot pops in within 0.35 s. A big slot then gets its additions, unless it has left the
    // bar by then.
    slot->runAction(Sequence::create(ScaleTo::create(0.2f, 1.5f), ScaleTo::create(0.1f, 0.8f),
                                     ScaleTo::create(0.05f, 1.f), TZFuncHelper::create([slot, bar, big] {
                                         if (!big || slot->getParent() != bar) return;
                                         bar->reorderChild(slot, kSlotZOrder + 1);
                                         // Five pieces fan out around the slot's centre in steps
                                         // of 35 degrees. Each starts 0.05 s after the one before,
                                         // so the last begins at 0.2 s and is done at 0.35 s.
                                         const float rotations[5] = {-10.f, -45.f, -80.f, -115.f, -150.f};
                                         const Size size = slot->getContentSize();
                                         for (int i = 0; i < 5; ++i) {
                                             Sprite* addition =
                                                 Sprite::create(themeImage("cascade_count_bar_fill_big_slot_addition"));
                                             if (!addition) continue;
                                             addition->setAnchorPoint(Vec2(0.5f, 0.f));
                                             addition->setRotation(rotations[i]);
                                             addition->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
                                             addition->setScale(0.f);
                                             slot->addChild(addition);
                                             addition->runAction(Sequence::create(
                                                 DelayTime::create(0.05f * static_cast<float>(i)),
                                                 ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.05f, 1.f), nullptr));
                                         }
                                     }),
                                     nullptr));
    m_vFillSlots.push_back(slot);
}

void CascadeBarExperience::onSpinStart(Ref*) {
    // The hints show only until the first spin.
    if (!m_pTooltips[0] || !m_pBarBackground || m_pTooltips[0]->getParent() != m_pBarBackground) return;
    for (Sprite*& tooltip : m_pTooltips) {
        if (!tooltip) continue;
        Sprite* fading = tooltip;
        // Cleared before the fade ends, so another spin start within that half second does not
        // fade the same hint again.
        tooltip = nullptr;
        fading->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create(), nullptr));
    }
}

// ---- paying and emptying -------------------------------------------------------------------------------------

void CascadeBarExperience::emptyBar() {
    // Kept in a local because the pops below lower m_nCascadeCount while the reward and timing
    // depend on the full value.
    const int filled = m_nCascadeCount;
    // Prizes add up by step: 5 to 9 cascades pay the first, 10 to 14 the first two, and 15 all
    // three. With the minimum prizes that is 1000, 4000 or 14000, carried by 5, 10 or 15 coins.
    if (filled >= 5) {
        int coins = 5;
        int64_t reward = m_nPrizes[0];
        const char* sound = "coin_release_1.mp3";
        Dictionary* parameters = Dictionary::create();
        if (filled >= kMaxCascades) {
            coins = 15;
            reward = m_nPrizes[0] + m_nPrizes[1] + m_nPrizes[2];
            sound = "coin_release_3.mp3";
            parameters->setObject(Double::create(static_cast<double>(reward)), "reward");
            AnalyticX::reportQXEvent("BAR_COMPLETED", "parameters", parameters);
        } else {
            if (filled >= 10) {
                coins = 10;
                reward = m_nPrizes[0] + m_nPrizes[1];
                sound = "coin_release_2.mp3";
            }
            parameters->setObject(Integer::create(filled >= 10 ? 2 : 1), "stepCompleted");
            AnalyticX::reportQXEvent("BAR_STEP_CHANGED", "parameters", parameters);
        }
        m_nPendingReward = reward;
        playSound(sound, m_bRunInSimulationMode);
        shootCoinsFromBarToBalance(coins, reward);
    }

    const float turn = filled >= 5 ? 0.13f : 0.1f;
    std::vector<Sprite*> slots;
    // The swap empties the member at once, so slots filled from now on don't mix with those being
    // popped.
    slots.swap(m_vFillSlots);
    int order = 0;
    // Pops from the newest slot down. For a full bar the last one starts after 14 * 0.13 = 1.82 s
    // and is gone 0.15 s later.
    for (auto it = slots.rbegin(); it != slots.rend(); ++it, ++order) {
        Sprite* slot = *it;
        // A slot may still be growing from fillBarOnCascade, and that scaling would work against
        // the pop.
        slot->stopAllActions();
        slot->runAction(Sequence::create(DelayTime::create(turn * static_cast<float>(order)),
                                         ScaleTo::create(0.05f, 1.5f), ScaleTo::create(0.1f, 0.f),
                                         TZFuncHelper::create([this] {
                                             // The count goes down with each pop, so the label
                                             // counts back to 0 along with the bar.
                                             if (m_nCascadeCount > 0) --m_nCascadeCount;
                                             updateCascadesLabel();
                                         }),
                                         RemoveSelf::create(), nullptr));
    }
    // Waves without a slot (no picture at all) leave nothing to pop: the count still ends at 0.
    if (slots.empty()) {
        m_nCascadeCount = 0;
        updateCascadesLabel();
    }
    // No coins fly below 5 cascades, so no last coin would end the round. The pops may still be
    // running when the host is notified.
    if (filled < 5) endCurrentExperience();
}

// Splits the amount into equal parts and gives the remainder to the last coin, so the sum is
// exact. 14000 over 15 coins gives 933 for the first 14 and 938 for the last.
int64_t CascadeBarExperience::coinShare(int64_t amount, int coins, int index) {
    if (coins <= 0) return 0;
    const int64_t share = amount / coins;
    return index == coins - 1 ? amount - share * (coins - 1) : share;
}

// Sends the coins one after another from the count label past the prize labels to the balance.
// Each carries its share and pays it in onCoinArrived.
void CascadeBarExperience::shootCoinsFromBarToBalance(int coins, int64_t amount) {
    SmartLogger::log("CascadeBarExperience - shoot coins from bar to balance");
    // The counters must be set before the first coin, as onCoinArrived runs immediately when there
    // is no bar or no coin sprite.
    m_nCoins = coins;
    m_nCoinsArrived = 0;
    m_nUnpaidReward = amount;
    if (coins <= 0) {
        endCurrentExperience();
        return;
    }
    Sprite* bar = m_pBarBackground;
    if (!bar) {
        // Nowhere to fly from: the coins land at once.
        for (int i = 0; i < coins; ++i) onCoinArrived(coinShare(amount, coins, i));
        return;
    }
    const Size size = bar->getContentSize();
    const Vec2 start = m_pCountLabel ? m_pCountLabel->getPosition() : Vec2(size.width * 0.5f, size.height * 0.075f);
    const float firstY = m_pPrizeLabels[0] ? m_pPrizeLabels[0]->getPositionY() : size.height * kPrizeLabelY[0];
    const float secondY = m_pPrizeLabels[1] ? m_pPrizeLabels[1]->getPositionY() : size.height * kPrizeLabelY[1];
    const float thirdY = m_pPrizeLabels[2] ? m_pPrizeLabels[2]->getPositionY() : size.height * kPrizeLabelY[2];
    const Vec2 p1(size.width * 0.5f, firstY);
    const Vec2 p2(size.width * 0.5f, secondY);
    Vec2 end(0.f, 0.f);
    if (auto* machine = dynamic_cast<MatchAnyMachine*>(m_pTarget)) {
        // The coins are children of the bar, so the balance label's global position is converted
        // to the bar's space. Without a machine they fly to the bar's origin.
        end = bar->convertToNodeSpace(machine->getBalanceLabelGlobalPosition());
    }
    // Control points lie two bar widths to the right and then to the left, which bends each leg
    // into an S around the bar.
    const float swing = size.width * 2.f;
    const auto segment = [swing](const Vec2& from, const Vec2& to, float midY) {
        // BezierTo starts wherever the node is, so the start point only serves to place the
        // control points.
        return Tools::buildBezierWithEndPoint(to, Vec2(from.x + swing, midY), Vec2(from.x - swing, midY));
    };
    const BezierConfig legs[3] = {segment(start, p1, (start.y + p1.y) * 0.5f), segment(p1, p2, (p1.y + p2.y) * 0.5f),
                                  segment(p2, end, (p2.y + thirdY) * 0.5f)};
    // Builds new actions on every call, because an action can't be shared between nodes. Coin and
    // trail get the same path this way.
    const auto flight = [legs] {
        return Sequence::create(BezierTo::create(kCoinSegmentTime, legs[0]),
                                BezierTo::create(kCoinSegmentTime, legs[1]),
                                BezierTo::create(kCoinSegmentTime, legs[2]), nullptr);
    };
    for (int i = 0; i < coins; ++i) {
        const int64_t share = coinShare(amount, coins, i);
        const float delay = kCoinInterval * static_cast<float>(i);
        Sprite* coin = Sprite::create(Tools::imageNameForName("Stage/coin_collect"));
        if (!coin) coin = Sprite::create();
        if (!coin) {
            // The share is paid even without a sprite. Otherwise m_nCoinsArrived would never reach
            // m_nCoins and the round would not end.
            onCoinArrived(share);
            continue;
        }
        coin->setPosition(start);
        coin->setScale(0.4f);
        coin->setVisible(false);
        bar->addChild(coin, kCoinBackZOrder);
        coin->runAction(Sequence::create(
            DelayTime::create(delay), Show::create(), TZFuncHelper::create([coin, bar] {
                // Two endless actions run beside the flight: one pulses the size, the other moves
                // the coin in front of the bar and behind it every 0.15 s, so it seems to circle
                // the bar.
                coin->runAction(RepeatForever::create(
                    Sequence::create(ScaleTo::create(0.15f, 0.6f), ScaleTo::create(0.15f, 0.4f), nullptr)));
                coin->runAction(RepeatForever::create(Sequence::create(
                    DelayTime::create(0.15f),
                    TZFuncHelper::create([coin, bar] { bar->reorderChild(coin, kCoinFrontZOrder); }),
                    DelayTime::create(0.15f),
                    TZFuncHelper::create([coin, bar] { bar->reorderChild(coin, kCoinBackZOrder); }), nullptr)));
            }),
            flight(), TZFuncHelper::create([this, coin, share] {
                coin->stopAllActions();
                coin->removeFromParentAndCleanup(true);
                onCoinArrived(share);
            }),
            nullptr));
        if (m_bRunInSimulationMode) continue;
        ParticleSystemQuad* trail =
            Tools::emitterByStageWithStage("cascade_count_bar_particle_stars_trail", g_sCurrentTheme);
        if (!trail) continue;
        trail->setPositionType(ParticleSystem::PositionType::FREE);
        trail->setAutoRemoveOnFinish(false);
        trail->setPosition(start);
        trail->setVisible(false);
        // Trails of even coins are drawn in front of the bar, those of odd coins behind it.
        bar->addChild(trail, i % 2 == 0 ? 3 : -2);
        // Follows its coin with the same delay and path. After the emitter stops, one second is
        // left for the remaining particles to fade before it is removed.
        trail->runAction(Sequence::create(DelayTime::create(delay), Show::create(), flight(),
                                          TZFuncHelper::create([trail] { trail->stopSystem(); }),
                                          DelayTime::create(1.f), RemoveSelf::create(), nullptr));
    }
}

// Books the share in the theme's currency: the setting 2 goes to black diamonds, any other value
// to the balance.
void CascadeBarExperience::payShare(int64_t share) {
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == 2) {
        addToBlackDiamondsAndSave(share);
    } else {
        addToBalanceAndSave(static_cast<double>(share));
    }
}

void CascadeBarExperience::onCoinArrived(int64_t share) {
    const double amount = static_cast<double>(share);
    // Taken off before paying, so an unregister during the calls below would not pay this share
    // again.
    m_nUnpaidReward -= share;
    payShare(share);
    addToListenersVisualWinDisplay(amount);
    char sound[32];
    std::snprintf(sound, sizeof sound, "coin_hit_%u.mp3", 1u + RandomSource::nextModulo(3));
    playSound(sound, m_bRunInSimulationMode);
    ++m_nCoinsArrived;
    // Coins without a sprite count here too, so the last arrival is recognised whichever way the
    // coins landed.
    if (m_nCoinsArrived == m_nCoins) onLastCoinReachedBalance();
}

void CascadeBarExperience::addToBalanceAndSave(double amount) {
    Wallet::addToBalance(amount, "CascadeBarExperience::addToBalanceAndSave");
}

void CascadeBarExperience::addToBlackDiamondsAndSave(int64_t amount) {
    Wallet::addToBlackDiamonds(amount, "CascadeBarExperience::addToBlackDiamondsAndSave");
}

void CascadeBarExperience::addToListenersVisualWinDisplay(double amount) {
    auto* machine = dynamic_cast<MatchAnyMachine*>(m_pTarget);
    if (!machine) return;
    // Summed as paid before the label shows it: the round's owed win, which the label's refresh writes, does not
    // count what the balance holds already.
    machine->addWinAmountToRoundwin(amount);
    machine->onSideExperienceAddedAmountDirectlyToBalance(amount);
    machine->refreshWinLabel();
}

// Waits kCompletionDelay before ending the round. The flag stops a second end from being scheduled
// and is cleared in endCurrentExperience.
void CascadeBarExperience::onLastCoinReachedBalance() {
    if (m_bCompleting) return;
    m_bCompleting = true;
    Action* completion = Sequence::create(DelayTime::create(kCompletionDelay),
                                          TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    completion->setTag(kCompletionActionTag);
    runAction(completion);
}
