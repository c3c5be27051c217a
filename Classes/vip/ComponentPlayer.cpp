/*
 * Keeps a player's balance, gems, black diamonds, level and score labels in step with the global
 * figures. A shown copy of each counter trails the real one, and update moves the copy towards it
 * and redraws the label when they differ. Each redraw sets the text first and then picks a scale,
 * which depends on the screen the label sits on. Labels are held as plain pointers, so they must
 * outlive the panel.
 */
#include "vip/ComponentPlayer.h"

#include <cmath>
#include <new>

#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "sprites/Sprite.h"
#include "store/promotions/VideoPokerScreen.h"
#include "tools/CounterRoll.h"
#include "tools/Tools.h"
#include "vip/VipHooks.h"
#include "vip/VipLounge.h"

using namespace qx;

namespace {

// Width and height are shares of a container's size, not pixels: a width of 0.125 on art 1000 wide
// allows 125.
struct Fit {
    float width;
    float height;
    bool grow;
};

// Per slot: the fit on the video-poker table, in the lounge and in the VIP collection hall (shares of the
// slot art's size; the lounge's balance and level widths are shares of the lounge's top-bar art).
struct SlotFits {
    Fit videoPoker;
    Fit lounge;
    Fit hall;
};

constexpr SlotFits kBalanceFits{{0.13f, 0.45f, false}, {0.125f, 0.8f, true}, {0.125f, 0.5f, false}};
constexpr SlotFits kGemsFits{{0.075f, 0.45f, false}, {0.0445f, 0.8f, true}, {0.043f, 0.5f, false}};
constexpr SlotFits kBlackDiamondsFits{{0.075f, 0.45f, false}, {0.032f, 0.8f, false}, {0.044f, 0.5f, false}};
constexpr SlotFits kLevelFits{{0.047f, 0.5f, false}, {0.036f, 0.8f, true}, {0.038f, 0.5f, false}};

float fit(const Fit& rule, float width, float height, LabelBMFont* label) {
    return Tools::getLabelScaleByContainerMaxWidth(rule.width * width, rule.height * height, label, rule.grow);
}

// Loads the picture just to measure it. A missing picture gives 0, which leaves the label no width
// to fit into.
float loungeTopBarWidth() {
    Sprite* bar = Sprite::create(Tools::imageNameByStageWithStage("top_bar", "vip_lounge"));
    return bar ? bar->getContentSize().width : 0.f;
}

std::string commaCount(int64_t value) {
    return ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(value);
}

}  // namespace

