/*
 * Runs the Easter map, where each completed stage earns a bunny that then stands on the chapter's
 * picture. On entry init() first puts the bunnies already owed into the collection, and the base
 * map then builds the picture and calls one of the overrides for a new stage, a completed chapter
 * or a plain visit. Those start timed chains of actions: a bunny's flight, the first visit's
 * introduction, or the reward popups. During a chain touches are off and b_IsEasterSequenceRunning
 * is set, and each chain must undo both on every way out. The collection's count drives the
 * display: with n bunnies held, the first n places are filled and stage n is the current one.
 */
#include "adventure/AdventureMapEasterLayer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapEasterStage.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/Director.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/BalanceTool.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {
// Set at the end of a successful init and not retained. It is cleared when the layer is destroyed
// or home is pressed, so callers of instance() have to expect null.
AdventureMapEasterLayer* s_easterInstance = nullptr;

// The intro screen's box and its buttons (each with its static and pressed picture).
constexpr const char* kIntroBox = "easter_intro_screen_box";
constexpr const char* kIntroOk = "easter_intro_screen_ok";
constexpr const char* kIntroClose = "easter_intro_screen_x";
// The exit sign's two looks, swapped by its blink.
constexpr const char* kExitSignGreen = "easter_sign_green";
constexpr const char* kExitSignPurple = "easter_sign_purple";

// The index of a row is the index of the stage that earns the bunny. The point is in the space of
// chapter 0's picture, not of the screen.
struct Bunny {
    const char* title;
    float x, y;
};
constexpr Bunny kBunnies[AdventureMapEasterLayer::kBunnyCount] = {
    {"Jolly Bunny", 518.f, 370.f},    {"Dragon Bunny", 877.f, 708.f}, {"Sweet Bunny", 748.f, 393.f},
    {"Football Bunny", 934.f, 538.f}, {"Alien Bunny", 494.f, 730.f},  {"Fishing Bunny", 389.f, 717.f},
    {"Hoppy Bunny", 186.f, 637.f},
};
// Bunny 1, the dragon, flickers between two frames instead of going in and out.
constexpr int kDragonBunny = 1;
// Shared by the popups, the black covers and the bunny counter. Among equal values the later child
// is drawn on top, which is why the notice has to lift the counter.
constexpr int kPopupZOrder = 5;
constexpr GLubyte kDimmedOpacity = 155;
constexpr float kDimSeconds = 0.5f;
constexpr float kRestartFadeSeconds = 0.3f;
constexpr float kTuneDelay = 0.5f;
// The three keys name scheduled callbacks, and unschedule needs the same key to stop the right
// one.
constexpr const char* kTuneKey = "easterTune";
constexpr const char* kBlinkKey = "easterSignBlink";
constexpr const char* kImplosionKey = "easterStarImplosion";
constexpr const char* kWorldMap = "adventure_world";

// Guards the table and the names derived from it. Callers pass values such as n - 1, which is -1
// when no bunny is held.
bool inRange(int i) {
    return i >= 0 && i < AdventureMapEasterLayer::kBunnyCount;
}

// Accepts null, so a freshly created sprite can be passed before it has been checked.
void smooth(Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
}

void smooth(LabelBMFont* label) {
    if (label && label->getTexture()) label->getTexture()->setAntiAliasTexParameters();
}

CallFunc* call(const std::function<void()>& step) {
    return CallFunc::create(step);
}

DelayTime* wait(float seconds) {
    return DelayTime::create(seconds);
}

// A reference held for as long as the action that carries it lives.
std::shared_ptr<Ref> hold(Ref* object) {
    if (object) object->retain();
    return std::shared_ptr<Ref>(object, [](Ref* r) {
        if (r) r->release();
    });
}

// The count is capped at the total, so with seven bunnies 3 gives "3/7" and 9 would still give
// "7/7".
std::string counterText(int n) {
    return String::createWithFormat("%d/%d", std::min(n, AdventureMapEasterLayer::kBunnyCount),
                                    AdventureMapEasterLayer::kBunnyCount)
        ->getString();
}

// The result can be null, and the callers check it before use.
Collection* bunnies() {
    return Collections::getCollectionByTag(AdventureMapEasterLayer::kCollectionTag);
}
}  // namespace

// ---- making and leaving ------------------------------------------------------------------------------

AdventureMapEasterLayer::AdventureMapEasterLayer() : AdventureMapLayer(kMapTag) {
    // Labels are drawn at half size when the device does not use the high resolution pictures.
    f_LabelScale = Tools::isHighRes() ? 1.f : 0.5f;
    // create() returns an object that the pool would release soon, so the layer retains it and
    // gives it back in the destructor.
    p_CollectedBunnies = Array::create();
    p_CollectedBunnies->retain();
}

AdventureMapEasterLayer::~AdventureMapEasterLayer() {
    // The comparison matters when one Easter layer follows another: the new one may have
    // registered itself before the old one is destroyed, and its entry must then stay.
    if (s_easterInstance == this) s_easterInstance = nullptr;
    QX_SAFE_RELEASE_NULL(p_CollectedBunnies);
    QX_SAFE_RELEASE_NULL(p_EasterMiscElements);
}

AdventureMapEasterLayer* AdventureMapEasterLayer::instance() {
    return s_easterInstance;
}

bool AdventureMapEasterLayer::init() {
    // The bunnies the progress owes are in the collection before the picture shows them.
    AdventureModeChallengeManager::sharedManager()->setCurrentActiveMap(kMapTag);
    // Has to come before initWith, which builds the picture through addEffects: that places as
    // many bunnies as the collection holds at that moment.
    addDueBunnies();
    if (!initWith(kMapTag)) return false;
    s_easterInstance = this;
    // Starts full, so the first tap on a bunny is answered at once.
    f_BunnySpeechCooldown = kBunnySpeechCooldown;
    return true;
}

// Stage k being open means that stage k - 1 was completed, so bunny k - 1 is due. If stage 3 has
// just been unlocked, bunnies 0 and 1 are added here, and bunny 2 is left for unlockNewStage to
// add and animate.
void AdventureMapEasterLayer::addDueBunnies() {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    // The entry's event adds its own bunny as it animates it (completion goes first, as the entry takes it).
    const int animated = manager->isAnyChapterCompleted() ? kBunnyCount
                         : manager->isNewStageUnlocked()  ? manager->getUnlockedStageIndex()
                                                          : 0;
    // Starts at 1 because stage 0 being open earns nothing. The bounds test comes before
    // isStageLocked, so the manager is not asked about a stage it does not have.
    for (int k = 1; k < kBunnyCount; ++k) {
        if (k != animated && k < manager->getNumOfStages() && !manager->isStageLocked(k))
            addBunnyIfMissing(getBunnyItemName(k - 1));
    }
    // The last bunny has no following stage to show that it was earned, so the completed chapter
    // stands for it. A completion still waiting for its animation is left to completeChapter.
    if (animated != kBunnyCount && manager->isChapterCompleted(0)) addBunnyIfMissing(getBunnyItemName(kBunnyCount - 1));
}

// Can be called repeatedly for the same item without counting it twice. The empty name that
// getBunnyItemName returns for a bad index is passed over silently.
void AdventureMapEasterLayer::addBunnyIfMissing(const std::string& item) {
    Collection* collection = bunnies();
    if (item.empty() || !collection || collection->wasItemCollected(item)) return;
    SmartLogger::log("bunny received %s", item.c_str());
    collection->addItemToCollection(item);
}

void AdventureMapEasterLayer::update(float dt) {
    // Counts up to the limit and stays there; a tap is answered when the limit is reached and sets
    // the value back to 0.
    f_BunnySpeechCooldown = std::min(f_BunnySpeechCooldown + dt, kBunnySpeechCooldown);
    AdventureMapLayer::update(dt);
}

void AdventureMapEasterLayer::onHomePressed() {
    AdventureMapLayer::onHomePressed();
    if (s_easterInstance == this) s_easterInstance = nullptr;
}

