// The World Cup machine: entering, the spin and its kicks, the goal and what follows it.

#include "events/WorldCupStage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "events/WorldCupService.h"
#include "events/WorldCupWinLayer.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/OddsType.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/FirstExperienceLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The list drives both the preload in init and the unload in the destructor, so a sound added here
// is covered at both ends.
const char* const kStageSounds[] = {"champion_win.mp3", "goal_win.mp3", "win_clap.mp3", "trophy_suck.mp3"};
const char* const kKickSound = "ball_kick.mp3";
constexpr const char* kEnemyShoePicture = "enemy_shoe";

// A missing symbol or missing info gives -1, so a caller can compare types without testing for
// null first.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

float clampScore(float value) {
    // Written as a negated comparison so that NaN also becomes 0; a plain value <= 0 test would
    // let it through.
    if (!(value > 0.f)) return 0.f;
    return std::min(value, WorldCupStage::kMaxScore);
}

}  // namespace

Scene* WorldCupStage::scene() {
    return sceneHoldingStage<WorldCupStage>("WorldCupStage");
}

WorldCupStage* WorldCupStage::create() {
    auto* stage = new (std::nothrow) WorldCupStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    // The destructor also runs for a stage whose init failed, so it has to cope with a service and
    // a popup that were never set.
    delete stage;
    return nullptr;
}

WorldCupStage::~WorldCupStage() {
    // The stage may still hold its reference to the popup here, when the popup went away without
    // calling back.
    if (winLayer) winLayer->release();
    winLayer = nullptr;
    if (worldCupService) worldCupService->release();
    worldCupService = nullptr;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* effect : kStageSounds) sound->unloadStageEffect(effect, m_sThemeTag);
    }
}

bool WorldCupStage::init() {
    if (!BaseStage::init()) return false;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* effect : kStageSounds) sound->preloadStageEffect(effect, m_sThemeTag);
    }
    // The court has to be loaded, and maxScore set, before the ball is placed below:
    // getPositionOfBallAtScore reads the court's height, the ball's own x and maxScore.
    loadCourt();
    getTotalBetsAndSpins();
    maxScore = kMaxScore;
    const int storedLevel = AppSettings::getWorldCupLevel();
    cupLevel = std::clamp(storedLevel, kFirstCupLevel, kLastCupLevel);
    // A corrected level is written back, so the next start reads a valid one.
    if (cupLevel != storedLevel) {
        SmartLogger::log("WorldCupStage::init - stored level %d is no cup level, playing %d", storedLevel, cupLevel);
        AppSettings::setWorldCupLevel(cupLevel);
    }
    const float storedScore = AppSettings::getWorldCupScore();
    score = clampScore(storedScore);
    // A stored NaN is caught here too: clampScore makes it 0, and 0 differs from NaN, so the
    // repair is logged and saved.
    if (score != storedScore) {
        SmartLogger::log("WorldCupStage::init - stored score %f out of 0 to 100, playing %f", storedScore, score);
        AppSettings::setWorldCupScore(score);
    }
    displayedScore = score;
    if (ballSprite) ballSprite->setPosition(getPositionOfBallAtScore(score));
    // The stored values are tested, not the clamped ones, so a level or score that was just
    // repaired does not bring up the intro. A player with free spins waiting here does not get it
    // either.
    if (storedScore == kStartScore && storedLevel == kFirstCupLevel &&
        !AppSettings::hasFreeSpinsForThemeTag(m_sThemeTag)) {
        displayIntro();
    }
    worldCupService = WorldCupService::create();
    if (worldCupService) {
        // This reference is given back in the destructor. The tables already hold the compiled-in
        // values, so the stage can be played before the poll is answered.
        worldCupService->retain();
        worldCupService->pollServer();
    } else {
        SmartLogger::log("WorldCupStage::init - no World Cup service, the compiled-in tables apply");
    }
    return true;
}

void WorldCupStage::stageCleanup() {
    BaseStage::stageCleanup();
}

void WorldCupStage::continueStopSpin() {
    BaseStage::continueStopSpin();
}

void WorldCupStage::initSymbolRatesService() {
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(ODDS_TYPE_WORLD_CUP);
    if (!service) {
        SmartLogger::log("WorldCupStage::initSymbolRatesService - no odds service for %s", m_sThemeTag.c_str());
        return;
    }
    // The previous service is let go only once a new one exists, so a failed creation leaves the
    // old odds in place.
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
    m_pSymbolRatesService->setShouldOverrideServerOdds(true);
}

