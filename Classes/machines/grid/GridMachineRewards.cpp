/*
 * Nothing here keeps state: the functions are static and either work out a figure from their
 * arguments or build, show and remove layers on the machine passed in. For a win, the result of
 * betInCoins feeds winRatio, the ratio feeds winTier, and the tier selects the event name, the
 * notification name and the celebration. For a bonus, chosenBonus reads the number that
 * openBonusGame needs, and the score that comes back passes through bonusScore and
 * bonusWinForScore before openBonusWinPopup shows it. Layers are given their callbacks before they
 * go on the machine, so control returns to the machine through those selectors. Level-ups are paid
 * by payLevelUpBonus around the caller's own save.
 */
#include "machines/grid/GridMachineRewards.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "actions/Actions.h"
#include "base/Director.h"
#include "bonus/common/Bonus.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/BonusSelectLayer.h"
#include "bonus/common/BonusWinLayer.h"
#include "bonus/common/VelloraWinLayer.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "stage/BaseStage.h"
#include "stage/BigWinLayer.h"
#include "stage/FreeSpinWonLayer.h"
#include "stage/LevelComplete.h"
#include "stage/MegaWinLayer.h"
#include "stage/RemaininFreeSpinLayer.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

// Currency 1 is the case that converts: a bet of 2 on 25 lines gives floor(20000 / 25) = 800. An
// unknown currency gives 0, which winRatio then turns into a ratio of 0.
double GridMachineRewards::betInCoins(double bet, int currency, int lines) {
    switch (currency) {
        case 0:
        case 2:
            return bet;
        case 1: {
            const auto perLine = static_cast<float>(lines);
            // Zero or negative lines stop here, so the division below cannot give infinity or a
            // negative bet.
            if (!(perLine > 0.f)) return 0.0;
            return std::floor(bet * 10000.0 / static_cast<double>(perLine));
        }
        default:
            return 0.0;
    }
}

// A win of 5000 on a bet of 800 gives 6.25. The guard keeps a bet of 0 from producing infinity,
// which would reach the highest tier.
double GridMachineRewards::winRatio(double win, double betInCoins) {
    return betInCoins > 0.0 ? win / betInCoins : 0.0;
}

// Tests from the top down, so the thresholds must rise from big to vellora. With 10, 20 and 40, a
// ratio of 25 misses vellora and stops at mega; a ratio of exactly 20 is mega too. A NaN ratio
// fails every test and gives no tier.
GridMachineRewards::WinTier GridMachineRewards::winTier(double ratio, const WinThresholds& thresholds) {
    if (ratio >= thresholds.vellora) return kVelloraWinTier;
    if (ratio >= thresholds.mega) return kMegaWinTier;
    if (ratio >= thresholds.big) return kBigWinTier;
    return kNoWinTier;
}

const char* GridMachineRewards::winTierEvent(WinTier tier) {
    switch (tier) {
        case kBigWinTier:
            return "BIG_WIN";
        case kMegaWinTier:
            return "MEGA_WIN";
        case kVelloraWinTier:
            return "VELLORA_WIN";
        default:
            return "";
    }
}

// The default is an empty string and not a null pointer, so a std::string can be built from the
// result for any tier.
const char* GridMachineRewards::winTierNotification(WinTier tier) {
    switch (tier) {
        case kBigWinTier:
            return "BASESTAGE_BIG_WIN_EVENT";
        case kMegaWinTier:
            return "BASESTAGE_MEGA_WIN_EVENT";
        case kVelloraWinTier:
            return "BASESTAGE_VELLORA_WIN_EVENT";
        default:
            return "";
    }
}

std::vector<std::string> GridMachineRewards::celebrationPictures() {
    std::vector<std::string> pictures;
    // The lists are joined in this order and a picture named by two screens stays in twice.
    for (const std::vector<std::string>& screen :
         {BigWinLayer::pictures(), MegaWinLayer::pictures(), VelloraWinLayer::pictures(), FreeSpinWonLayer::pictures(),
          RemaininFreeSpinLayer::pictures()}) {
        pictures.insert(pictures.end(), screen.begin(), screen.end());
    }
    return pictures;
}

// The layer is returned without a parent, so the caller has to add it to the node that onClose is
// meant for. In each case startAction comes last, once the callback and the amount to count up to
// are set.
Node* GridMachineRewards::createWinCelebration(WinTier tier, double win, SEL_CallFunc onClose) {
    switch (tier) {
        case kBigWinTier: {
            BigWinLayer* layer = BigWinLayer::create();
            if (!layer) return nullptr;
            layer->setOnCloseCallback(onClose);
            layer->m_dTargetAmount = win;
            layer->startAction();
            return layer;
        }
        case kMegaWinTier: {
            MegaWinLayer* layer = MegaWinLayer::create();
            if (!layer) return nullptr;
            layer->setOnCloseCallback(onClose);
            layer->setTargetAmount(win);
            layer->startAction();
            return layer;
        }
        case kVelloraWinTier: {
            VelloraWinLayer* layer = VelloraWinLayer::create();
            if (!layer) return nullptr;
            layer->setOnCloseCallback(onClose);
            layer->setM_rNumber(win);
            layer->startAction();
            return layer;
        }
        default:
            return nullptr;
    }
}