void AdventureMapEasterLayer::exit() {
    // The blink replaces sprites on the chapter's picture, so it is stopped before the base class
    // takes the map down.
    unschedule(kBlinkKey);
    AdventureMapLayer::exit();
}

void AdventureMapEasterLayer::restart() {
    // Held while it leaves: the scene may hold the last reference.
    retain();
    exit();
    removeFromParentAndCleanup(true);
    if (Scene* next = scene())
        Director::getInstance()->replaceScene(TransitionFade::create(kRestartFadeSeconds, next, Color3B::BLACK));
    // Balances the retain above, but not until the pool is next drained. The layer is still
    // running this method, so an immediate release could destroy it under its own feet.
    autorelease();
}

// ---- the base map's operations ----------------------------------------------------------------------

AdventureMapStage* AdventureMapEasterLayer::createStage() {
    return AdventureMapEasterStage::createWithMapTag(s_MapTag);
}

// Left empty on purpose of the override: stages on this map keep their upright position.
void AdventureMapEasterLayer::rotateStageToFaceCenter(AdventureMapStage*, Sprite*) {}

float AdventureMapEasterLayer::getChapterWidth(int) {
    return 25.f;
}

// The bunnies are added after the base map's own effects, and just for chapter 0, whose picture
// their places are measured on.
void AdventureMapEasterLayer::addEffects(Dictionary* effects, int chapter, Sprite* chapterBg) {
    AdventureMapLayer::addEffects(effects, chapter, chapterBg);
    if (chapter == 0 && chapterBg) addCollectedBunniesToBG(chapterBg);
}

void AdventureMapEasterLayer::handleSpecialEventsOnEnter() {
    // The array doubles as the sign that the button and the exit sign exist, so a second entry
    // does not add them again. The button's method must run first because it creates the array
    // that the sign's method adds to.
    if (!p_EasterMiscElements) {
        addBackToAdventureMapButton();
        addBlinkingNeonToExitMapButton();
    }
    // Runs last because the event it starts may hide the button and the sign, which must exist by
    // then.
    AdventureMapLayer::handleSpecialEventsOnEnter();
}

// Reached when no stage or chapter event is waiting. A player who has been here before, or who
// already has a first challenge engaged, gets the normal map; anyone else gets the opening
// sequence.
void AdventureMapEasterLayer::loadPlayerMarkerAfterNoSpecialEventOccur() {
    b_IsBusy = false;
    if (AppSettings::getDidEnterAdventureEasterMap() ||
        AdventureModeChallengeManager::sharedManager()->isFirstChallengeEngaged()) {
        playBackgroundTuneForChapter(0);
        AdventureMapLayer::loadPlayerMarkerAfterNoSpecialEventOccur();
        // Comes after the base map's own step, so the completed look is the last one set on these
        // stages.
        enforceStagesStateWithCollectedBunnies();
        return;
    }
    if (p_EasterBackButton) p_EasterBackButton->setVisible(false);
    if (p_EasterExitSign) p_EasterExitSign->setVisible(false);
    // Each blink puts up a new sprite without copying the visibility, so a running blink would
    // bring the hidden sign back. onIntroScreenPressed shows the sign and starts the blink again.
    unschedule(kBlinkKey);
    stopSoundBackgroundMusic();
    // Stored first: an app left during the opening does not show it again.
    AppSettings::setDidEnterAdventureEasterMap(true);
    startFirstTimeExperience();
}

void AdventureMapEasterLayer::setPlayerMarker() {
    // A running sequence moves the marker from stage to stage itself, and a marker set from
    // outside would show it twice or too early.
    if (b_IsEasterSequenceRunning) return;
    AdventureMapLayer::setPlayerMarker();
}

// The start is delayed by half a second under a fixed key. The chapter is captured by value, and
// n_TuneChapter changes when the tune really starts, not when it is asked for.
void AdventureMapEasterLayer::playBackgroundTuneForChapter(int chapter) {
    scheduleOnce(
        [this, chapter](float) {
            n_TuneChapter = chapter;
            SoundHelper* sound = getSharedSoundHelper();
            sound->fadeInMusic(1.f, this, true);
            sound->playStageBackgroundMusic(
                String::createWithFormat("adventure_map_background_sound_for_chapter_%d.mp3", chapter)->getString(),
                getMapThemeTag(), true);
        },
        kTuneDelay, kTuneKey);
}

// No chapter is opened on this map; the busy mark is cleared so that the map can go on.
void AdventureMapEasterLayer::unlockNewChapter() {
    b_IsBusy = false;
}

// Works from the number of bunnies, not from which ones they are: with three held, stages 0, 1 and
// 2 show as completed. The count is limited to the stage slots that exist.
void AdventureMapEasterLayer::enforceStagesStateWithCollectedBunnies() {
    const int n = std::min(getHowMuchBunniesCollected(), getStageSlotCount());
    for (int i = 0; i < n; ++i) {
        if (auto* stage = dynamic_cast<AdventureMapEasterStage*>(getStage(i))) stage->showCompletedState();
    }
}

// ---- the bunnies -------------------------------------------------------------------------------------

std::string AdventureMapEasterLayer::getBunnyItemName(int i) {
    return inRange(i) ? "EASTER_2015_ITEM_" + std::to_string(i + 1) : std::string();
}

std::string AdventureMapEasterLayer::getBunnyCollectedWinTitleForChallengeCompleteScreenInMachineForStage(
    int stageIndex) {
    return inRange(stageIndex) ? kBunnies[stageIndex].title : "";
}

Vec2 AdventureMapEasterLayer::getBunnyPlace(int i) {
    return inRange(i) ? Vec2(kBunnies[i].x, kBunnies[i].y) : Vec2::ZERO;
}

// Returns 0 without a collection. The number is not capped here, so callers that use it as a loop
// bound limit it themselves.
int AdventureMapEasterLayer::getHowMuchBunniesCollected() {
    Collection* collection = bunnies();
    return collection ? static_cast<int>(collection->getCollectedItemsArray().size()) : 0;
}

Sprite* AdventureMapEasterLayer::createBunnySprite(int i) {
    Sprite* sprite = createMapSpriteWithName(getBunnyItemName(i));
    smooth(sprite);
    return sprite;
}

void AdventureMapEasterLayer::addCollectedBunniesToBG(Sprite* chapterBg) {
    // Stored here and read later for the flight path, the star bursts and the balance display, so
    // the picture must have been built before any of those run.
    sz_ScreenSize = Director::getInstance()->getWinSize();
    // The sprites of an earlier picture must not stay in the list, because the touch test walks
    // through it.
    p_CollectedBunnies->removeAllObjects();
    const int n = std::min(getHowMuchBunniesCollected(), kBunnyCount);
    for (int i = 0; i < n; ++i) {
        Sprite* bunny = createBunnySprite(i);
        if (!bunny) continue;
        // Bunnies take the first n places in order, so three held bunnies stand at places 0, 1 and
        // 2.
        bunny->setPosition(getBunnyPlace(i));
        chapterBg->addChild(bunny, 1);
        p_CollectedBunnies->addObject(bunny);
        addAnimationForBunny(bunny, i, 0.f);
    }

    // An older counter is taken away first, so building the picture again does not leave two of
    // them.
    if (p_BunniesProgress) p_BunniesProgress->removeFromParentAndCleanup(true);
    p_BunniesProgress = createMapSpriteWithName("easter_screen_bunnies_collected_progress");
    if (!p_BunniesProgress) return;
    smooth(p_BunniesProgress);
    p_BunniesProgress->setPosition(Vec2(0.15f * sz_ScreenSize.width, 0.78f * sz_ScreenSize.height));
    // The counter belongs to the layer and not to the chapter's picture, so it keeps its place
    // when the picture moves or is scaled.
    addChild(p_BunniesProgress, kPopupZOrder, kCounterTag);
    if (LabelBMFont* label = createMapFontWithName("AdentureModeFontBig", counterText(n))) {
        smooth(label);
        const Size size = p_BunniesProgress->getContentSize();
        label->setPosition(Vec2(0.57f * size.width, 0.28f * size.height));
        // The tag is how updateBunniesCollectedLabel finds the label again. The same tag serves
        // for other inner nodes under other parents, so a search has to start at the right parent.
        p_BunniesProgress->addChild(label, 0, kInnerTag);
        label->setScale(f_LabelScale * 0.8f);
    }
    p_BunniesProgress->setScale(0.8f);
}

