/*
 * Turns the scatters among the host's result symbols into extra free spins. The host asks
 * shouldFireNow and then calls fireExperience, which draws a bonus per scatter, passes each one to
 * the stage and schedules the total label and the end as actions on this node. m_bFiring ties the
 * start to the end: it goes up with the firing, and the callback goes out only while it is up.
 * Registration has to come first, because the target and its callback are stored there.
 */
#include "side_experiences/ScatterReTriggerSideExperience.h"

#include <algorithm>

#include "actions/Actions.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/reels/BarStage.h"
#include "machines/reels/BarStageWinLayer.h"
#include "sprites/Sprite.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "ScatterReTriggerSideExperience";

int typeOf(SymbolSprite* symbol) {
    // A symbol without info gives -1, which the type list never holds, so it is passed over in the
    // search.
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

}  // namespace

// The open machine decides, not the tag asked about: the hosts ask with the current theme anyway.
bool ScatterReTriggerSideExperience::doesSideExperienceAppearsOnTheme(const std::string&) {
    return g_sCurrentTheme == "mad_scatter";
}

std::vector<int> ScatterReTriggerSideExperience::getTriggeringSymbolsTypeForStage(const std::string& theme) {
    if (theme == "mad_scatter") return {kScatterType};
    return {};
}

int ScatterReTriggerSideExperience::returnNumberOfFreeSpinsBonus() {
    int total = 0;
    for (int weight : kBonusWeights) total += weight;
    // The weights add up to 17, so r runs from 0 to 16: 0 to 9 gives 1, 10 to 14 gives 2, 15 and
    // 16 give 3. With r = 12 the first test fails, r becomes 2, and 2 < 5 returns 2.
    int r = static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(total)));
    for (int i = 0; i < 3; ++i) {
        if (r < kBonusWeights[i]) return i + 1;
        r -= kBonusWeights[i];
    }
    return 1;
}

void ScatterReTriggerSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    m_bFiring = false;
    if (BaseStageWithSideExperienceEntryPoints* stage = host()) {
        // Registering again while already on a parent must not add the node a second time.
        if (!getParent()) stage->addChild(this, kZOrder);
    } else {
        stayOnHost();
    }
}

void ScatterReTriggerSideExperience::unregisterSideExperience() {
    stopAllActions();
    m_bFiring = false;
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // The stage may hold the last reference: this goes last.
    if (getParent()) removeFromParentAndCleanup(true);
}

void ScatterReTriggerSideExperience::endCurrentExperience() {
    if (!m_bFiring) return;
    // Lowered before the callback, so a call that comes back here from inside notifyTarget stops
    // at the check above.
    m_bFiring = false;
    notifyTarget();
}

void ScatterReTriggerSideExperience::endAfter(float delay) {
    // An end already waiting is replaced, so only the newest delay leads to the callback.
    stopActionByTag(kEndActionTag);
    Action* end = Sequence::create(DelayTime::create(std::max(0.f, delay)),
                                   TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    end->setTag(kEndActionTag);
    runAction(end);
}

std::vector<SymbolSprite*> ScatterReTriggerSideExperience::getAffectedSymbols() {
    std::vector<SymbolSprite*> affected;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return affected;
    const std::vector<int> types = getTriggeringSymbolsTypeForStage(g_sCurrentTheme);
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        if (symbol && std::find(types.begin(), types.end(), typeOf(symbol)) != types.end()) affected.push_back(symbol);
    }
    return affected;
}

bool ScatterReTriggerSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (point != ENTRY_POINT_PRE_SPIN_STOPPED) return false;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    // The free-spin test comes before the search, so ordinary spins do not build the symbol list.
    return stage && stage->isDuringFreeSpins() && !getAffectedSymbols().empty();
}

void ScatterReTriggerSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    m_bFiring = true;
    m_nLastBonus = 0;
    const std::vector<SymbolSprite*> scatters = getAffectedSymbols();
    if (scatters.empty()) {
        // The end is scheduled even with nothing to grant; without it m_bFiring would stay up and
        // the host would not be called.
        endAfter(0.f);
        return;
    }
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (stage) stage->addFreeSpinSource(this);
    int total = 0;
    for (SymbolSprite* scatter : scatters) {
        const int bonus = returnNumberOfFreeSpinsBonus();
        if (stage) stage->simulateFreeSpinsWin(bonus);
        addBonusFreeSpinsEffectToSymbol(scatter, bonus);
        // Draws of 1, 1 and 3 on three scatters go to the stage one by one and are shown together
        // as "+5".
        total += bonus;
    }
    m_nLastBonus = total;
    SmartLogger::log("ScatterReTriggerSideExperience::fireExperience - user won a bonus of %d free spins", total);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("won_extra_scatter.mp3", g_sCurrentTheme);
    runAction(Sequence::create(DelayTime::create(kLabelDelay),
                               TZFuncHelper::create([this, total] { displayTotalFreeSpinsBonus(total); }), nullptr));
    // Only the callback waits for kEnd: the badges move for 1.5 s, and the label starts at 1.0 s
    // and lasts 3 s, so both are still running when the host goes on.
    endAfter(kEnd);
}

void ScatterReTriggerSideExperience::addBonusFreeSpinsEffectToSymbol(SymbolSprite* symbol, int count) {
    if (count < 1 || count > 3) return;
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!picture) return;
    const std::string name = "plus" + std::to_string(count);
    Sprite* badge =
        BarStage::themePicture(Tools::imageNameByStageWithStage(name, g_sCurrentTheme), Size(90.f, 60.f), kOwner);
    if (!badge) return;
    const Size size = picture->getContentSize();
    // Measured inside the symbol's picture, the badge's parent, so the badge moves along with the
    // symbol.
    badge->setPosition(Vec2(0.5f * size.width, 0.35f * size.height));
    picture->addChild(badge);
    badge->setScale(0.f);
    badge->runAction(Sequence::create(ScaleTo::create(0.45f, 1.2f), ScaleTo::create(0.25f, 1.1f),
                                      ScaleTo::create(0.8f, 1.15f), nullptr));
}

void ScatterReTriggerSideExperience::displayTotalFreeSpinsBonus(int total) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    Node* display = stage ? stage->returnRemainFreeSpinLayer() : nullptr;
    if (!display) return;
    LabelBMFont* label =
        BarStageWinLayer::createPrizeLabel("+" + std::to_string(total), Tools::fontNameForName("LobbyFontBig"), kOwner);
    if (!label) return;
    const Size size = display->getContentSize();
    label->setPosition(Vec2(display->getPositionX() + 0.3f * size.width, display->getPositionY() + 0.1f * size.height));
    addChild(label, 4);
    // The two actions run side by side: the fade is over at 2.5 s, the rise at 3.0 s, and the
    // removal follows once the label can no longer be seen.
    label->runAction(Spawn::create(MoveBy::create(3.0f, Vec2(0.f, 0.15f * size.height)), FadeOut::create(2.5f)));
    label->runAction(Sequence::create(DelayTime::create(3.0f), RemoveSelf::create(), nullptr));
}
