/*
 * Plays the train scene from its opening until the chest car's doors slide apart, then hands over
 * to onTrainOpen(). Initialisation builds the scene and starts separate delayed sequences on the
 * layer, all counted from the same start, while the cars of the final train are prepared in the
 * background. The passing cars come from a scheduled tick, runTrain(), which is also the place
 * where a pulled brake takes effect: the tap only sets m_bStopRequested, and the next tick sends
 * one more car, unschedules itself and gives that car to runFinalTrains(). The final train is a
 * chain of nested sprites, so moving its head car moves everything behind it. Objects held beyond
 * their place in the scene are retained here and released in the destructor.
 */
#include "features/MoneyTrain.h"

#include <cstdint>
#include <iterator>
#include <new>
#include <string>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/CurrencyType.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/RGBAProtocol.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = MoneyTrain::kFeatureTag;
constexpr float kArrivalHorn = 3.0f;
// The small train is added at 3.5 s, waits 2.5 s and crosses for 3 s, so it is gone at 9.0 s, just
// when the passing sound (kPassingSound) starts. Changing one of these times shifts that meeting
// point.
constexpr float kSmallTrainArrival = 3.5f;
constexpr float kPassingSound = 9.0f;
constexpr float kCarsStart = 13.0f;
// Two seconds after the first car tick, so the tick that carries out the stop is already running
// when the brake starts taking taps.
constexpr float kBrakeShown = 15.0f;
constexpr float kFinalCarsStart = 4.0f;
constexpr float kFinalCarsStep = 0.1f;
// Also the row count of the table in prepareFinalCar(), where step 7 is the chest car. A change
// here needs a matching row there.
constexpr int kPreparedCarSteps = 8;
// The brake's eleven moves, in car crossing times (6.5 s in all).
constexpr float kBrakeSteps[] = {0.2f, 0.2f, 0.2f, 0.3f, 0.45f, 0.5f, 0.6f, 0.75f, 0.85f, 0.95f, 1.5f};
// Guards the length of the stop: each entry moves the train by the same distance, so one entry
// more or less would change where the train comes to rest, not just how long it takes.
static_assert(sizeof kBrakeSteps / sizeof kBrakeSteps[0] == 11, "eleven brake moves");
// runTrain() draws an index with nextModulo(3), so the array's length and that modulus must stay
// equal.
const char* const kPassingCars[3] = {"QX_money-train_car-motion-blur_01", "QX_money-train_car-motion-blur_05",
                                     "QX_money-train_car-motion-blur_04"};
// The pictures of the train's start: its two backgrounds, the brake's lever, hand and tooltip, the small train.
const char* const kStartPictures[] = {"money-train_bg_2",    "money-train_bg_3", "stop_on", "stop_off", "hand",
                                      "money-train-ToolTip", "Small-Train"};
// Those of the rest of the run: the final train's cars and doors, the passing cars, the chest in its car and
// the reward popup with its lights, box, icons, three chests and collect button.
const char* const kLaterPictures[] = {"QX_money-train_car_04",
                                      "QX_money-train_car-Door_04",
                                      "QX_money-train_car_01",
                                      "QX_money-train_car-Left-Door_01",
                                      "QX_money-train_car-Right-Door_01",
                                      "QX_money-train_car_05",
                                      "QX_money-train_car-Left-Door_05",
                                      "QX_money-train_car-Right-Door_05",
                                      "QX_money-train_car-motion-blur_00",
                                      "QX_money-train_car-motion-blur_01",
                                      "QX_money-train_car-motion-blur_05",
                                      "QX_money-train_car-motion-blur_04",
                                      "QX_money-train_chest-coins_small",
                                      "win_bg-Popup",
                                      "Light_green",
                                      "Light_red",
                                      "Light_yellow",
                                      "Reward_Box-Large",
                                      "coin-reward",
                                      "gem-reward",
                                      "chestBoth",
                                      "chestCoin",
                                      "chestGems",
                                      "bt_collect-static",
                                      "bt_collect-pressed"};

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