// Does nothing when the counter or its label could not be made. The new number is read from the
// collection, so the bunny has to be added before this is called.
void AdventureMapEasterLayer::updateBunniesCollectedLabel() {
    if (!p_BunniesProgress) return;
    if (auto* label = dynamic_cast<LabelBMFont*>(p_BunniesProgress->getChildByTag(kInnerTag)))
        label->setString(counterText(getHowMuchBunniesCollected()));
}

// Adds the bunny, clears the notice so that the next entry does not replay it, and then picks the
// way on. The first and the fifth bunny bring up a popup, whose closing starts the flight; for the
// other counts the flight starts directly.
void AdventureMapEasterLayer::unlockNewStage() {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    // Comes before the count is read below, so n already includes the new bunny.
    addBunnyOnStageComplete();
    b_IsBusy = false;
    manager->resetNewStageUnlockedFlag();
    const int n = getHowMuchBunniesCollected();
    // Set before the two ways part; animateBunnyAppearanceFromStage clears it at the end of
    // either.
    b_IsEasterSequenceRunning = true;
    if (n == 1 || n == 5) {
        updateBunniesCollectedLabel();
        showChallengeCompleteScreenAfterSpecificNumberOfBunniesCollected(n);
        return;
    }
    disableTouch();
    playBackgroundTuneForChapter(0);
    animateBunnyAppearanceFromStage();
}

void AdventureMapEasterLayer::addBunnyOnStageComplete() {
    // The unlocked stage is the one after the completed stage, so an unlocked stage 3 means bunny
    // 2.
    const int k = AdventureModeChallengeManager::sharedManager()->getUnlockedStageIndex();
    // Once per bunny: a bunny already held (added at the entry) is not counted twice.
    addBunnyIfMissing(getBunnyItemName(k - 1));
}

void AdventureMapEasterLayer::showChallengeCompleteScreenAfterSpecificNumberOfBunniesCollected(int n) {
    disableTouch();
    Layer* layer = Layer::create();
    Tools::initOpaqueBGEffectModalLayer(layer, kDimSeconds, kDimmedOpacity);
    layer->setPosition(Vec2::ZERO);
    addChild(layer, kPopupZOrder, kBunnyNoticeLayerTag);

    // The fifth bunny gets the "almost_there" pictures, and any other number, here the first, the
    // "excellent_work" ones. The word is the end of each picture's name in this popup.
    const std::string kind = n == 5 ? "almost_there" : "excellent_work";
    auto image = [&kind](const char* name) { return Tools::imageNameByStageWithStage(name + kind, kMapTag); };
    Sprite* box = Sprite::create(image("easter_screen_box_"));
    if (box) {
        smooth(box);
        const Size size = layer->getContentSize();
        box->setPosition(Vec2(0.5f * size.width, 0.4f * size.height));
        layer->addChild(box);
        // Both buttons lead to the same handler, so the flight follows whichever way the popup is
        // closed.
        box->addChild(menuOfButtons(
            box,
            {{image("easter_screen_ok_static_"), image("easter_screen_ok_pressed_"), kNoticeOkButtonTag, 0.5f, 0.265f},
             {image("easter_screen_x_static_"), image("easter_screen_x_pressed_"), kNoticeCloseButtonTag, 0.885f,
              0.82f}},
            menu_selector(AdventureMapEasterLayer::onChallengeCompleteScreenClose)));
    } else {
        SmartLogger::log("AdventureMapEasterLayer - no bunny notice box for %d bunnies", n);
    }
    // The counter has the same z as the popup's layer and would be dimmed by it, so it goes one
    // step up. The closing handler takes that step back.
    if (p_BunniesProgress) reorderChild(p_BunniesProgress, p_BunniesProgress->getZOrder() + 1);
    getSharedSoundHelper()->playStageEffect("adventure_easter_sound_bunny_collected_popup.mp3", s_MapTag);
    // A notice without its box (its pictures missing) closes by itself, so the map is not left without touches.
    if (!box) onChallengeCompleteScreenClose();
}

void AdventureMapEasterLayer::onChallengeCompleteScreenClose(Ref*) {
    // The layer found by its tag is the proof that the popup is still open. A second press finds
    // none and returns, so the counter is lowered once and the flight starts once.
    Node* layer = getChildByTag(kBunnyNoticeLayerTag);
    if (!layer) return;
    if (p_BunniesProgress) reorderChild(p_BunniesProgress, p_BunniesProgress->getZOrder() - 1);
    playBackgroundTuneForChapter(0);
    layer->removeFromParentAndCleanup(true);
    animateBunnyAppearanceFromStage();
}

// With n bunnies held, bunny n - 1 flies out of stage n - 1, and stage n is opened after it. For n
// = 3 that is bunny 2 from stage 2, then stage 3. The last bunny has its flight but opens no
// stage.
void AdventureMapEasterLayer::animateBunnyAppearanceFromStage() {
    const int n = getHowMuchBunniesCollected();
    // The bunny flies out of its stage a moment from now and starts its animation on landing: its pictures are
    // decoded on the workers meanwhile and held while the map is up.
    holdPicturesWhileUp(mapPicturePaths(bunnyPictureNames(n - 1)));
    auto* a = dynamic_cast<AdventureMapEasterStage*>(getStage(n - 1));
    AdventureMapStage* b = getStage(n);
    // If a stage is missing there is no flight, but the current stage is still recorded and the
    // running mark and the touch lock are lifted, so the map stays usable.
    if (n < 1 || !a || !b) {
        SmartLogger::log("AdventureMapEasterLayer::animateBunnyAppearanceFromStage - no stage for %d bunnies", n);
        n_PlayerCurrentStage = n;
        b_IsEasterSequenceRunning = false;
        enableTouch();
        return;
    }
    const bool last = n >= kBunnyCount;
    a->setPlayerMarkerImage(p_PlayerMarkerImage);
    a->showPlayerMarker(false);
    a->changeMedalState(ADVENTURE_MAP_STAGE_MEDAL_GOLD, false);
    if (last) {
        getStage(0)->hardHidePlayerMarker();
    } else {
        // The next stage is shown closed first, although the progress already has it open, so that
        // the unlock animation has something to open.
        b->changeStageState(false);
    }
    // Counted from the start, the marker leaves at 0.5 seconds, the bunny appears at 0.75, the
    // particles build up at 6.75, the marker arrives at 7.55, the stage opens at 8.05 and touches
    // return at 9.05. The bunny needs 4 to 4.5 seconds, so the 6 second wait covers its whole
    // flight; a longer flight needs a longer wait here.
    a->runAction(Sequence::create(wait(0.5f), call([a] { a->hidePlayerMarker(); }), wait(0.25f),
                                  call([this, a, n] { makeBunnyAppearFromPosition(a, n - 1); }), wait(6.f),
                                  call([b] { b->playBuildUpParticle(); }), wait(0.8f), call([this, b, last] {
                                      if (last) return;
                                      b->setPlayerMarkerImage(p_PlayerMarkerImage);
                                      b->showPlayerMarker(false);
                                      b->playUnlockAnimation();
                                  }),
                                  wait(0.5f), call([b, last] {
                                      if (!last) b->changeStageState(true);
                                  }),
                                  wait(1.f), call([this, n, last] {
                                      n_PlayerCurrentStage = n;
                                      b_IsEasterSequenceRunning = false;
                                      // After the last bunny touches stay off, because the reward
                                      // popups from completeChapter follow and their closing turns
                                      // touches on.
                                      if (!last) enableTouch();
                                  }),
                                  nullptr));
}