// ---- totals -------------------------------------------------------------------------------------------

std::string WorldCupStage::totalBetsKey() {
    return std::string(kTotalBetsKeyPrefix) + kThemeTag;
}

std::string WorldCupStage::spinsKey() {
    return std::string(kSpinsKeyPrefix) + kThemeTag;
}

void WorldCupStage::getTotalBetsAndSpins() {
    KeyValueStore* store = KeyValueStore::getInstance();
    // Both keys must exist, because the average bet needs the pair. If one is missing, the save at
    // the end writes both from the members.
    if (store->keyExists(totalBetsKey()) && store->keyExists(spinsKey())) {
        const double bets = store->getDoubleForKey(totalBetsKey(), 0.0);
        const double spins = store->getDoubleForKey(spinsKey(), 0.0);
        // A corrupt pair (negative, not a number, bets without spins) starts the goal's count again.
        if (std::isfinite(bets) && std::isfinite(spins) && bets >= 0.0 && spins >= 0.0 &&
            (spins > 0.0 || bets == 0.0)) {
            totalBets = bets;
            numberOfSpins = spins;
            return;
        }
        SmartLogger::log("WorldCupStage::getTotalBetsAndSpins - unusable totals %f / %f, counting from 0", bets, spins);
        totalBets = 0.0;
        numberOfSpins = 0.0;
    }
    saveTotalBetsAndSpins();
}

void WorldCupStage::saveTotalBetsAndSpins() {
    KeyValueStore* store = KeyValueStore::getInstance();
    // The two totals go in together: goalPrize divides one by the other, so bets from one spin
    // beside a count from another would give a wrong average. After a failed write the members
    // keep their values, and the next save tries again with them.
    if (!store->setValuesAtomically(
            {{totalBetsKey(), KeyValueStore::Value(totalBets)}, {spinsKey(), KeyValueStore::Value(numberOfSpins)}})) {
        SmartLogger::log("WorldCupStage::saveTotalBetsAndSpins - the totals could not be written");
        return;
    }
    store->flush();
}

void WorldCupStage::resetTotalBetsAndSpins() {
    totalBets = 0.0;
    numberOfSpins = 0.0;
    saveTotalBetsAndSpins();
}

// ---- score and ball -----------------------------------------------------------------------------------

Vec2 WorldCupStage::getPositionOfBallAtScore(float value) const {
    const float height = courtSprite ? courtSprite->getContentSize().height : 0.f;
    const float x = ballSprite ? ballSprite->getPositionX() : 0.f;
    // The share is held within 0 to 1, so the ball cannot leave its track, and a maxScore of 0
    // gives the lower end instead of a division by zero.
    const float share = maxScore > 0.f ? std::clamp(value / maxScore, 0.f, 1.f) : 0.f;
    // The track runs from 13% to 87% of the court's height. On a court 1000 high, score 0 is at y
    // 130, half of maxScore at 500 and a full score at 870.
    return Vec2(x, 0.13f * height + share * 0.74f * height);
}

// The result is at least 1 on every path, which both strength formulas rely on because they divide
// by it. Without a service the level is mapped to an entry the same way the service does it: 1 to
// 10 become 0 to 9, the rest 10.
int WorldCupStage::spinsForLevel(int level) const {
    const int spins = worldCupService ? worldCupService->getNumberOfSpinsForLevel(level)
                                      : WorldCupService::defaultSpins(level >= 1 && level <= 10 ? level - 1 : 10);
    if (spins > 0) return spins;
    // The service keeps such a value out already; this guards the division whatever the table holds.
    SmartLogger::log("WorldCupStage - difficulty %d of level %d, the compiled-in value stands in", spins, level);
    return std::max(1, WorldCupService::defaultSpins(level >= 1 && level <= 10 ? level - 1 : 10));
}

// More spins make a stronger enemy, with 5 as the limit that is not reached: 200 spins give 5 -
// 0.5 = 4.5, and 1056 spins give about 4.905.
float WorldCupStage::getEnemyKickStrengthForLevel(int level) const {
    return 5.f - 100.f / static_cast<float>(spinsForLevel(level));
}