MoneyTrain* MoneyTrain::createWithResponder(Ref* target, SEL_CallFuncO closedSelector, SEL_CallFuncO collectedSelector,
                                            double bet, int currency, SymbolRatesService* ratesService) {
    // A failed init deletes the half-built train directly, before any autorelease. The destructor
    // therefore has to cope with members still at their null defaults and with empty car lists.
    auto* train = new (std::nothrow) MoneyTrain();
    if (train && train->initWithResponder(target, closedSelector, collectedSelector, bet, currency, ratesService)) {
        train->autorelease();
        return train;
    }
    delete train;
    return nullptr;
}

bool MoneyTrain::init() {
    // The null target fails the stage cast in the full overload, so this returns false before any
    // node is made.
    return initWithResponder(nullptr, nullptr, nullptr, 0.0, CURRENCY_COINS, nullptr);
}

bool MoneyTrain::initWithResponder(Ref* target, SEL_CallFuncO closedSelector, SEL_CallFuncO collectedSelector) {
    // Without a bet or a rates service the run counts as a coin bet of 0.
    return initWithResponder(target, closedSelector, collectedSelector, 0.0, CURRENCY_COINS, nullptr);
}

bool MoneyTrain::initWithResponder(Ref* target, SEL_CallFuncO closedSelector, SEL_CallFuncO collectedSelector,
                                   double bet, int currency, SymbolRatesService* ratesService) {
    // The cast gives null both for a missing target and for one of another class, so a single test
    // covers the two. It comes before the base's init, so a rejected target leaves nothing set up.
    auto* stage = dynamic_cast<BaseStage*>(target);
    if (!stage) {
        SmartLogger::log("MoneyTrain::initWithResponder - the target is no slot stage");
        return false;
    }
    // The qualified name matters: an unqualified call with three arguments would reach this
    // class's own override, which calls this overload again, without end.
    if (!BehindReels::initWithResponder(target, closedSelector, collectedSelector)) return false;
    m_pStage = stage;
    m_dBet = bet;
    m_eCurrency = currency;
    m_pRatesService = ratesService;
    SmartLogger::log("Money train experience begin");
    const Size& size = m_sizeWindow;
    // The layer's own black, faded out when the chest car opens.
    setColor(Color3B(0, 0, 0));
    setOpacity(255);

    // On these three themes both backgrounds sit 7% of the window's width further right, e.g. at x
    // = 570 instead of 500 in a window 1000 wide.
    const bool shifted =
        g_sCurrentTheme == "football_fever" || g_sCurrentTheme == "spooky_treats" || g_sCurrentTheme == "cats";
    const Vec2 backgroundPoint = at(size, shifted ? 0.57f : 0.5f, 0.53f);
    // The layer's z-orders make the depth: far background 12, small train 14, near background 15,
    // passing cars 16. The small train thus runs in front of the far picture and behind the near
    // one, and the long cars cover all three.
    m_pNearBackground = picture("money-train_bg_2");
    m_pNearBackground->setPosition(backgroundPoint);
    addChild(m_pNearBackground, 15);
    m_pFarBackground = picture("money-train_bg_3");
    m_pFarBackground->setPosition(backgroundPoint);
    addChild(m_pFarBackground, 12);

    m_pStopOn = picture("stop_on");
    m_pStopOff = picture("stop_off");
    m_pHand = picture("hand");
    m_pTooltip = picture("money-train-ToolTip");
    m_pStopOn->setPosition(at(size, 1.03f, 0.78f));
    m_pStopOff->setPosition(at(size, 1.03f, 0.78f));
    m_pHand->setPosition(at(size, 1.035f, 0.64f));
    m_pTooltip->setPosition(at(size, 0.5f, 0.85f));
    // These four become children of the stage, not of this layer, and start invisible. The members
    // are plain pointers that the stage's child list keeps alive.
    for (Sprite* brakePart : {m_pStopOn, m_pStopOff, m_pHand, m_pTooltip}) {
        brakePart->setOpacity(0);
        addStageNode(brakePart, kBrakeZ);
    }

    m_pStopItem = MenuItem::create(this, menu_selector(MoneyTrain::onStopClick));
    const Size stopSize = m_pStopOn->getContentSize();
    // The touch area is taller than the lever by twice the hand's height: with a lever 100 high
    // and a hand 60 high it is 220 high. The item takes touches from the start, and onStopClick()
    // ignores them until the brake is ready.
    m_pStopItem->setContentSize(Size(stopSize.width, stopSize.height + 2.f * m_pHand->getContentSize().height));
    m_pStopItem->setPosition(Vec2(1.03f * size.width - stopSize.width, 0.78f * size.height));
    m_pStopItem->setOpacity(0);
    m_pStopMenu = Menu::createWithItem(m_pStopItem);
    m_pStopMenu->setPosition(Vec2::ZERO);
    m_pStopMenu->setTouchPriority(ModalLayer::kTouchPriority);
    addChild(m_pStopMenu, kBrakeZ);

    m_bStopRequested = false;
    m_bFirstCar = true;
    m_bDoorsOpen = false;
    m_bBrakeReady = false;
    m_fCarCrossingTime = kCarCrossingTime;
    // Falls as the left margin grows: margin 0 gives 2.74, margin 100 gives about 2.52. A larger
    // factor makes each car travel further in its crossing time and shortens the gap between car
    // ticks, so it must be set before the timeline's 13 s step reads it.
    m_fSpeedFactor = Tools::getLeftMargin() * -2.243f / 1000.f + 2.74f;
    m_fLabelScaleBase = Tools::isHighRes() ? 1.0f : 0.5f;
    m_chestPoint = at(size, 0.5f, 0.55f);
    m_balancePoint = at(size, 0.2f, 0.95f);

    m_pSmallTrain = picture("Small-Train");
    // The sprite has no parent until 3.5 s, so without this reference the autorelease pool would
    // free it first. The destructor gives the reference back.
    m_pSmallTrain->retain();
    m_pSmallTrain->setScale(1.1f);
    m_pSmallTrain->setPosition(at(size, 0.15f, 0.7f));

    // The rest of the run's pictures are decoded on the workers while the train crosses (already in when the
    // stage had them decoded ahead).
    TextureCache::getInstance()->preloadImages(picturesOf(RUN_PICTURES));

    if (SoundHelper* sound = getSharedSoundHelper()) sound->playBehindReelsBkSoundWithFeatureTag(kFeature, true);
    startTimeline();
    LoadFinalTrainsOverTime();
    return true;
}