void AdventureMapEasterLayer::makeBunnyAppearFromPosition(AdventureMapStage* stage, int i) {
    Sprite* chapterBg = getChapterBg(0);
    auto* easterStage = dynamic_cast<AdventureMapEasterStage*>(stage);
    Sprite* bunny = createBunnySprite(i);
    // When the bunny cannot be shown it still counts, so the label is brought up to date before
    // leaving.
    if (!chapterBg || !easterStage || !bunny) {
        SmartLogger::log("AdventureMapEasterLayer::makeBunnyAppearFromPosition - bunny %d cannot fly", i);
        updateBunniesCollectedLabel();
        return;
    }
    // The medal's place is given in world space and the bunny is a child of the chapter's picture,
    // so the point is converted. That keeps the start right wherever the picture has been scrolled
    // or scaled to.
    bunny->setPosition(chapterBg->convertToNodeSpace(easterStage->getBunnyMedalPositionGlobal()));
    bunny->setScale(0.5f);
    bunny->setOpacity(0);
    // During the flight the bunny has its stage's z value; on landing it changes to 1, the same as
    // the bunnies placed when the picture was built.
    chapterBg->addChild(bunny, stage->getZOrder());

    const Vec2 stageOnScreen = stage->getParent()->convertToWorldSpace(stage->getPosition());
    // The path first rises above the stage and then bends by way of the screen's centre. The
    // bounding box is read after the scale of 0.5, so a bunny 200 high lifts this control point by
    // 50.
    const Vec2 first = chapterBg->convertToNodeSpace(
        Vec2(stageOnScreen.x, stageOnScreen.y + 0.5f * bunny->getBoundingBox().size.height));
    const Vec2 second = chapterBg->convertToNodeSpace(Vec2(0.5f * sz_ScreenSize.width, 0.5f * sz_ScreenSize.height));
    const float seconds = randomFloatBetween(1.5f, 2.f);
    BezierTo* flight = BezierTo::create(seconds, Tools::buildBezierWithEndPoint(getBunnyPlace(i), first, second));

    // The steps are a fade of 0.5 seconds, a pop of 0.3, a rest of 1, the flight of 1.5 to 2 and a
    // pause of 0.7. The chain runs on the bunny itself, so the bare pointer to it in the callbacks
    // stays valid while they run.
    bunny->runAction(Sequence::create(
        FadeIn::create(0.5f), call([this, bunny, stage] {
            if (ParticleSystemQuad* stars = Tools::emitterByStageWithStage("easter_bunny_stars_particle", s_MapTag)) {
                stars->setAutoRemoveOnFinish(true);
                stars->setPositionType(ParticleSystem::PositionType::RELATIVE);
                const Size size = bunny->getContentSize();
                stars->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
                bunny->addChild(stars, 0, kInnerTag);
            }
            stage->changeMedalState(ADVENTURE_MAP_STAGE_MEDAL_GOLD, true);
            getSharedSoundHelper()->playStageEffect("easter_sound_bunny_collected_appeared.mp3", s_MapTag);
            updateBunniesCollectedLabel();
        }),
        ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.f), wait(1.f), call([this] {
            getSharedSoundHelper()->playStageEffect("easter_sound_bunny_collected_transition.mp3", s_MapTag);
        }),
        flight, call([bunny] {
            // Stops new stars without removing the system, so those still in the air fade out, and
            // the auto removal then clears it.
            if (auto* stars = dynamic_cast<ParticleSystemQuad*>(bunny->getChildByTag(kInnerTag))) stars->stopSystem();
        }),
        wait(0.7f), call([this, bunny, i] {
            playSoundBunnySpeach(i);
            // Added on landing, so a bunny in flight does not react to taps. Its place in the list
            // follows the bunnies that were already standing.
            p_CollectedBunnies->addObject(bunny);
            bunny->getParent()->reorderChild(bunny, 1);
            addAnimationForBunny(bunny, i, 1.f);
        }),
        nullptr));
}

// Makes one frame from the whole of each picture and skips pictures that cannot be loaded. The
// result is null just when none could be loaded, so a shorter animation is possible. Each frame is
// also stored in the shared frame cache under its short name, which is all that showIntroScreen
// wants from this call.
Animation* AdventureMapEasterLayer::cacheFrames(const std::vector<std::string>& names, float delayPerFrame) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    for (const std::string& name : names) {
        Sprite* sprite = Sprite::create(getMapImageFullPathWithName(name));
        if (!sprite || !sprite->getTexture()) continue;
        smooth(sprite);
        const Size size = sprite->getContentSize();
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(sprite->getTexture(), Rect(0.f, 0.f, size.width, size.height));
        cache->addSpriteFrame(frame, name);
        frames.push_back(frame);
    }
    return frames.empty() ? nullptr : Animation::createWithSpriteFrames(frames, delayPerFrame);
}

namespace {
// The frames of bunny i's animation: the dragon's two flicker frames, or four in and four out.
constexpr int kBunnyInOutFrames = 4;
// Bunny 0 with "IN" gives "EASTER_2015_ITEM_1_IN_1" to "_4". The dragon, index 1, gives
// "EASTER_2015_ITEM_2_1" and "_2" whatever the part is, so null may be passed as its part.
std::vector<std::string> bunnyFrames(int i, const char* part) {
    const int k = i + 1;
    std::vector<std::string> frames;
    if (i == kDragonBunny) {
        for (int f = 1; f <= 2; ++f)
            frames.push_back(String::createWithFormat("EASTER_2015_ITEM_%d_%d", k, f)->getString());
        return frames;
    }
    for (int f = 1; f <= kBunnyInOutFrames; ++f)
        frames.push_back(String::createWithFormat("EASTER_2015_ITEM_%d_%s_%d", k, part, f)->getString());
    return frames;
}
}  // namespace

// Collects what has to be decoded before the bunny is animated: nine names for most bunnies, the
// still picture and four frames each way. The dragon gives the same two frames for both parts, so
// the search for doubles leaves three names.
std::vector<std::string> AdventureMapEasterLayer::bunnyPictureNames(int i) {
    if (!inRange(i)) return {};
    std::vector<std::string> names = {getBunnyItemName(i)};
    for (const char* part : {"IN", "OUT"}) {
        for (const std::string& frame : bunnyFrames(i, part)) {
            if (std::find(names.begin(), names.end(), frame) == names.end()) names.push_back(frame);
        }
    }
    return names;
}

// The dragon starts at once and does not use the delay. The other bunnies wait for the delay and
// then begin their endless loop in startBunnyAnimation.
void AdventureMapEasterLayer::addAnimationForBunny(Sprite* sprite, int i, float delay) {
    if (!sprite || !inRange(i)) return;
    if (i == kDragonBunny) {
        if (Animation* flicker = cacheFrames(bunnyFrames(i, nullptr), 0.05f))
            sprite->runAction(RepeatForever::create(Animate::create(flicker)));
        // Borrows the marker's idle motion from stage 0, so without that stage the dragon just
        // flickers.
        if (AdventureMapStage* stage = getStage(0)) stage->addRepeatForeverForMarker(sprite, 1.f, 0.15f);
        return;
    }
    const std::vector<std::string> in = bunnyFrames(i, "IN");
    const std::vector<std::string> out = bunnyFrames(i, "OUT");
    Animation* inAnimation = cacheFrames(in, 0.25f);
    Animation* outAnimation = cacheFrames(out, 0.25f);
    // Both directions are needed, since a bunny that went in and could not come out would break
    // the loop; without one of them it stays a still picture.
    if (!inAnimation || !outAnimation) return;
    Dictionary* pieces = Dictionary::create();
    pieces->setObject(inAnimation, "INanimation");
    pieces->setObject(outAnimation, "OUTanimation");
    pieces->setObject(sprite, "bunny");
    // The dictionary comes from the pool and nothing else owns it, so it would be gone before the
    // delayed call reads it. The hold lasts as long as the callback.
    auto kept = hold(pieces);
    sprite->runAction(Sequence::create(
        wait(delay), call([this, kept] { startBunnyAnimation(static_cast<Dictionary*>(kept.get())); }), nullptr));
}