float WorldCupStage::getKickStrengthForSymbol() const {
    // With 200 spins the share is 0.5, which scales to about 2.64 and is cut to 2, so a shoe is
    // worth 0.1 + 2.644 = 2.744. With 1056 spins the scaled share is about 0.5 and a shoe is worth
    // about 2.669. The value therefore stays between 2.644 and 2.745, and the level matters far
    // less here than the number of shoes.
    const float share = 100.f / static_cast<float>(spinsForLevel(cupLevel));
    return std::min(share / 1.8907564f * 10.f, 2.f) * 0.05f + 2.6444445f;
}

// score is the decided result and is saved at once, while displayedScore trails it and moves as
// each kick lands on screen. The goal is judged by score alone.
void WorldCupStage::addToScore(float delta) {
    score = clampScore(score + delta);
    AppSettings::setWorldCupScore(score);
}

void WorldCupStage::addToDisplayedScore(float delta) {
    displayedScore = clampScore(displayedScore + delta);
}

// Runs before every roll, so frames that were dropped from the shared cache in between are there
// again. A picture that does not load is skipped, and the roll is built from the others.
void WorldCupStage::registerBallFrames() {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 1; i <= kBallFrames; ++i) {
        const std::string name = "ball_" + std::to_string(i);
        Sprite* picture = Sprite::create(Tools::imageNameByStage(name));
        SpriteFrame* frame = picture ? picture->displayFrame() : nullptr;
        if (frame) cache->addSpriteFrame(frame, name);
    }
}

void WorldCupStage::changeDisplayedScore(float delta) {
    // Without a ball the number still has to move, so that it keeps step with the kicks.
    if (!ballSprite) {
        addToDisplayedScore(delta);
        return;
    }
    registerBallFrames();
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 1; i <= kBallFrames; ++i) {
        if (SpriteFrame* frame = cache->spriteFrameByName("ball_" + std::to_string(i))) frames->addObject(frame);
    }
    // Kicks can land together, so the roll and move of the previous one are stopped first. Nothing
    // is lost by that: the new move starts where the ball is and aims at the position for the sum
    // of all kicks so far.
    ballSprite->stopAllActions();
    if (Animation* roll = Tools::buildAnimationWithSpriteFrames(frames, 1.f)) {
        // The ball stays on the last frame of the roll instead of jumping back to the one it
        // started from.
        roll->setRestoreOriginalFrame(false);
        // A negative delta, the enemy's kick, plays the same frames backwards.
        Animation* played = delta < 0.f ? roll->reversed() : roll;
        if (played) ballSprite->runAction(EaseOut::create(Animate::create(played), 2.f));
    }
    // Must come before the move below, whose target is worked out from displayedScore.
    addToDisplayedScore(delta);
    ballSprite->runAction(EaseOut::create(MoveTo::create(1.f, getPositionOfBallAtScore(displayedScore)), 2.f));
}

void WorldCupStage::resetBallPosition() {
    maxScore = kMaxScore;
    score = kStartScore;
    displayedScore = kStartScore;
    AppSettings::setWorldCupScore(score);
    if (ballSprite) {
        // A move still running would carry the ball away from the start position again.
        ballSprite->stopAllActions();
        ballSprite->setPosition(getPositionOfBallAtScore(kStartScore));
    }
    // Clears what the prize is worked out from, so goalPrize has to be called before any reset.
    resetTotalBetsAndSpins();
}

Vec2 WorldCupStage::ballWorldPosition() const {
    // Without a placed ball the result is the world origin. Callers convert the result to the
    // stage's own space, because shoes are children of the stage and not of the ball's parent.
    if (!ballSprite || !ballSprite->getParent()) return Vec2::ZERO;
    return ballSprite->getParent()->convertToWorldSpace(ballSprite->getPosition());
}

// ---- cups ---------------------------------------------------------------------------------------------

std::string WorldCupStage::getCupForLevel(int level) {
    const std::vector<std::string> cups = Collections::getCollectionItemsList(kCollectionTag);
    // Levels count from 1 and the list from 0. A level outside the list gives an empty string,
    // which callers take as "no cup".
    if (level < 1 || level > static_cast<int>(cups.size())) return std::string();
    return cups[static_cast<size_t>(level - 1)];
}

bool WorldCupStage::isCupExistsForLevel(int level) {
    return !getCupForLevel(level).empty();
}

void WorldCupStage::updateCupLevel() {
    cupLevel = comingCupLevel();
}