int GridMachineRewards::winJingle(float ratio, float low, float high) {
    if (ratio <= low) return 1;
    if (ratio <= high) return 2;
    return 3;
}

void GridMachineRewards::playWinJingle(int jingle, const std::string& stageFolder) {
    // The name is joined to the folder with no separator between them, so stageFolder must end
    // with its own slash.
    const std::string file = "win" + std::to_string(jingle) + ".mp3";
    playStageSoundOrShared(stageFolder + file, "Sound/AllSound/" + file);
}

void GridMachineRewards::playStageSoundOrShared(const std::string& stageName, const std::string& sharedName) {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    // The effect id is unsigned, so the failure mark -1 arrives as the largest unsigned value and
    // needs the cast to compare equal. The shared file plays only in that case, never on top of
    // the stage's own.
    if (sound->playStageEffect(stageName, g_sCurrentTheme) == static_cast<unsigned>(-1)) sound->playEffect(sharedName);
}

// With perTrigger 5, offset 5 and a range of 3 to 5, counts 3, 4 and 5 give 10, 15 and 20 spins. A
// count above the range gives 0, not the figure of the last count, so last must cover the most
// triggers a machine can land.
int GridMachineRewards::freeSpinsForTriggers(int count, const FreeSpinRule& rule) {
    if (count < rule.first || count > rule.last) return 0;
    return rule.perTrigger * count - rule.offset;
}

// With first 3, factors 1, 2 and 3, a bet of 100 and a score of 300, a count of 4 takes index 1
// and wins 100 x 300 x 2 = 60000, or 120000 during free spins.
double GridMachineRewards::bonusWinForScore(double betInCoins, int score, int count, const BonusRule& rule,
                                            bool duringFreeSpins) {
    const int index = count - rule.first;
    double win = static_cast<double>(score);
    // The bet is a double and comes first, so the whole product is worked out in doubles and
    // cannot overflow an int. Outside the three counts the win stays the bare score, without the
    // bet.
    if (index >= 0 && index < 3) win = betInCoins * score * rule.factors[index];
    return duringFreeSpins ? win * 2.0 : win;
}

int GridMachineRewards::simulatedBonusScore() {
    // The modulo leaves 0 to 350, so both 250 and 600 can be drawn.
    return static_cast<int>(RandomSource::nextModulo(351)) + 250;
}

int GridMachineRewards::bonusScore(Ref* score) {
    // The cast gives null both for a missing score and for an object of another type, so one test
    // covers the two.
    const auto* value = dynamic_cast<Double*>(score);
    if (!value) {
        SmartLogger::log("GridMachineRewards::bonusScore - no score the game can pay: 0");
        return 0;
    }
    return bonusScore(value->getValue());
}