MoneyTrain::~MoneyTrain() {
    // Passing nullptr to keep() only releases what the slot holds, and an empty slot is fine.
    keep(m_pCurrentCarMove, nullptr);
    keep(m_pLightsAction, nullptr);
    keep(m_pBrakeBlinkAction, nullptr);
    keep(m_pHandBobAction, nullptr);
    if (m_pCurrentCar) m_pCurrentCar->release();
    if (m_pSmallTrain) m_pSmallTrain->release();
    if (m_pFirstFinalCar) m_pFirstFinalCar->release();
    // m_pChestCar and m_pChestCarDoors point into these two lists and hold no reference of their
    // own, so they must not be released as well.
    for (Sprite* car : m_preparedCars) car->release();
    for (Sprite* door : m_preparedDoors) door->release();
}

std::vector<std::string> MoneyTrain::pictures() {
    return picturesOf(START_PICTURES | RUN_PICTURES | COIN_PICTURES | GEM_PICTURES);
}

std::vector<std::string> MoneyTrain::picturesOf(int sets) {
    std::vector<std::string> names;
    // The sets are tested bit by bit and may be combined: RUN_PICTURES | COIN_PICTURES is 6 and
    // gives the later pictures plus the flying coin.
    if (sets & START_PICTURES) names.insert(names.end(), std::begin(kStartPictures), std::end(kStartPictures));
    if (sets & RUN_PICTURES) names.insert(names.end(), std::begin(kLaterPictures), std::end(kLaterPictures));
    if (sets & COIN_PICTURES) names.push_back(kFlyingCoinPicture);
    if (sets & GEM_PICTURES) names.push_back(kFlyingGemPicture);
    // The same name mapping as in picture(), so the paths decoded ahead are the ones the sprites
    // are later created from.
    for (std::string& name : names) name = Tools::imageNameByFeatureTag(name, kFeature);
    return names;
}