// Looks upward from the current level for the first cup not yet collected: at level 3 with cups 3
// and 4 collected and 5 open, it returns 5. If every cup from here on is collected, it returns
// cupLevel unchanged. It changes no state, so shootBallsAtCourt can use it to learn the goal's cup
// before updateCupLevel commits to it.
int WorldCupStage::comingCupLevel() const {
    Collection* collection = Collections::getCollectionByTag(kCollectionTag);
    int coming = cupLevel;
    for (int level = cupLevel; level <= kLastCupLevel; ++level) {
        if (!isCupExistsForLevel(level)) {
            // A level without a cup is only remembered, and a later open cup still wins. If none
            // follows, this level is returned, getCupForLevel is empty for it and the goal is paid
            // without a cup.
            coming = level;
            continue;
        }
        if (collection && collection->wasItemCollected(getCupForLevel(level))) continue;
        return level;
    }
    return coming;
}

bool WorldCupStage::didPlayInWorldCup() {
    return !(AppSettings::getWorldCupScore() == kStartScore && AppSettings::getWorldCupLevel() == kFirstCupLevel);
}

// ---- the spin -----------------------------------------------------------------------------------------

void WorldCupStage::processSpin() {
    BaseStage::processSpin();
    // A refused spin (no funds, a currency prompt) leaves the duel alone.
    if (!m_bSpinFlag) return;
    // The bet is counted only for a spin that really started, and before the goal can be judged,
    // so the average behind the prize includes the spin that scores.
    totalBets += m_dTotalBet;
    numberOfSpins += 1.0;
    saveTotalBetsAndSpins();
    // Brings the display back in line with the decided score, in case kicks of the last spin were
    // cut off before they landed. It has to precede the enemy's kick, which takes the same
    // strength off both values in turn.
    displayedScore = score;
    ballsShotThisSpin = false;
    kicksFiredThisSpin = 0;
    removeToolTip();
    if (g_nSpinCount % 10 == 0 && worldCupService) worldCupService->pollServer();
    enemyKickBall();
}

void WorldCupStage::preloadSpinStartPictures() {
    BaseStage::preloadSpinStartPictures();
    // enemyKickBall creates this sprite as the spin starts, so its picture is requested ahead of
    // that.
    TextureCache::getInstance()->preloadImages({Tools::imageNameByStage(kEnemyShoePicture)});
}

void WorldCupStage::enemyKickBall() {
    const float strength = getEnemyKickStrengthForLevel(cupLevel);
    // The loss is taken and saved before the shoe is even shown, so leaving the machine during the
    // animation does not undo it. The ball itself moves half a second later, through
    // onEnemyBallKick.
    score = clampScore(score - strength);
    AppSettings::setWorldCupScore(score);
    Sprite* shoe = Sprite::create(Tools::imageNameByStage(kEnemyShoePicture));
    if (!shoe || !ballSprite) {
        // With nothing to animate, the displayed score must still drop by the kick.
        onEnemyBallKick();
        return;
    }
    const Vec2 ball = convertToNodeSpace(ballWorldPosition());
    // The shoe starts one ball height above the ball and comes down on it.
    shoe->setPosition(ball + Vec2(0.f, ballSprite->getContentSize().height));
    addChild(shoe, kCourtZOrder);
    shoe->runAction(Sequence::create(EaseIn::create(MoveTo::create(0.5f, ball), 2.f),
                                     TZFuncHelper::create([this, shoe] {
                                         playBallKickSound();
                                         removeSprite(this, shoe);
                                         onEnemyBallKick();
                                     }),
                                     nullptr));
}

void WorldCupStage::onEnemyBallKick() {
    changeDisplayedScore(-getEnemyKickStrengthForLevel(cupLevel));
}

void WorldCupStage::processStopSpin() {
    SmartLogger::log("Stop Spin Process");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    // While the count is above 0 the stop goes no further than the notification: nothing is
    // matched and no shoe is fired.
    if (m_nDelayStopSpinCount > 0) return;
    m_sCurrentlyReportedWinSource = "BASESTAGE_WIN_SOURCE";
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    // Matching has to come first, because shootBallsAtCourt can go straight on to
    // finishSpinDisplay, which shows the matches.
    processMatchingSymbols();
    shootBallsAtCourt();
}