void AdventureMapEasterLayer::startBunnyAnimation(Dictionary* pieces) {
    auto* in = dynamic_cast<Animation*>(pieces->objectForKey("INanimation"));
    auto* out = dynamic_cast<Animation*>(pieces->objectForKey("OUTanimation"));
    auto* bunny = dynamic_cast<Sprite*>(pieces->objectForKey("bunny"));
    if (!in || !out || !bunny) return;
    // The two pauses are drawn once per bunny and kept for all its rounds, so bunnies that start
    // together soon move at different times. With all four frames loaded, each direction takes one
    // second.
    const float p1 = randomFloatBetween(1.f, 2.f);
    const float p2 = randomFloatBetween(1.f, 2.f);
    bunny->runAction(RepeatForever::create(
        Sequence::create(Animate::create(in), wait(p1), Animate::create(out), wait(p2), nullptr)));
}

// Sound files count from 0, unlike the item names: bunny 0 plays "easter_sound_bunny_0.mp3".
void AdventureMapEasterLayer::playSoundBunnySpeach(int i) {
    if (!inRange(i)) return;
    getSharedSoundHelper()->playStageEffect(String::createWithFormat("easter_sound_bunny_%d.mp3", i)->getString(),
                                            s_MapTag);
}

bool AdventureMapEasterLayer::processAnyElementTouch() {
    // The base map has the first claim on a touch, and the bunnies are tested when it took
    // nothing.
    return AdventureMapLayer::processAnyElementTouch() || processBunnyCollectedPressed();
}

// A bunny that is hit takes the touch in any case. While the cooldown is still running it neither
// speaks nor bounces, but the touch does not pass on to something behind it.
bool AdventureMapEasterLayer::processBunnyCollectedPressed() {
    for (size_t i = 0; i < p_CollectedBunnies->count(); ++i) {
        auto* bunny = static_cast<Sprite*>(p_CollectedBunnies->objectAtIndex(i));
        if (!isEasterMiscElementPressed(bunny)) continue;
        if (f_BunnySpeechCooldown >= kBunnySpeechCooldown) {
            f_BunnySpeechCooldown = 0.f;
            playSoundBunnySpeach(static_cast<int>(i));
            bunny->runAction(Sequence::create(ScaleTo::create(0.2f, 0.95f), ScaleTo::create(0.15f, 1.f), nullptr));
        }
        return true;
    }
    return false;
}

// ---- the first visit ---------------------------------------------------------------------------------

void AdventureMapEasterLayer::startFirstTimeExperience() {
    disableTouch();
    // Stage 0 is open from the start, but it is shown closed so that fakeUnlockFirstStage can open
    // it before the player's eyes.
    if (AdventureMapStage* first = getStage(0)) first->changeStageState(false);
    b_IsEasterSequenceRunning = true;
    Sprite* chapterBg = getChapterBg(0);
    if (chapterBg) chapterBg->setScale(10.f);
    if (LayerColor* black = Tools::initOpaqueBGEffectModalLayer(this, 0.f, 255.f)) {
        reorderChild(black, kPopupZOrder);
        // The cover removes itself after its fade; left in place it would lie invisible over the
        // map.
        black->runAction(Sequence::create(FadeOut::create(2.f), RemoveSelf::create(), nullptr));
    }
    getSharedSoundHelper()->playStageEffect("adventure_easter_first_time_fade_out.mp3", s_MapTag);
    runAction(Sequence::create(wait(1.5f), call([this] {
                                   if (p_EasterBackButton) p_EasterBackButton->setVisible(true);
                               }),
                               wait(0.5f), call([this] { enterPlayerMarkerIntoMap(); }), nullptr));
    if (chapterBg) chapterBg->runAction(ScaleTo::create(1.5f, 1.f));
}

Sprite* AdventureMapEasterLayer::createFakePlayerMarker() {
    Sprite* marker = createMapSpriteWithName("stage_player_location");
    if (!marker) return nullptr;
    // With the anchor at the foot, the marker grows out of its point on the ground when it is
    // scaled up.
    marker->setAnchorPoint(Vec2(0.5f, 0.f));
    smooth(marker);
    if (p_PlayerMarkerImage) {
        // A node can have one parent, so the player's picture is detached before it is added to
        // this marker. Passing false leaves its running actions alone. Later setPlayerMarkerImage
        // hands the same picture to a real stage.
        p_PlayerMarkerImage->removeFromParentAndCleanup(false);
        smooth(p_PlayerMarkerImage);
        const Size size = marker->getContentSize();
        p_PlayerMarkerImage->setPosition(Vec2(0.5f * size.width, 0.55f * size.height));
        marker->addChild(p_PlayerMarkerImage, -1);
    }
    return marker;
}

// These must be the same five paths that showIntroScreen asks for, or the early decoding would not
// serve it. Both take their names from the constants at the top.
std::vector<std::string> AdventureMapEasterLayer::introPictures() {
    std::vector<std::string> names = {getMapImageFullPathWithName(kIntroBox)};
    for (const char* button : {kIntroOk, kIntroClose}) {
        names.push_back(getMapImageFullPathWithName(std::string(button) + "_static"));
        names.push_back(getMapImageFullPathWithName(std::string(button) + "_pressed"));
    }
    return names;
}

void AdventureMapEasterLayer::enterPlayerMarkerIntoMap() {
    // The intro screen follows the marker's entry: its pictures are decoded on the workers meanwhile.
    TextureCache::getInstance()->preloadImages(introPictures());
    playBackgroundTuneForChapter(0);
    if (p_FakePlayerMarker) p_FakePlayerMarker->removeFromParentAndCleanup(true);
    p_FakePlayerMarker = createFakePlayerMarker();
    // Without the marker the sequence goes straight to the intro screen, whose closing is what
    // gives touches back.
    if (!p_FakePlayerMarker) {
        showIntroScreen();
        return;
    }
    p_FakePlayerMarker->setPosition(Vec2(570.f, 485.f));
    p_FakePlayerMarker->setScale(0.f);
    addChild(p_FakePlayerMarker, 2);
    // Stage 0 lends the marker its idle motion; without that stage the marker simply stands still.
    if (AdventureMapStage* stage = getStage(0)) stage->addRepeatForeverForMarker(p_FakePlayerMarker, 1.f, 0.f);
    // The marker pops up within half a second and rests for one more, so the intro screen comes
    // 1.5 seconds after the marker. That is also the time the early decoding has.
    p_FakePlayerMarker->runAction(Sequence::create(
        call([this] { getSharedSoundHelper()->playStageEffect("adventure_map_teleport_to_stage.mp3", s_MapTag); }),
        ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.1f, 0.85f), ScaleTo::create(0.1f, 1.f), wait(1.f),
        call([this] { showIntroScreen(); }), nullptr));
}