Sprite* MoneyTrain::picture(const std::string& name) {
    const std::string path = Tools::imageNameByFeatureTag(name, kFeature);
    // Checks for the file first. A file that exists but yields no sprite ends in the same logged
    // fallback, which is why callers use the result without a null test.
    Sprite* sprite = FileUtils::getInstance()->isFileExist(path) ? Sprite::create(path) : nullptr;
    if (sprite) return sprite;
    SmartLogger::log("MoneyTrain::picture - %s is missing", path.c_str());
    return Sprite::create();
}

void MoneyTrain::addStageNode(Node* node, int z) {
    if (node && m_pStage) m_pStage->addChild(node, z);
}

bool MoneyTrain::isListenerOfSpinMachineType() const {
    return dynamic_cast<BaseStage*>(getResponderTarget()) != nullptr;
}

// ---- the timeline before the stop ------------------------------------------------------------------------------

void MoneyTrain::startTimeline() {
    runAction(Sequence::create(DelayTime::create(kArrivalHorn),
                               CallFunc::create([] { playFeatureEffect("train-horn-distance.mp3"); }), nullptr));
    // The train moves from 0.15 to 0.95 of the window's width and then removes itself. The parent
    // test keeps it from being added twice, and the retained reference keeps m_pSmallTrain valid
    // after the removal.
    runAction(Sequence::create(DelayTime::create(kSmallTrainArrival), CallFunc::create([this] {
                                   if (!m_pSmallTrain || m_pSmallTrain->getParent()) return;
                                   addChild(m_pSmallTrain, 14);
                                   m_pSmallTrain->runAction(
                                       Sequence::create(DelayTime::create(2.5f),
                                                        MoveBy::create(3.f, Vec2(0.8f * m_sizeWindow.width, 0.f)),
                                                        RemoveSelf::create(true), nullptr));
                               }),
                               nullptr));
    // The id is kept because runFinalTrains() stops this sound 4.3 s into the braking.
    runAction(Sequence::create(DelayTime::create(kPassingSound), CallFunc::create([this] {
                                   if (SoundHelper* sound = getSharedSoundHelper())
                                       m_nPassingSoundId =
                                           sound->playFeatureEffect("train-passing-close.mp3", kFeature);
                               }),
                               nullptr));
    runAction(Sequence::create(DelayTime::create(kCarsStart), CallFunc::create([this] {
                                   // No cars are started once a stop was asked for or the reward
                                   // popup is already up.
                                   if (m_bStopRequested || m_pPopup) return;
                                   // With a crossing time of 1 s and a factor of 2.74 the interval
                                   // is 2.02 / 10.96, about 0.18 s. A car takes the full second to
                                   // cross, so about five are under way at once.
                                   schedule(schedule_selector(MoneyTrain::runTrain),
                                            m_fCarCrossingTime * 2.02f / (4.f * m_fSpeedFactor));
                               }),
                               nullptr));
    runAction(Sequence::create(DelayTime::create(kBrakeShown), CallFunc::create([this] {
                                   // Only the "off" lever fades in; the "on" picture stays at 0
                                   // until the blink shows it. The 0.3 s fade is over before the
                                   // blink's first switch at 0.5 s, so the two don't fight over
                                   // the opacity.
                                   fadeTo(m_pStopOff, 0.3f, 255);
                                   fadeTo(m_pHand, 0.3f, 255);
                                   fadeTo(m_pTooltip, 1.3f, 255);
                                   runHandBrake();
                               }),
                               nullptr));
}