void WorldCupStage::shootBallsAtCourt() {
    int count = 0;
    // A second call in the same spin leaves count at 0, so no shoe flies twice and the score gains
    // nothing, but the goal check below still runs.
    if (!ballsShotThisSpin) {
        const Vec2 ball = convertToNodeSpace(ballWorldPosition());
        const float rate = sparkRate();
        for (int row = 0; row < 3; ++row) {
            for (int reel = 0; reel < kReelCount; ++reel) {
                SymbolSprite* symbol = getSymbolAtRow(row, reel);
                if (typeOf(symbol) != kShoeSymbolType) continue;
                // All shoes fly for the same second and land together, so the first one alone
                // plays the kick sound.
                const bool first = count == 0;
                ++count;
                Sprite* picture = symbol->getM_sprite();
                Sprite* copy =
                    picture && picture->getTexture() ? Sprite::createWithTexture(picture->getTexture()) : nullptr;
                if (!copy) {
                    // No picture to fly: the kick lands at once.
                    if (first) playBallKickSound();
                    onBallKick();
                    continue;
                }
                const Vec2 from =
                    picture->getParent()
                        ? convertToNodeSpace(picture->getParent()->convertToWorldSpace(picture->getPosition()))
                        : picture->getPosition();
                copy->setPosition(from);
                addChild(copy, kCourtZOrder);
                if (ParticleSystemQuad* spark = Tools::emitterByStage("shoe_spark")) {
                    spark->setPosition(Vec2(0.5f * copy->getContentSize().width, 0.5f * copy->getContentSize().height));
                    spark->setDuration(ParticleSystem::DURATION_INFINITY);
                    const float life = spark->getLife();
                    // Emitting the whole particle pool once per lifetime keeps it full: at rate 1,
                    // 100 particles living 2 seconds need 50 a second. A life of 0 switches
                    // emission off instead of dividing by it.
                    spark->setEmissionRate(life > 0.f ? rate * static_cast<float>(spark->getTotalParticles()) / life
                                                      : 0.f);
                    copy->addChild(spark);
                }
                // The copy flies to the ball and shrinks to a fifth of its size in the same
                // second. On landing it is removed and its single kick is added to the displayed
                // score.
                copy->runAction(Spawn::create(Sequence::create(EaseInOut::create(MoveTo::create(1.f, ball), 2.f),
                                                               TZFuncHelper::create([this, copy, first] {
                                                                   if (first) playBallKickSound();
                                                                   removeSprite(this, copy);
                                                                   onBallKick();
                                                               }),
                                                               nullptr),
                                              ScaleTo::create(1.f, 0.2f), nullptr));
            }
        }
    }
    ballsShotThisSpin = true;
    kicksFiredThisSpin = count;
    // All kicks count at once, ahead of their animations. At 200 spins, three shoes add about 8.23
    // against the 4.5 the enemy took, a gain of about 3.73, while a single shoe adds 2.74 and
    // leaves the spin at a loss.
    addToScore(getKickStrengthForSymbol() * static_cast<float>(count));
    // addToScore cuts the score at kMaxScore, the same value maxScore is set to, so a goal is
    // reached by equality and anything beyond it is dropped.
    if (score >= maxScore) {
        // The goal's popup comes once the delay is over: its pictures are decoded on the workers meanwhile, and
        // the first cup's hand pointing at the trophy button, which comes as that popup closes.
        const int level = comingCupLevel();
        const std::string cup = getCupForLevel(level);
        if (!cup.empty()) {
            std::vector<std::string> pictures = WorldCupWinLayer::pictures(level == kChampionshipLevel, cup);
            if (level == kFirstCupLevel) pictures.push_back(FirstExperienceLayer::handPicture());
            TextureCache::getInstance()->preloadImages(pictures);
        }
        scheduleOnce(schedule_selector(WorldCupStage::onGoalDelayEnded), kGoalDelay);
    } else {
        // Without a goal the spin ends right away, while the shoes may still be in the air.
        onBallKickAnimationEnd();
    }
}

void WorldCupStage::onBallKick() {
    changeDisplayedScore(getKickStrengthForSymbol());
}

void WorldCupStage::playBallKickSound() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(kKickSound, m_sThemeTag);
}

void WorldCupStage::removeSprite(Node*, Node* sprite) {
    if (sprite) sprite->removeFromParentAndCleanup(true);
}

void WorldCupStage::onGoalDelayEnded(float) {
    onBallKickAnimationEnd();
}