void AdventureMapEasterLayer::showIntroScreen() {
    disableTouch();
    Layer* layer = Layer::create();
    Tools::initOpaqueBGEffectModalLayer(layer, kDimSeconds, kDimmedOpacity);
    layer->setPosition(Vec2::ZERO);
    addChild(layer, kPopupZOrder, kIntroLayerTag);
    Sprite* box = createMapSpriteWithName(kIntroBox);
    if (box) {
        const Size size = layer->getContentSize();
        box->setPosition(Vec2(0.55f * size.width, 0.5f * size.height));
        layer->addChild(box);
        box->addChild(menuOfButtons(
            box,
            {{getMapImageFullPathWithName(std::string(kIntroOk) + "_static"),
              getMapImageFullPathWithName(std::string(kIntroOk) + "_pressed"), kIntroOkButtonTag, 0.451f, 0.24f},
             {getMapImageFullPathWithName(std::string(kIntroClose) + "_static"),
              getMapImageFullPathWithName(std::string(kIntroClose) + "_pressed"), kIntroCloseButtonTag, 0.865f, 0.94f}},
            menu_selector(AdventureMapEasterLayer::onIntroScreenPressed)));
    }
    std::vector<std::string> shatter;
    // Loads the lock's shatter frames while the player reads, named from
    // "adventure_map_lock_shatter_0" upward. The returned animation is dropped, which is why its
    // frame time can be 0; what counts is that the frames are now in the shared cache.
    for (int i = 0; i < AdventureMapStage::kShatterFrames; ++i) {
        shatter.push_back(String::createWithFormat("%s_%i", "adventure_map_lock_shatter", i)->getString());
    }
    cacheFrames(shatter, 0.f);
    // An intro without its box (its picture missing) goes on at once, so the map is not left without touches.
    if (!box) onIntroScreenPressed();
}

// Serves both buttons and the call without a box. Removing the layer first makes a second press
// find nothing, so the chain below starts once.
void AdventureMapEasterLayer::onIntroScreenPressed(Ref*) {
    Node* layer = getChildByTag(kIntroLayerTag);
    if (!layer) return;
    layer->removeFromParentAndCleanup(true);
    if (p_EasterExitSign) p_EasterExitSign->setVisible(true);
    scheduleSignBlink();
    // The marker goes at once, the unlock starts at 0.5 seconds and takes 1.3, and touches come
    // back at 2.5, after the stage has opened. A longer unlock would need a longer wait here.
    runAction(Sequence::create(call([this] { hideFakePlayerMarker(); }), wait(0.5f),
                               call([this] { fakeUnlockFirstStage(); }), wait(2.f),
                               call([this] { onSpecialEventEnded(); }), nullptr));
}

// Shrinks the marker to nothing but leaves it in the tree; enterPlayerMarkerIntoMap removes an old
// one before it makes another.
void AdventureMapEasterLayer::hideFakePlayerMarker() {
    if (!p_FakePlayerMarker) return;
    p_FakePlayerMarker->runAction(Sequence::create(
        call([this] { getSharedSoundHelper()->playStageEffect("adventure_map_teleport_from_stage.mp3", s_MapTag); }),
        ScaleTo::create(0.05f, 1.1f), ScaleTo::create(0.2f, 0.f), nullptr));
}

// Changes just how stage 0 looks, and the manager's progress is not touched. The player's picture
// moves from the fake marker to the stage in the middle step.
void AdventureMapEasterLayer::fakeUnlockFirstStage() {
    AdventureMapStage* stage = getStage(0);
    if (!stage) return;
    stage->runAction(Sequence::create(call([stage] { stage->playBuildUpParticle(); }), wait(0.8f), call([this, stage] {
                                          stage->setPlayerMarkerImage(p_PlayerMarkerImage);
                                          stage->showPlayerMarker(false);
                                          stage->playUnlockAnimation();
                                      }),
                                      wait(0.5f), call([stage] { stage->changeStageState(true); }), nullptr));
}

void AdventureMapEasterLayer::onSpecialEventEnded() {
    enableTouch();
    b_IsEasterSequenceRunning = false;
}

// ---- the chapter's reward ----------------------------------------------------------------------------

void AdventureMapEasterLayer::completeChapter() {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    disableTouch();
    b_IsBusy = false;
    stopSoundBackgroundMusic();
    addBunnyIfMissing(getBunnyItemName(kBunnyCount - 1));
    // Owed since the completion until the reward popup's button pays it; a completion that did not owe it (a
    // tool's) owes it now.
    manager->oweChapterReward(0);
    manager->resetChapterCompletionFlag();
    // The last stage's unlock notice, if any, is taken by the completion (its bunny is already in place).
    manager->resetNewStageUnlockedFlag();
    b_IsEasterSequenceRunning = true;
    animateBunnyAppearanceFromStage();
    // The bunny appears 0.75 seconds in and needs up to 4.5, so it has landed by 5.25 and the
    // popup at 6 does not cover it. Touches are turned off again because the flight's way out for
    // a missing stage turns them on.
    runAction(Sequence::create(wait(6.f), call([this] {
                                   disableTouch();
                                   showWowWowWowPopup();
                               }),
                               nullptr));
}

void AdventureMapEasterLayer::showWowWowWowPopup() {
    Layer* layer = Layer::create();
    Tools::initOpaqueBGEffect(layer, kDimSeconds, kDimmedOpacity, true);
    // The layer is moved right by the margin and the frame inside it left by the same amount, so
    // the frame ends up in the middle of the screen while the dimming keeps the layer's offset.
    const float margin = Tools::getLeftMargin();
    layer->setPosition(Vec2(margin, 0.f));
    addChild(layer, kPopupZOrder, kChapterCompleteLayerTag);
    // The amount shown comes from the debt itself, so the popup and the payment speak of the same
    // reward.
    const int reward = static_cast<int>(AdventureModeChallengeManager::sharedManager()->oweChapterReward(0));

    Sprite* frame = createMapSpriteWithName("easter_popup_wow_bg");
    if (!frame) {
        // Without its frame the reward is still paid: straight to the balance.
        showBalanceToolWithChapterCompleteReward();
        return;
    }
    const Size size = layer->getContentSize();
    frame->setPosition(Vec2(0.5f * size.width - margin, 0.5f * size.height));
    frame->setScale(0.f);
    layer->addChild(frame, 0, kInnerTag);
    const Size f = frame->getContentSize();

    LabelBMFont* amount =
        createMapFontWithName("adventure_map_stage_font_big",
                              ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(reward));
    if (amount) {
        amount->setPosition(Vec2(0.5425f * f.width, 0.135f * f.height));
        amount->setScale(f_LabelScale);
        frame->addChild(amount);
        // A long number is shrunk when it is wider than a quarter of the frame: in a frame 800
        // wide, anything over 200.
        if (amount->getBoundingBox().size.width > 0.25f * f.width) amount->setScale(0.7f);
        smooth(amount);
        amount->setRotation(2.5f);
    }
    Menu* menu =
        menuOfButtons(frame,
                      {{getMapImageFullPathWithName("easter_popup_wow_btn_ok_static"),
                        getMapImageFullPathWithName("easter_popup_wow_btn_ok_pressed"), kWowOkButtonTag, 0.5f, -0.03f}},
                      menu_selector(AdventureMapEasterLayer::showBalanceToolWithChapterCompleteReward));
    ParticleSystemQuad* stars = createMapParticleSystem("adventure_map_chapter_complete_stars");
    if (stars) {
        stars->setAutoRemoveOnFinish(true);
        stars->setPositionType(ParticleSystem::PositionType::GROUPED);
        stars->setPosition(Vec2(0.5f * f.width, 0.5f * f.height));
    }
    getSharedSoundHelper()->playStageEffect("easter_sound_chapter_complete_fanfare.mp3", kMapTag);

    // The menu and the stars get their parent after the frame has popped up, 0.37 seconds later.
    // Without these references the pool would release them before that.
    auto keptMenu = hold(menu);
    auto keptStars = hold(stars);
    frame->runAction(Sequence::create(
        ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.07f, 1.f),
        call([this, frame, amount, keptMenu, keptStars] {
            frame->addChild(static_cast<Node*>(keptMenu.get()));
            if (keptStars) frame->addChild(static_cast<Node*>(keptStars.get()), -1);
            getSharedSoundHelper()->playStageEffect("adventure_map_chapter_complete_fireworks.mp3", kWorldMap);
            // A new burst starts every 1.2 seconds until the button is pressed, when
            // showBalanceToolWithChapterCompleteReward stops it by its key.
            schedule([this](float) { createStarImplostionParticleOnChapterCompleteWinScreen(); }, 1.2f, kImplosionKey);
            if (amount) {
                amount->runAction(RepeatForever::create(
                    Sequence::create(SkewTo::create(1.f, 10.f, 0.f), SkewTo::create(1.f, -10.f, 0.f), nullptr)));
                amount->runAction(RepeatForever::create(
                    Sequence::create(ScaleTo::create(1.f, 0.8f), ScaleTo::create(1.f, 1.f), nullptr)));
            }
        }),
        nullptr));
}