int GridMachineRewards::bonusScore(double raw) {
    // Has to come before the cast at the end: converting NaN or infinity to an int is undefined.
    if (!std::isfinite(raw)) {
        SmartLogger::log("GridMachineRewards::bonusScore - no score the game can pay: 0");
        return 0;
    }
    SmartLogger::log("got bonus score : %f", raw);
    if (raw <= 0.0) return 0;
    // A double beyond the int range cannot be cast either, so it is held at the maximum: 412.9
    // becomes 412, and 3000000000 becomes 2147483647.
    if (raw >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(raw);
}

void GridMachineRewards::removePopup(Node* popup, bool cleanup) {
    if (!popup) return;
    // Leaving the parent drops the parent's reference, which may be the last. This extra one keeps
    // the popup alive while its own close code is still running, and autorelease gives it back
    // later.
    popup->retain();
    popup->removeFromParentAndCleanup(cleanup);
    popup->autorelease();
}

// The caller owns the counter reference and must pass the same one to refreshFreeSpinCounter. A
// counter already kept only gets the new number; it is not added, moved or animated again.
void GridMachineRewards::showFreeSpinCounter(Node* machine, RefPtr<Node>& counter, int remaining, int zOrder) {
    if (auto* kept = dynamic_cast<RemaininFreeSpinLayer*>(counter.get())) {
        kept->setRemainSpinNum(remaining);
        return;
    }
    RemaininFreeSpinLayer* made = machine ? RemaininFreeSpinLayer::create() : nullptr;
    // When nothing can be built, the caller's reference is left as it was.
    if (!made) return;
    counter = made;
    const Size window = Director::getInstance()->getWinSize();
    made->setScale(0.7f);
    // Half the content width is taken off the centre: a window of 1136 and a counter of 300 give x
    // = 568 - 150 = 418.
    made->setPosition(Vec2(window.width * 0.5f - made->getContentSize().width * 0.5f, 0.f));
    machine->addChild(made, zOrder);
    made->setRemainSpinNum(remaining);
    made->runAction(ScaleTo::create(0.15f, 1.f));
}

void GridMachineRewards::refreshFreeSpinCounter(RefPtr<Node>& counter, int remaining) {
    auto* kept = dynamic_cast<RemaininFreeSpinLayer*>(counter.get());
    if (!kept) return;
    if (remaining > 0) {
        kept->setRemainSpinNum(remaining);
        return;
    }
    kept->removeFromParentAndCleanup(true);
    // Dropping the reference as well lets the next showFreeSpinCounter build a new counter instead
    // of updating one that is off the screen.
    counter = nullptr;
}

// The layer itself is not returned, so the tag is the machine's way to find it again, for instance
// to remove it.
bool GridMachineRewards::openBonusSelection(Node* machine, SEL_CallFuncO chosen, int tag, int zOrder) {
    BonusSelectLayer* layer = machine ? BonusSelectLayer::create() : nullptr;
    if (!layer) return false;
    layer->initWithoutThemedBonus();
    layer->registerResponder(machine, chosen);
    layer->setScale(0.7f);
    layer->setTag(tag);
    machine->addChild(layer, zOrder);
    layer->runAction(ScaleTo::create(0.15f, 1.f));
    return true;
}

int GridMachineRewards::chosenBonus(Ref* chosen) {
    const auto* number = dynamic_cast<Integer*>(chosen);
    // 0 is a real bonus number, so a missing choice needs a value of its own.
    return number ? number->getValue() : -1;
}

bool GridMachineRewards::openBonusGame(Node* machine, int number, SEL_CallFuncO ended, int tag, int zOrder) {
    Bonus* bonus = machine ? BonusFactory::GenerateBonus(number, machine) : nullptr;
    if (!bonus) return false;
    bonus->setTag(tag);
    // Registered before addChild, so the receiver of the score is in place when the bonus enters
    // the machine.
    bonus->registerResponder(machine, ended);
    bonus->setPosition(Vec2(0.f, 0.f));
    machine->addChild(bonus, zOrder);
    return true;
}

// The machine holds the popup as its child; the raw pointer returned adds no reference, so it
// should not be used after the popup is removed.
Node* GridMachineRewards::openBonusWinPopup(Node* machine, int number, double win, SEL_CallFunc closed, int tag,
                                            int zOrder) {
    BonusWinLayer* popup = machine ? BonusWinLayer::createWithBonusType(number) : nullptr;
    if (!popup) return nullptr;
    popup->registerResponder(machine, closed);
    popup->setScale(0.7f);
    popup->setLabel(win);
    popup->setTag(tag);
    machine->addChild(popup, zOrder);
    popup->runAction(ScaleTo::create(0.15f, 1.f));
    return popup;
}

std::string GridMachineRewards::bonusName(int number) {
    // The position in the table is the bonus number, so an entry cannot be removed or inserted
    // without renaming those after it. Number 15 has no name and keeps its place with a null:
    // bonusName(15) gives "15" and bonusName(16) gives "SNAIL_RACE".
    static const char* const kNames[] = {"BONUS_BUBBLES",
                                         "BONUS_WHEEL",
                                         "BONUS_BALL",
                                         "BONUS_VAULT",
                                         "BONUS_GEM",
                                         "BONUS_MONEY",
                                         "BONUS_CUTTHEROPE",
                                         "BONUS_COINFLOW",
                                         "BONUS_DIAMONDSCUTTER",
                                         "BONUS_MONEY_COUNT",
                                         "BONUS_TNT",
                                         "BONUS_SACK_HUNT",
                                         "CATCH_THE_DWARF",
                                         "VELLORA_BLOCKS",
                                         "BONUS_WISHING_WELL",
                                         nullptr,
                                         "SNAIL_RACE",
                                         "HAUNTED_HOUSE",
                                         "EGYPT_MATCH",
                                         "PIRATES_CANNON",
                                         "DRAGON_HUNT",
                                         "CLAW_CRANE",
                                         "BONUS_THEME_MATCH_BONUS",
                                         "BONUS_KRONOS_FIRE",
                                         "BONUS_ROYAL_JACKPOT_BONUS",
                                         "BONUS_BUBBLES_CANNON",
                                         "BONUS_HILO",
                                         "BONUS_DIVING_UNDERWATER",
                                         "BONUS_HOME_WORLD_PORTAL"};
    constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
    // The null test is needed for the gap, since a std::string must not be built from a null
    // pointer.
    if (number >= 0 && number < kCount && kNames[number]) return kNames[number];
    return std::to_string(number);
}

// May be 0, so pass it through levelPointsNeeded before dividing by it.
float GridMachineRewards::neededScore() {
    return AppServices::get().getNeededScoreForNextLevel();
}

float GridMachineRewards::currentExperience() {
    return AppServices::get().getCurrentExperience();
}

double GridMachineRewards::levelPointsNeeded(float needed) {
    return needed > 0.f ? static_cast<double>(needed) : 200.0;
}

bool GridMachineRewards::levelUpShowsTooltip(int level, int currency) {
    // The setting is read only for currency 0; any other currency gets the tooltip without it,
    // except at level 250.
    return level != 250 && (currency != 0 || AppSettings::getIsLevelupPopupAlwaysShownMinimized());
}

// For entries 1, 5, 5, 9 and level 5, the outer loop stops at index 1 and the inner one moves on
// to 2, the highest bet that level opens. The bound is tested before the next entry is read.
int GridMachineRewards::levelRaiseIndex(int level) {
    for (int i = 0; i < kCoinBetCount; ++i) {
        if (nLevelRaiseBetArray[i] != level) continue;
        while (i + 1 < kCoinBetCount && nLevelRaiseBetArray[i + 1] == level) ++i;
        return i;
    }
    return -1;
}

// Currency 0 relies on the level-raise entries never falling. With four entries 1, 3, 6, 10, level
// 4 is first below the entry at index 2 and gives 1, level 7 passes the loop and gives 2, and
// level 10 gives 3. A level below the first entry still gives 0.
int GridMachineRewards::maxBetIndexFor(int level, int currency, int previous) {
    switch (currency) {
        case 2:
            return 10;
        case 1:
            return 13;
        case 0: {
            if (level >= nLevelRaiseBetArray[kCoinBetCount - 1]) return kCoinBetCount - 1;
            for (int i = 1; i < kCoinBetCount - 1; ++i) {
                if (level < nLevelRaiseBetArray[i]) return i - 1;
            }
            return kCoinBetCount - 2;
        }
        default:
            return previous;
    }
}

void GridMachineRewards::payLevelUpBonus(double bonus, const std::function<void()>& saveLevel, const char* source) {
    Wallet::Credit credit;
    credit.coins = bonus;
    // The id ties the debt to its payment, so owe and pay must get the same one. A fresh id per
    // level-up keeps two equal bonuses apart.
    const std::string id = OwedPrizes::freshId("levelUpBonus");
    // Queued: the level's commit carries it.
    OwedPrizes::owe(id, credit, source);
    if (saveLevel) saveLevel();
    OwedPrizes::pay(id, source);
}

// A null reward leaves "reward_amount" out, while a reward of 0 is reported as "0".
void GridMachineRewards::reportLevelUp(const std::string& oddsId, int level, const double* reward) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Integer::create(level), "level");
    if (reward) {
        char text[64];
        std::snprintf(text, sizeof(text), "%.0f", *reward);
        parameters->setObject(String::create(text), "reward_amount");
    }
    AnalyticX::reportQXEvent("LEVEL_UP", oddsId, "parameters", parameters);
}