double WorldCupStage::goalPrize() const {
    // Bets of 50000 over 100 spins average 500; with a win of 1000 the prize is 500 / 200 * 1000 =
    // 2500. No counted spins means an average of 0 and so no prize.
    const double average = numberOfSpins > 0.0 ? totalBets / numberOfSpins : 0.0;
    const double win = worldCupService
                           ? static_cast<double>(worldCupService->getWinForCupLevel(cupLevel))
                           : WorldCupService::defaultWin(cupLevel >= 1 && cupLevel <= 10 ? cupLevel - 1 : 10);
    const double prize = average / 200.0 * win;
    // The service keeps negative wins out; a prize that still is no payable amount pays nothing.
    if (!std::isfinite(prize) || prize < 0.0) {
        SmartLogger::log("WorldCupStage - unusable prize %f, nothing paid", prize);
        return 0.0;
    }
    return prize;
}

void WorldCupStage::resetAfterGoal() {
    resetBallPosition();
}

void WorldCupStage::onBallKickAnimationEnd() {
    if (score < maxScore) {
        finishSpinDisplay();
        return;
    }
    // Has to come first: both the cup and the prize below are looked up by the new cupLevel.
    updateCupLevel();
    const std::string cup = getCupForLevel(cupLevel);
    const double prize = goalPrize();
    if (cup.empty()) {
        payGoalWithoutCup(prize);
        return;
    }
    AnalyticX::reportQXEvent("World Cup Collection", "parameters={\"cup\":" + cup + "}");
    // The goal earns the prize: owed in the commit of the cup and the ball's reset, paid by the popup's collect.
    const std::string owedPrizeId = OwedPrizes::freshId(WorldCupWinLayer::kPrizeId);
    OwedPrizes::owe(owedPrizeId, WorldCupWinLayer::creditFor(prize), "WorldCupStage::onBallKickAnimationEnd");
    if (Collection* collection = Collections::getCollectionByTag(kCollectionTag)) {
        // The cup can already be in the collection, when comingCupLevel found nothing open and
        // stayed at the current level.
        if (!collection->wasItemCollected(cup)) collection->addItemToCollection(cup);
    }
    // Set before the popup is created, because WorldCupWinRemove, which is called directly further
    // down if there is none, does nothing for the goal without it.
    goalPending = true;
    winLayer = WorldCupWinLayer::create();
    // Held until the popup calls back, so a popup taken off some other way is never reached freed.
    if (winLayer) winLayer->retain();
    // The prize is already held in a local, so the totals can be cleared now. From here on the
    // saved score is the start score, and closing the game with the popup open does not bring the
    // same goal again.
    resetAfterGoal();
    KeyValueStore::getInstance()->flush();
    if (!winLayer) {
        SmartLogger::log("WorldCupStage - no cup popup, the prize of %f is paid at once", prize);
        // With no popup there is no collect to settle the debt, so it is paid here under the same
        // id.
        OwedPrizes::pay(owedPrizeId, "WorldCupStage::onBallKickAnimationEnd");
        WorldCupWinRemove();
        return;
    }
    winLayer->setOwedPrizeId(owedPrizeId);
    addChild(winLayer, kWinLayerZOrder);
    winLayer->Display(prize, cup, cupLevel == kChampionshipLevel, this,
                      callfunc_selector(WorldCupStage::WorldCupWinRemove));
    const Vec2 trophy = trophyButton ? trophyButton->getPosition() : Vec2::ZERO;
    winLayer->setTrophyMoveToPosition(Vec2(trophy.x - Tools::getLeftMargin(), trophy.y));
    Vec2 balance = Vec2::ZERO;
    if (m_pBalanceLabel && m_pBalanceLabel->getParent()) {
        // The label's position is handed over in world coordinates; without a placed label it
        // stays at the origin.
        balance = m_pBalanceLabel->getParent()->convertToWorldSpace(m_pBalanceLabel->getPosition());
    }
    winLayer->setBalancePosition(balance);
}

void WorldCupStage::payPrize(double prize, const char* source) {
    // The prize is paid in the currency of the bet. Black diamonds are whole pieces, so the
    // fractional amount goes through Wallet::prizeCount first.
    if (m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS) {
        addToBlackDiamondsAndSave(Wallet::prizeCount(prize, source), source);
    } else {
        addToBalanceAndSave(prize, source);
    }
}