// Places one burst at a random point away from the screen's edges: on a width of 1000 between 100
// and 900. The random values are drawn before the check for a missing layer, so each call uses up
// the same number of them.
void AdventureMapEasterLayer::createStarImplostionParticleOnChapterCompleteWinScreen() {
    Node* layer = getChildByTag(kChapterCompleteLayerTag);
    const Vec2 at(randomFloatBetween(0.1f * sz_ScreenSize.width, 0.9f * sz_ScreenSize.width),
                  randomFloatBetween(0.1f * sz_ScreenSize.height, 0.9f * sz_ScreenSize.height));
    ParticleSystemQuad* stars = createMapParticleSystem("easter_stars_implosion");
    const float speed = randomFloatBetween(200.f, 400.f);
    const float accel = randomFloatBetween(-550.f, -350.f);
    const float delay = randomFloatBetween(0.f, 0.5f);
    if (!layer || !stars) return;
    stars->setAutoRemoveOnFinish(true);
    stars->setPositionType(ParticleSystem::PositionType::GROUPED);
    stars->setPosition(at);
    stars->setSpeed(0.5f * speed);
    // The acceleration is negative, between -275 and -175 after halving, so the stars fly out and
    // are drawn back to their centre.
    stars->setRadialAccel(0.5f * accel);
    // Up to half a second passes before the stars get a parent, so the callback has to keep them
    // alive. The chain runs on the popup's layer and ends with it, and the bare layer pointer is
    // therefore valid inside.
    auto kept = hold(stars);
    layer->runAction(Sequence::create(wait(delay),
                                      call([layer, kept] { layer->addChild(static_cast<Node*>(kept.get()), 1); }),
                                      wait(0.1f), call([this] { playSoundRandomFireworksEffect(); }), nullptr));
}

void AdventureMapEasterLayer::playSoundRandomFireworksEffect() {
    // The mask keeps the two lowest bits, 0 to 3, and one is added for the file number: 2 plays
    // number 3.
    const unsigned r = RandomSource::next() & 3u;
    getSharedSoundHelper()->playStageEffect(
        String::createWithFormat("easter_sound_chapter_complete_fireworks_%u.mp3", r + 1)->getString(), kMapTag);
}

// Called by the popup's button, or directly without a sender when the popup had no frame. It shows
// the balance counting up, pays what is owed and goes on to the closing popup.
void AdventureMapEasterLayer::showBalanceToolWithChapterCompleteReward(Ref* sender) {
    // One press: the button goes with it, so the reward cannot be asked twice while the balance flies.
    if (auto* item = dynamic_cast<MenuItem*>(sender)) item->setEnabled(false);
    getSharedSoundHelper()->playStageEffect("adventure_map_chapter_complete_balance_addition.mp3", kWorldMap);
    unschedule(kImplosionKey);
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    // Read before the payment below, which settles the debt this amount is taken from.
    const double reward = OwedPrizes::owedCredit(manager->chapterPrizeId(0)).coins;
    const Vec2 centre(0.5f * sz_ScreenSize.width, 0.5f * sz_ScreenSize.height);
    // The display runs from the present balance to the balance with the reward, so it must be set
    // up before the payment changes anything. Gems and black diamonds start and end at the same
    // value and do not move.
    BalanceTool* flight =
        BalanceTool::showAsChildOfNode(this, kPopupZOrder, centre, Vec2::ZERO, 3.f, g_rMyBalance, g_rMyBalance + reward,
                                       g_rMyGems, g_rMyGems, g_rMyBlackDiamonds, g_rMyBlackDiamonds, 255, this,
                                       callfunc_selector(AdventureMapEasterLayer::showChapterCompletePopUp));
    manager->payChapterReward(0, "AdventureMapEasterLayer::showBalanceToolWithChapterCompleteReward");
    // The display reports its end through the callback; when there is no display, the next popup
    // has to be opened here.
    if (!flight) showChapterCompletePopUp();
}

// Uses the dimmed layer of the reward popup again and just changes the frame in it. If the layer
// or the new frame is missing, it goes directly to the closing step, which turns touches on.
void AdventureMapEasterLayer::showChapterCompletePopUp() {
    SmartLogger::log("AdventureMapEasterLayer::showChapterCompletePopUp");
    playBackgroundTuneForChapter(0);
    Node* layer = getChildByTag(kChapterCompleteLayerTag);
    if (!layer) {
        onChapterCompleteExperienceClosed();
        return;
    }
    // The old frame goes first, because the new one takes the same tag and a later search must
    // find the new one.
    if (Node* reward = layer->getChildByTag(kInnerTag)) reward->removeFromParentAndCleanup(true);
    Sprite* frame = createMapSpriteWithName("easter_popup_complete_bg");
    if (!frame) {
        onChapterCompleteExperienceClosed();
        return;
    }
    const Size size = layer->getContentSize();
    frame->setPosition(Vec2(0.5f * size.width - Tools::getLeftMargin(), 0.5f * size.height));
    layer->addChild(frame, 0, kInnerTag);
    // The menu gets a tag of its own inside the frame, so that the closing step can find it and
    // switch it off.
    frame->addChild(menuOfButtons(frame,
                                  {{getMapImageFullPathWithName("easter_popup_complete_btn_ok_static"),
                                    getMapImageFullPathWithName("easter_popup_complete_btn_ok_pressed"),
                                    kCompleteOkButtonTag, 0.5f, -0.05f},
                                   {getMapImageFullPathWithName("easter_popup_complete_btn_x_static"),
                                    getMapImageFullPathWithName("easter_popup_complete_btn_x_pressed"),
                                    kCompleteCloseButtonTag, 0.97f, 0.95f}},
                                  menu_selector(AdventureMapEasterLayer::onChapterCompleteExperienceClosed)),
                    0, kInnerTag);
}

// A button's x and y are fractions of the size of the node it sits on: on a box 400 by 200, the
// values 0.5 and 0.265 give the point 200, 53. Negative values or values above 1 reach past the
// edge. The menu comes back without a parent, so the caller has to add it or hold it soon.
Menu* AdventureMapEasterLayer::menuOfButtons(Node* on, const std::vector<Button>& buttons, SEL_MenuHandler handler) {
    const Size size = on->getContentSize();
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    for (const Button& button : buttons) {
        MenuItemImage* item = MenuItemImage::create(button.normal, button.pressed, this, handler);
        // A button whose pictures are missing is left out, and the others still work.
        if (!item) continue;
        item->setTag(button.tag);
        item->setPosition(Vec2(button.x * size.width, button.y * size.height));
        menu->addChild(item);
    }
    return menu;
}

void AdventureMapEasterLayer::onChapterCompleteExperienceClosed(Ref*) {
    Node* layer = getChildByTag(kChapterCompleteLayerTag);
    // Looks the layer up again instead of keeping the pointer, because this may run a second
    // later. It puts the marker on the last stage, turns touches on and stops the layer's waiting
    // star bursts before removing it.
    auto finish = [this] {
        if (AdventureMapStage* last = getStage(kBunnyCount - 1)) last->showPlayerMarker(false);
        enableTouch();
        if (Node* done = getChildByTag(kChapterCompleteLayerTag)) {
            done->stopAllActions();
            done->removeFromParentAndCleanup(true);
        }
    };
    Node* frame = layer ? layer->getChildByTag(kInnerTag) : nullptr;
    if (!frame) {
        finish();
        return;
    }
    if (auto* menu = dynamic_cast<Menu*>(frame->getChildByTag(kInnerTag))) {
        // The fade takes a second in which the buttons are still in place, so they are switched
        // off to prevent a second closing.
        menu->setEnabled(false);
        menu->runAction(FadeOut::create(1.f));
    }
    frame->runAction(Sequence::create(FadeOut::create(1.f), call(finish), nullptr));
}