// The popup comes back without a parent, and the caller adds it.
LevelComplete* GridMachineRewards::createLevelUpPopup(double bonus, const std::string& unlockBet, int level,
                                                      Ref* target, SEL_CallFunc onClose) {
    LevelComplete* popup = LevelComplete::create();
    if (!popup) return nullptr;
    popup->setTag(kLevelUpPopupTag);
    popup->registerResponder(target, onClose);
    popup->setScale(0.7f);
    // The bonus is whole; "%.0f" writes it as "%d" would, whatever its size.
    char text[64];
    // "%.0f" alone rounds to the nearest number, so 1250.75 would show as 1251; cut first, it
    // shows as 1250.
    std::snprintf(text, sizeof(text), "%.0f", std::trunc(bonus));
    popup->setLevelUpBonus(text);
    popup->setUnlockBet(unlockBet);
    if (unlockBet.empty()) popup->unlockSpriteVisible(false);
    popup->setLevelString(level);
    popup->runAction(ScaleTo::create(0.15f, 1.f));
    popup->setShouldAllowToOpenTheme(false);
    return popup;
}

// Every value is stored as a Double, even a whole one such as a level, so a reader has to cast to
// Double and not to Integer.
Dictionary* GridMachineRewards::numbers(std::initializer_list<std::pair<const char*, double>> entries) {
    Dictionary* dictionary = Dictionary::create();
    for (const auto& entry : entries) dictionary->setObject(Double::create(entry.second), entry.first);
    return dictionary;
}