void WorldCupStage::payGoalWithoutCup(double prize) {
    Tools::logEvent("World Cup Win");
    if (courtSprite) {
        const Size court = courtSprite->getContentSize();
        const Vec2 from = courtSprite->getPosition() + Vec2(0.5f * court.width, 0.5f * court.height);
        Tools::shootCoins(from, getGlobalBalancePosition(), kNoCupCoins, this);
    }
    SmartLogger::log("WorldCup Stage Goal reached, user won %f coins", prize);
    // Paid directly, without an owed entry, since no popup has to be collected first. For the same
    // reason goalPending stays unset and the spin is finished at the end of this method.
    payPrize(prize, "WorldCupStage::payGoalWithoutCup");
    addToCurrentWin(prize);
    resetAfterGoal();
    finishSpinDisplay();
}

void WorldCupStage::WorldCupWinRemove() {
    if (winLayer) winLayer->release();
    winLayer = nullptr;
    // A call with no goal under way lets go of the popup and stops here, so it cannot raise the
    // level.
    if (!goalPending) return;
    // What follows depends on the cup just won, so the level is kept before it is raised below.
    const int level = cupLevel;
    bool galleryShown = false;
    if (level == kChampionshipLevel) {
        openGalleryDuringyCycle();
        galleryShown = true;
    } else if (level == kFirstCupLevel) {
        FirstExperienceLayer* layer = FirstExperienceLayer::create();
        if (layer && trophyButton) {
            layer->loadProceedButton(trophyButton);
            if (Sprite* hand = layer->loadHand()) {
                const Size handSize = hand->getContentSize();
                const Vec2 button = trophyButton->getPosition();
                hand->setPosition(Vec2(button.x + trophyButton->getContentSize().width + 0.4f * handSize.width,
                                       button.y + handSize.height / 5.f));
                hand->setRotation(280.f);
                // The hand moves a fifth of its width to the left in 0.5 seconds and back in 0.8.
                // The two moves cancel out, so it does not drift however often they repeat.
                hand->runAction(RepeatForever::create(Sequence::create(
                    EaseIn::create(MoveBy::create(0.5f, Vec2(-handSize.width / 5.f, 0.f)), 2.f),
                    EaseOut::create(MoveBy::create(0.8f, Vec2(handSize.width / 5.f, 0.f)), 2.f), nullptr)));
            }
            layer->performOnCompletionTarget(this, callfunc_selector(WorldCupStage::onTapToOpenCollectionRemove));
            addChild(layer, kPopupZOrder);
            tutorial = layer;
            galleryShown = true;
        } else {
            SmartLogger::log("WorldCupStage - no tutorial for the first cup, the spin goes on");
        }
    }
    // A win at level 3 leads to 4 and one at 9 to 10; from 10 on, the level goes to kLastCupLevel
    // and stays there.
    cupLevel = cupLevel <= 9 ? cupLevel + 1 : kLastCupLevel;
    AppSettings::setWorldCupLevel(cupLevel);
    resetAfterGoal();
    // The gallery's back button ends the spin when it is up; otherwise the spin ends here.
    if (!galleryShown) onWorldCupExperienceEnd();
}

void WorldCupStage::onTapToOpenCollectionRemove() {
    // The layer has done its part, so the pointer is dropped before the gallery opens; the goal
    // stays pending until the gallery is left.
    tutorial = nullptr;
    openGalleryDuringyCycle();
}

void WorldCupStage::onWorldCupExperienceEnd() {
    gallery = nullptr;
    tutorial = nullptr;
    // The flag lets one goal end its spin once. It is cleared before finishSpinDisplay, so a
    // repeated call finds nothing left to finish.
    if (!goalPending) return;
    goalPending = false;
    finishSpinDisplay();
}

void WorldCupStage::finishSpinDisplay() {
    BaseStage::dispMatchingInfo();
    continueStopSpin();
    // The base's result display leaves the controls to its stop, which this machine replaces.
    if (m_bGenieDisplayed || m_bLeprechaunDisplayed || m_bHotMachineDisplayed || m_bBehindReelsDisplayed) return;
    setSpinFlag(false);
    // A missing options layer counts as no auto spins left.
    const bool autoSpinsLeft = m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft();
    // The buttons get true only when neither free spins nor auto spins are about to start the next
    // spin themselves.
    setBtnStates(!(m_bFreeSpinMode || autoSpinsLeft));
}