void MoneyTrain::runTrain(float) {
    const char* name = kPassingCars[0];
    // The first car has a picture of its own, and the later ones are drawn at random from the
    // three others.
    if (m_bFirstCar) {
        name = "QX_money-train_car-motion-blur_00";
        m_bFirstCar = false;
    } else {
        name = kPassingCars[RandomSource::nextModulo(3)];
    }
    Sprite* car = picture(name);
    const float carWidth = car->getContentSize().width;
    // Half a car's width beyond the right border, so the car starts just out of sight.
    car->setPosition(Vec2(m_sizeWindow.width + 0.5f * carWidth, 0.68f * m_sizeWindow.height));
    addChild(car, 16);
    // The car removes itself when its crossing ends, while m_pCurrentCar is still read by
    // runFinalTrains() and the getter. The extra reference keeps it alive until the next car
    // replaces it or the layer is destroyed.
    car->retain();
    if (m_pCurrentCar) m_pCurrentCar->release();
    m_pCurrentCar = car;
    // In a window 1000 wide, a car 400 wide with factor 2.74 starts at x = 1200 and moves 1000 +
    // 1096 - 0.8 = 2095.2 to the left, ending at about -895, well out of view before it is
    // removed.
    Action* move = Sequence::create(
        MoveBy::create(m_fCarCrossingTime, Vec2(-(m_sizeWindow.width + carWidth * m_fSpeedFactor - 0.8f), 0.f)),
        RemoveSelf::create(true), nullptr);
    keep(m_pCurrentCarMove, move);
    car->runAction(move);

    // Tested after the car was sent, so the car that brakes is always the newest one, still at the
    // right border with its move barely begun. Unscheduling here also means runFinalTrains() is
    // started by the tick only once.
    if (!m_bStopRequested) return;
    unschedule(schedule_selector(MoneyTrain::runTrain));
    runFinalTrains();
    // The blink runs on this layer and the bobbing on the hand itself, so each is stopped on its
    // own node. The hand then drops by 2.8% of the window's width as the pull.
    if (m_pBrakeBlinkAction) stopAction(m_pBrakeBlinkAction);
    if (m_pHandBobAction && m_pHand) m_pHand->stopAction(m_pHandBobAction);
    if (m_pHand) m_pHand->runAction(MoveBy::create(0.3f, Vec2(0.f, -0.028f * m_sizeWindow.width)));
}

void MoneyTrain::runHandBrake() {
    // Also after the reward is up (a stage that showed it early): the brake has nothing left to stop.
    if (m_bStopRequested || m_bDoorsOpen || m_pPopup || !m_pHand || !m_pStopOn || !m_pStopOff) return;
    Sprite* on = m_pStopOn;
    Sprite* off = m_pStopOff;
    // The blink runs on the stage beside the lever's two pictures, which are the stage's children.
    Action* blink = RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([on, off] {
                                                               off->setOpacity(0);
                                                               on->setOpacity(255);
                                                           }),
                                                           DelayTime::create(0.5f), CallFunc::create([on, off] {
                                                               off->setOpacity(255);
                                                               on->setOpacity(0);
                                                           }),
                                                           nullptr));
    keep(m_pBrakeBlinkAction, blink);
    // Run on this layer rather than the stage: it stops with the train.
    runAction(blink);
    // The moves down and up are equal, so the hand returns to its place every 2.6 s and does not
    // drift. In a window 1000 wide it bobs by 8.
    const float bob = 0.008f * m_sizeWindow.width;
    Action* hand =
        RepeatForever::create(Sequence::create(DelayTime::create(0.8f), MoveBy::create(0.5f, Vec2(0.f, -bob)),
                                               DelayTime::create(0.8f), MoveBy::create(0.5f, Vec2(0.f, bob)), nullptr));
    keep(m_pHandBobAction, hand);
    m_pHand->runAction(hand);
    // Set last, once both actions run, because this flag is what lets onStopClick() accept a tap.
    m_bBrakeReady = true;
}