ComponentPlayer* ComponentPlayer::createWithLabelForBalance(LabelBMFont* balanceLabel, LabelBMFont* gemsLabel,
                                                            LabelBMFont* blackDiamondsLabel, LabelBMFont* levelLabel,
                                                            LabelBMFont* scoreLabel, Sprite* progressSprite) {
    // Balance and level are required. The other labels may be null, and update then skips that
    // counter.
    if (!balanceLabel || !levelLabel) return nullptr;
    auto* panel = new (std::nothrow) ComponentPlayer();
    if (!panel || !panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->m_balanceLabel = balanceLabel;
    panel->m_levelLabel = levelLabel;
    panel->m_gemsLabel = gemsLabel;
    panel->m_blackDiamondsLabel = blackDiamondsLabel;
    panel->m_scoreLabel = scoreLabel;
    panel->m_progressSprite = progressSprite;
    // The shown copies start at the real figures, so opening a screen rolls nothing; later changes
    // do.
    panel->m_shownBalance = g_rMyBalance;
    panel->m_shownLevel = g_nLevel;
    if (gemsLabel) {
        panel->m_shownGems = g_rMyGems;
        panel->dispGemsLabel();
    }
    if (blackDiamondsLabel) {
        panel->m_shownBlackDiamonds = g_rMyBlackDiamonds;
        panel->dispBlackDiamondLabel();
    }
    if (scoreLabel) panel->dispScoreLabel();
    panel->dispLevelLabel();
    panel->dispBalanceLabel();
    panel->scheduleUpdate();
    // Returned without autorelease, so the caller owns this reference.
    return panel;
}

ComponentPlayer::~ComponentPlayer() = default;

double ComponentPlayer::nextShownBalance(double shown, double target, bool& landed) {
    landed = false;
    if (shown == target) return shown;
    const double diff = target - shown;
    // The step is a share of what is left, so the roll slows down as it nears the target and needs
    // the landing rule below to finish.
    double step = diff / kRollFrames;
    // A falling balance gives a negative step, which is under any positive landing step, so a loss
    // shows in one frame while a gain rolls.
    if (step < kBalanceLandingStep) {
        landed = true;
        step = diff;
    }
    const double next = shown + step;
    // Returning the target itself avoids a rounding remainder from shown + step, which would keep
    // the two figures unequal and the roll going.
    if ((step > 0.0 && step < kBalanceSnap) || (step < 0.0 && step > -kBalanceSnap)) return target;
    return next;
}

void ComponentPlayer::update(float) {
    if (g_rMyBalance != m_shownBalance) {
        bool landed = false;
        m_shownBalance = nextShownBalance(m_shownBalance, g_rMyBalance, landed);
        // Observers run when m_shownBalance already has its new value but the label still shows
        // the old text.
        if (landed) NotificationCenter::getInstance()->postNotification(kFinishedBalanceUpdateEvent);
        dispBalanceLabel();
    }
    if (m_gemsLabel && g_rMyGems != m_shownGems) {
        m_shownGems = CounterRoll::nextShownCount(m_shownGems, g_rMyGems);
        dispGemsLabel();
    }
    if (m_blackDiamondsLabel && g_rMyBlackDiamonds != m_shownBlackDiamonds) {
        m_shownBlackDiamonds = CounterRoll::nextShownCount(m_shownBlackDiamonds, g_rMyBlackDiamonds);
        dispBlackDiamondLabel();
    }
    // Only upwards: a level taken back on screen keeps the higher figure until the screen is built again.
    if (g_nLevel > m_shownLevel) {
        // One level per frame: going from 5 to 8 takes three frames.
        ++m_shownLevel;
        dispLevelLabel();
    }
    // Experience is compared as a rounded whole number, so a move from 120.2 to 120.4 does not
    // redraw the text.
    if (m_scoreLabel &&
        static_cast<int>(std::lround(AppServices::get().getCurrentExperience())) != m_lastWholeExperience) {
        dispScoreLabel();
    }
}

float ComponentPlayer::computeProgress() {
    const float experience = AppServices::get().getCurrentExperience();
    float needed = AppServices::get().getNeededScoreForNextLevel();
    m_lastWholeExperience = static_cast<int>(std::lround(experience));
    // Written as a negated test so that NaN is caught along with zero and negative values. The
    // fallback turns 50 points into 0.25.
    if (!(needed > 0.f)) needed = 200.f;
    // Not capped: experience beyond the need gives more than 1, which dispScoreLabel shows as 100.
    return experience / needed;
}

float ComponentPlayer::getLevelProgress() {
    return computeProgress();
}

void ComponentPlayer::dispScoreLabel() {
    const float fraction = computeProgress();
    m_isLevelCompleted = fraction >= 1.f;
    // The cast cuts the fraction off, so 0.996 shows 99 and 100 is kept for a completed level.
    const int percent = m_isLevelCompleted ? 100 : static_cast<int>(fraction * 100.f);
    if (m_scoreLabel) m_scoreLabel->setString(String::createWithFormat("%d%s", percent, "%")->getString());
}

// The tests run from the largest limit down and the first match wins: 2,500,000 passes the three
// upper ones and gets 0.73.
float ComponentPlayer::defaultBalanceScale(double balance) {
    if (balance >= 1000000000.0) return 0.58f;
    if (balance >= 100000000.0) return 0.63f;
    if (balance >= 10000000.0) return 0.68f;
    if (balance >= 1000000.0) return 0.73f;
    if (balance >= 100000.0) return 0.78f;
    return 0.83f;
}

float ComponentPlayer::defaultGemsScale(int64_t gems) {
    const int digits = Tools::getNumberOfDigitsInNumber(gems);
    // Four digits keep 0.9, five drop to 0.66 and eight to 0.456.
    return digits < 5 ? 0.9f : 1.f - 0.068f * static_cast<float>(digits);
}

float ComponentPlayer::defaultBlackDiamondsScale(int64_t blackDiamonds) {
    const int digits = Tools::getNumberOfDigitsInNumber(blackDiamonds);
    // Slightly gentler than the gems rule: five digits give 0.665.
    return digits < 5 ? 0.9f : 1.f - 0.067f * static_cast<float>(digits);
}

float ComponentPlayer::defaultLevelScale(int level) {
    return level <= 999 ? 0.97f : 0.7f;
}

// Picks the scale by where the label hangs: its parent is the slot art and its grandparent the
// screen. A label with no parent, or on a screen not recognised here, gets the default scale.
float ComponentPlayer::slotScale(Slot slot, LabelBMFont* label, float defaultScale) const {
    Node* parent = label->getParent();
    if (!parent) return defaultScale;
    Node* grandparent = parent->getParent();
    const SlotFits& fits = slot == Slot::Balance ? kBalanceFits
                           : slot == Slot::Gems  ? kGemsFits
                           : slot == Slot::Level ? kLevelFits
                                                 : kBlackDiamondsFits;
    const Size box = parent->getContentSize();
    const bool inHall = VipHooks::get().isCollectionHall(grandparent);
    // Puts the label back to 1 so that each fit starts from the same scale, whatever the last call
    // set. The caller then applies the returned value.
    label->setScale(1.f);
    if (VideoPokerScreen::of(parent)) return fit(fits.videoPoker, box.width, box.height, label);
    if (slot == Slot::Gems || slot == Slot::BlackDiamonds) {
        // Gems and black diamonds recognise the lounge by the grandparent's type and measure
        // against their own slot art.
        if (dynamic_cast<VipLounge*>(grandparent)) return fit(fits.lounge, box.width, box.height, label);
    } else if (g_nPageState == VipLounge::kPageState && !inHall) {
        return fit(fits.lounge, loungeTopBarWidth(), box.height, label);
    }
    if (inHall) return fit(fits.hall, box.width, box.height, label);
    return defaultScale;
}

void ComponentPlayer::dispBalanceLabel() {
    if (!m_balanceLabel) return;
    m_balanceLabel->setString(
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(m_shownBalance));
    // The default follows the rolling figure, not the real one, so the scale steps from 0.78 to
    // 0.73 as the roll passes 1,000,000.
    m_balanceLabel->setScale(slotScale(Slot::Balance, m_balanceLabel, defaultBalanceScale(m_shownBalance)));
}

void ComponentPlayer::dispGemsLabel() {
    if (!m_gemsLabel) return;
    // The text is set before the scale because the fit depends on how long the new text is.
    m_gemsLabel->setString(commaCount(m_shownGems));
    m_gemsLabel->setScale(slotScale(Slot::Gems, m_gemsLabel, defaultGemsScale(m_shownGems)));
}

void ComponentPlayer::dispBlackDiamondLabel() {
    if (!m_blackDiamondsLabel) return;
    m_blackDiamondsLabel->setString(commaCount(m_shownBlackDiamonds));
    m_blackDiamondsLabel->setScale(
        slotScale(Slot::BlackDiamonds, m_blackDiamondsLabel, defaultBlackDiamondsScale(m_shownBlackDiamonds)));
}

void ComponentPlayer::dispLevelLabel() {
    if (!m_levelLabel) return;
    m_levelLabel->setString(commaCount(m_shownLevel));
    // The fallback scale changes at four digits: level 999 uses 0.97 and level 1000 uses 0.7.
    m_levelLabel->setScale(slotScale(Slot::Level, m_levelLabel, defaultLevelScale(m_shownLevel)));
}