// ---- the way back ------------------------------------------------------------------------------------

Sprite* AdventureMapEasterLayer::addToChapterPicture(const std::string& name, const Vec2& at, int tag) {
    Sprite* chapterBg = getChapterBg(0);
    Sprite* sprite = chapterBg ? createMapSpriteWithName(name) : nullptr;
    if (!sprite) return nullptr;
    smooth(sprite);
    sprite->setPosition(at);
    chapterBg->addChild(sprite, 1, tag);
    return sprite;
}

// Also creates the list of things that can be tapped. The list exists even when the button's
// picture is missing, so the exit sign can still be added to it.
void AdventureMapEasterLayer::addBackToAdventureMapButton() {
    QX_SAFE_RELEASE_NULL(p_EasterMiscElements);
    p_EasterMiscElements = Array::create();
    p_EasterMiscElements->retain();
    p_EasterBackButton = addToChapterPicture("easter_button_back_to_map", Vec2(608.f, 728.f), kBackButtonTag);
    if (p_EasterBackButton) p_EasterMiscElements->addObject(p_EasterBackButton);
}

void AdventureMapEasterLayer::addBlinkingNeonToExitMapButton() {
    p_EasterExitSign = addToChapterPicture(kExitSignGreen, Vec2(720.f, 800.f), Node::INVALID_TAG);
    if (!p_EasterExitSign) return;
    b_EasterExitSignPurpleNext = true;
    // The tap area is a separate, invisible sprite, because each blink replaces the sign itself
    // and a sign kept in the list would soon be out of date. The test uses the upright box around
    // the turned area, so 120 by 70 at -22 degrees accepts taps in about 137 by 110.
    p_EasterExitSignArea = Sprite::create();
    p_EasterExitSignArea->setTextureRect(Rect(0.f, 0.f, 120.f, 70.f));
    p_EasterExitSignArea->setContentSize(Size(120.f, 70.f));
    p_EasterExitSignArea->setPosition(p_EasterExitSign->getPosition());
    p_EasterExitSignArea->setRotation(-22.f);
    p_EasterExitSignArea->setVisible(false);
    p_EasterExitSign->getParent()->addChild(p_EasterExitSignArea, 1, kExitSignAreaTag);
    p_EasterMiscElements->addObject(p_EasterExitSignArea);
    scheduleSignBlink();
}

// Called when the sign is made and again after the intro screen has shown it; without a sign there
// is nothing to do.
void AdventureMapEasterLayer::scheduleSignBlink() {
    if (!p_EasterExitSign) return;
    // The blink swaps the sign's two looks: both held decoded while the map is up.
    holdPicturesWhileUp(mapPicturePaths({kExitSignGreen, kExitSignPurple}));
    schedule([this](float) { blinkNeonBackToMapSign(); }, kSignBlinkSeconds, kBlinkKey);
}

void AdventureMapEasterLayer::blinkNeonBackToMapSign() {
    if (!p_EasterExitSign) return;
    Node* parent = p_EasterExitSign->getParent();
    // The next look is made before the old one is removed, so a missing picture leaves the present
    // sign standing and the next blink tries the same look again.
    Sprite* next = createMapSpriteWithName(b_EasterExitSignPurpleNext ? kExitSignPurple : kExitSignGreen);
    if (!parent || !next) return;
    // Read before the removal, since the old sign may be destroyed by it. The place, the turn and
    // the z value go over to the new sprite; the visibility does not, so the blink must not run
    // while the sign is hidden.
    const Vec2 at = p_EasterExitSign->getPosition();
    const float rotation = p_EasterExitSign->getRotation();
    const int z = p_EasterExitSign->getZOrder();
    p_EasterExitSign->removeFromParentAndCleanup(true);
    smooth(next);
    b_EasterExitSignPurpleNext = !b_EasterExitSignPurpleNext;
    next->setPosition(at);
    next->setRotation(rotation);
    parent->addChild(next, z);
    // The member must follow the swap, or the next blink would work on a removed sprite.
    p_EasterExitSign = next;
}

bool AdventureMapEasterLayer::processMiscElementsTouch() {
    return AdventureMapLayer::processMiscElementsTouch() || processEasterMiscElementsTouch();
}

// Both the start and the end of the touch have to lie in the element's box, so a drag that merely
// ends on it does not count. The touch points are in this layer's space and pass through world
// space into the parent's, which allows for a moved or scaled picture.
bool AdventureMapEasterLayer::isEasterMiscElementPressed(Node* element) const {
    const Node* parent = element ? element->getParent() : nullptr;
    if (!parent) return false;
    const Rect box = element->getBoundingBox();
    return box.containsPoint(parent->convertToNodeSpace(convertToWorldSpace(pt_TouchBegan))) &&
           box.containsPoint(parent->convertToNodeSpace(convertToWorldSpace(pt_TouchEnded)));
}

bool AdventureMapEasterLayer::processEasterMiscElementsTouch() {
    if (!p_EasterMiscElements) return false;
    for (Ref* object : *p_EasterMiscElements) {
        auto* element = static_cast<Node*>(object);
        if (!isEasterMiscElementPressed(element)) continue;
        // The tap area itself is never visible, so the sign's own visibility decides. A tap on the
        // area while the sign is hidden is taken but does not leave the map.
        const bool shown = element == p_EasterBackButton || (p_EasterExitSign && p_EasterExitSign->isVisible());
        if (shown) zoomInOnHouse();
        return true;
    }
    return false;
}

void AdventureMapEasterLayer::zoomInOnHouse() {
    // One way out: a second tap during the zoom does not leave twice.
    disableTouch();
    stopSoundBackgroundMusic();
    getSharedSoundHelper()->playStageEffect("easter_tree_house_pressed.mp3", getMapThemeTag());
    // The zoom goes to the back button even when the exit sign was tapped, and to the middle of
    // the window when there is no button.
    const Vec2 at = p_EasterBackButton && p_EasterBackButton->getParent()
                        ? p_EasterBackButton->getParent()->convertToWorldSpace(p_EasterBackButton->getPosition())
                        : Vec2(0.5f * sz_WinSize.width, 0.5f * sz_WinSize.height);
    // The last argument is what leaves the map, so the layer stays up until the zoom has run. The
    // cover starts half a second later and hides the end of it.
    zoomInOnPosition(at, 2.f, 0.f, 0.f, 10.f, p_EasterBackButton, call([this] { onBackToMapPressed(); }));
    runAction(Sequence::create(wait(0.5f), call([this] { zoomInOnHouseCallBlock(); }), nullptr));
}

void AdventureMapEasterLayer::zoomInOnHouseCallBlock() {
    // Grows to full black in 1.5 seconds and is put above the map's other children, so the change
    // to the world map happens behind it.
    if (LayerColor* black = Tools::initOpaqueBGEffectModalLayer(this, 1.5f, 255.f)) reorderChild(black, kPopupZOrder);
}

void AdventureMapEasterLayer::onBackToMapPressed() {
    // Held while it leaves: the scene may hold the last reference.
    retain();
    exit();
    removeFromParentAndCleanup(true);
    // The layer has already left the scene here but is still alive through the retain above, so it
    // can be passed on as the sender.
    Tools::openStage(kWorldMap, this);
    // Gives the reference back when the pool is next drained. This method is called from an action
    // of the zoom, so the layer must outlast the calls that are still returning.
    autorelease();
}