void MoneyTrain::onStopClick(Ref*) {
    // Ignores taps before the brake is shown and any after the first. An accepted tap only raises
    // the flag, so the train reacts at the next car tick, about 0.18 s later at most with factor
    // 2.74.
    if (!m_bBrakeReady || m_bStopRequested) return;
    if (m_pStopOn) m_pStopOn->setOpacity(255);
    if (m_pStopOff) m_pStopOff->setOpacity(0);
    m_bStopRequested = true;
    // The brake is pulled once: its touch area takes no more taps.
    if (m_pStopItem) m_pStopItem->setEnabled(false);
}

// ---- the final train -----------------------------------------------------------------------------------------

void MoneyTrain::LoadFinalTrainsOverTime() {
    std::vector<FiniteTimeAction*> steps;
    steps.push_back(DelayTime::create(kFinalCarsStart));
    // One car per step, at 4.0, 4.1 and so on up to 4.7 s, which spreads the sprite creation over
    // several frames and ends long before the brake appears at 15 s.
    for (int step = 1; step <= kPreparedCarSteps; ++step) {
        if (step > 1) steps.push_back(DelayTime::create(kFinalCarsStep));
        steps.push_back(CallFunc::create([this, step] { prepareFinalCar(step); }));
    }
    runAction(Sequence::create(steps));
}

void MoneyTrain::prepareFinalCar(int step) {
    struct CarRow {
        const char* car;
        const char* doors[2];
    };
    static const CarRow kRows[kPreparedCarSteps] = {
        {"QX_money-train_car_04", {"QX_money-train_car-Door_04", nullptr}},
        {"QX_money-train_car_01", {"QX_money-train_car-Left-Door_01", "QX_money-train_car-Right-Door_01"}},
        {"QX_money-train_car_05", {"QX_money-train_car-Left-Door_05", "QX_money-train_car-Right-Door_05"}},
        {"QX_money-train_car_04", {"QX_money-train_car-Door_04", nullptr}},
        {"QX_money-train_car_01", {"QX_money-train_car-Left-Door_01", "QX_money-train_car-Right-Door_01"}},
        {"QX_money-train_car_05", {"QX_money-train_car-Left-Door_05", "QX_money-train_car-Right-Door_05"}},
        {"QX_money-train_car_01", {"QX_money-train_car-Left-Door_01", "QX_money-train_car-Right-Door_01"}},
        {"QX_money-train_car_04", {nullptr, nullptr}},
    };
    // Accepts only the step that follows the cars already made: with three cars in the list only
    // step 4 passes. A repeated step, or one that runs after runFinalTrains() has caught up, does
    // nothing.
    if (step < 1 || step > kPreparedCarSteps || static_cast<int>(m_preparedCars.size()) != step - 1) return;
    const CarRow& row = kRows[step - 1];
    Sprite* car = picture(row.car);
    // The first prepared car has no parent until the stop, and the later cars hang from it, so
    // this reference is what keeps the chain alive meanwhile.
    car->retain();
    const bool chestCar = step == 7;
    const std::string carName = row.car;
    // Compares the last two characters of the picture's name; cars ending in "05" have their door
    // pair slightly further right.
    const bool fiveDoors = carName.compare(carName.size() - 2, 2, "05") == 0;
    for (int i = 0; i < 2; ++i) {
        if (!row.doors[i]) continue;
        Sprite* door = picture(row.doors[i]);
        door->retain();
        const Size carSize = car->getContentSize();
        // A second door in the row means a pair, otherwise the single door is centred. On a car
        // 600 wide the pair stands at 222 and 342, or at 234 and 354 on an "05" car.
        float x = row.doors[1] ? (fiveDoors ? (i == 0 ? 0.39f : 0.59f) : (i == 0 ? 0.37f : 0.57f)) : 0.5f;
        door->setPosition(Vec2(x * carSize.width, 0.56f * carSize.height));
        // The chest car's doors sit one level higher, which leaves z 1 free between the car and
        // its doors.
        car->addChild(door, chestCar ? 2 : 1);
        m_preparedDoors.push_back(door);
        if (chestCar) m_pChestCarDoors[i] = door;
    }
    if (chestCar) m_pChestCar = car;
    // Each car is a child of the one before it, placed in that car's coordinates. Behind a car 400
    // wide the centre is at x = 600, so a car of equal width spans 400 to 800 and joins it without
    // a gap.
    if (!m_preparedCars.empty()) {
        Sprite* previous = m_preparedCars.back();
        car->setPosition(Vec2(1.5f * previous->getContentSize().width, 0.5f * previous->getContentSize().height));
        previous->addChild(car);
    }
    m_preparedCars.push_back(car);
}

void MoneyTrain::runFinalTrains() {
    Sprite* car = m_pCurrentCar;
    if (!car) return;
    // The stopped sequence ends in RemoveSelf. Left running, it would take this car away, and with
    // it the whole train hung on it.
    if (m_pCurrentCarMove) car->stopAction(m_pCurrentCarMove);
    fadeTo(m_pTooltip, 1.3f, 0);

    // Any car not prepared in time is prepared now.
    for (int step = static_cast<int>(m_preparedCars.size()) + 1; step <= kPreparedCarSteps; ++step)
        prepareFinalCar(step);

    const Size carSize = car->getContentSize();
    const Vec2 behind(1.5f * carSize.width, 0.5f * carSize.height);
    // Builds a car with its two doors. Only the one that stays records its doors in
    // m_pFirstFinalDoors, and the cascading opacity makes the doors fade together with their car.
    auto finalCar = [this](bool fadingOut) {
        Sprite* finalCar = picture("QX_money-train_car_01");
        const Size size = finalCar->getContentSize();
        const char* doors[2] = {"QX_money-train_car-Left-Door_01", "QX_money-train_car-Right-Door_01"};
        for (int i = 0; i < 2; ++i) {
            Sprite* door = picture(doors[i]);
            door->setPosition(Vec2((i == 0 ? 0.37f : 0.57f) * size.width, 0.56f * size.height));
            finalCar->addChild(door, 1);
            if (!fadingOut) m_pFirstFinalDoors[i] = door;
        }
        finalCar->setCascadeOpacityEnabled(true);
        return finalCar;
    };
    // Two identical cars on the same spot fade against each other for 0.5 s, one out and one in.
    // The one fading in becomes m_pFirstFinalCar and carries the rest of the train.
    Sprite* fading = finalCar(true);
    fading->setPosition(behind);
    car->addChild(fading, 1);
    fading->runAction(FadeOut::create(0.5f));
    Sprite* appearing = finalCar(false);
    appearing->retain();
    if (m_pFirstFinalCar) m_pFirstFinalCar->release();
    m_pFirstFinalCar = appearing;
    appearing->setPosition(behind);
    appearing->setOpacity(0);
    car->addChild(appearing, 1);
    appearing->runAction(FadeIn::create(0.5f));
    if (!m_preparedCars.empty()) {
        Sprite* first = m_preparedCars.front();
        const Size size = appearing->getContentSize();
        first->setPosition(Vec2(1.5f * size.width, 0.5f * size.height));
        // Links the prepared chain to the moving train. The parent test avoids adding a car that
        // already hangs somewhere.
        if (!first->getParent()) appearing->addChild(first);
    }

    std::vector<FiniteTimeAction*> braking;
    // Each move covers the same distance in more and more time, which is the braking. With a
    // window of 1000, a car of 400 and factor 2.74 it is about 419 a move: the first takes 0.2 s,
    // the speed of a passing car, and the last 1.5 s, under a seventh of it.
    const float distance = -0.2f * (m_sizeWindow.width + carSize.width * m_fSpeedFactor);
    for (float step : kBrakeSteps) braking.push_back(MoveBy::create(m_fCarCrossingTime * step, Vec2(distance, 0.f)));
    car->runAction(Sequence::create(braking));

    const Vec2 sparksPoint = at(m_sizeWindow, 0.5f, 0.485f);
    // The delays add up to 0.3 s for smoke, sparks and the braking sound, 4.3 s for the end of the
    // passing sound and 8.3 s for the doors. The train has then stood still for 1.8 s, as its
    // moves end at 6.5 s.
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this, sparksPoint] {
                                   const char* names[2] = {"trainSmoke", "trainSparks"};
                                   for (int i = 0; i < 2; ++i) {
                                       ParticleSystemQuad* emitter =
                                           Tools::emitterByFeatureWithFeature(names[i], kFeature);
                                       if (!emitter) continue;
                                       emitter->setAutoRemoveOnFinish(true);
                                       // Particles already emitted keep their own place rather
                                       // than following the emitter, and the emitter removes
                                       // itself when it has finished.
                                       emitter->setPositionType(ParticleSystem::PositionType::FREE);
                                       emitter->setPosition(sparksPoint);
                                       addChild(emitter, 30 + i);
                                   }
                                   playFeatureEffect("train-stop.mp3");
                               }),
                               DelayTime::create(4.0f), CallFunc::create([this] {
                                   if (SoundHelper* sound = getSharedSoundHelper())
                                       sound->stopEffect(m_nPassingSoundId);
                               }),
                               DelayTime::create(4.0f), CallFunc::create([this] {
                                   for (int i = 0; i < 2; ++i) {
                                       Sprite* door = m_pChestCarDoors[i];
                                       if (!door) continue;
                                       // Each door slides by 88% of its own width, the left one to
                                       // the left and the right one to the right; a door 100 wide
                                       // moves 88.
                                       const float shift = 0.88f * door->getContentSize().width;
                                       door->runAction(MoveBy::create(0.7f, Vec2(i == 0 ? -shift : shift, 0.f)));
                                   }
                                   playFeatureEffect("train-steam.mp3");
                                   // Raised as the doors begin their 0.7 s slide, not when it
                                   // ends, and before onTrainOpen(), so code called from there
                                   // already sees the doors as open. From here on runHandBrake()
                                   // also refuses to start.
                                   m_bDoorsOpen = true;
                                   onTrainOpen();
                               }),
                               nullptr));
}

// ---- small helpers of both halves ---------------------------------------------------------------------------

void MoneyTrain::playFeatureEffect(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(name, kFeatureTag);
}

Vec2 MoneyTrain::at(const Size& size, float a, float b) {
    return Vec2(a * size.width, b * size.height);
}

void MoneyTrain::fadeTo(Node* node, float duration, uint8_t opacity) {
    if (node) node->runAction(FadeTo::create(duration, opacity));
}

void MoneyTrain::setOpacityOf(Node* node, uint8_t opacity) {
    // The cast gives null for a null node as well as for one without an opacity, so both are
    // passed over.
    if (auto* coloured = dynamic_cast<RGBAProtocol*>(node)) coloured->setOpacity(opacity);
}

uint8_t MoneyTrain::opacityOf(Node* node) {
    auto* coloured = dynamic_cast<RGBAProtocol*>(node);
    return coloured ? coloured->getOpacity() : 0;
}

void MoneyTrain::keep(Action*& slot, Action* action) {
    // The new action is retained before the old one is released, so passing the action already in
    // the slot cannot free it in between.
    if (action) action->retain();
    if (slot) slot->release();
    slot = action;
}

void MoneyTrain::removeFromStage(Node* node) {
    // A node already taken off its parent is skipped, but it must still be alive, since the parent
    // test reads it.
    if (node && node->getParent()) node->removeFromParentAndCleanup(true);
}
