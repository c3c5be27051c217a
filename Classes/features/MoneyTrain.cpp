#include "features/MoneyTrain.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Number.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "nodes/LayerColor.h"
#include "nodes/RGBAProtocol.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFeature = MoneyTrain::kFeatureTag;
constexpr float kArrivalHorn = 3.0f;
constexpr float kSmallTrainArrival = 3.5f;
constexpr float kPassingSound = 9.0f;
constexpr float kCarsStart = 13.0f;
constexpr float kBrakeShown = 15.0f;
constexpr float kFinalCarsStart = 4.0f;
constexpr float kFinalCarsStep = 0.1f;
constexpr int kPreparedCarSteps = 8;
// The brake's eleven moves, in car crossing times (6.5 s in all).
constexpr float kBrakeSteps[] = {0.2f, 0.2f, 0.2f, 0.2f, 0.3f, 0.45f, 0.5f, 0.6f, 0.75f, 0.85f, 0.95f, 1.5f};
const char* const kPassingCars[3] = {"QX_money-train_car-motion-blur_01", "QX_money-train_car-motion-blur_05",
                                     "QX_money-train_car-motion-blur_04"};

void playFeatureEffect(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playFeatureEffect(name, kFeature);
}

Vec2 at(const Size& size, float a, float b) {
    return Vec2(a * size.width, b * size.height);
}

void fadeTo(Node* node, float duration, GLubyte opacity) {
    if (node) node->runAction(FadeTo::create(duration, opacity));
}

void setOpacityOf(Node* node, GLubyte opacity) {
    if (auto* coloured = dynamic_cast<RGBAProtocol*>(node)) coloured->setOpacity(opacity);
}

GLubyte opacityOf(Node* node) {
    auto* coloured = dynamic_cast<RGBAProtocol*>(node);
    return coloured ? coloured->getOpacity() : 0;
}

// An action kept past its own end (it may be stopped later); the previous one is let go.
void keep(Action*& slot, Action* action) {
    if (action) action->retain();
    if (slot) slot->release();
    slot = action;
}

void removeFromStage(Node* node) {
    if (node && node->getParent()) node->removeFromParentAndCleanup(true);
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------------

MoneyTrain* MoneyTrain::createWithResponder(Ref* target, SEL_CallFuncO closedSelector, SEL_CallFuncO collectedSelector,
                                            double bet, int currency, SymbolRatesService* ratesService) {
    auto* train = new (std::nothrow) MoneyTrain();
    if (train && train->initWithResponder(target, closedSelector, collectedSelector, bet, currency, ratesService)) {
        train->autorelease();
        return train;
    }
    delete train;
    return nullptr;
}

bool MoneyTrain::init() {
    return initWithResponder(nullptr, nullptr, nullptr, 0.0, CURRENCY_COINS, nullptr);
}

bool MoneyTrain::initWithResponder(Ref* target, SEL_CallFuncO closedSelector, SEL_CallFuncO collectedSelector) {
    return initWithResponder(target, closedSelector, collectedSelector, 0.0, CURRENCY_COINS, nullptr);
}

bool MoneyTrain::initWithResponder(Ref* target, SEL_CallFuncO closedSelector, SEL_CallFuncO collectedSelector,
                                   double bet, int currency, SymbolRatesService* ratesService) {
    auto* stage = dynamic_cast<BaseStage*>(target);
    if (!stage) {
        SmartLogger::log("MoneyTrain::initWithResponder - the target is no slot stage");
        return false;
    }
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

    const bool shifted = g_sCurrentTheme == "football_fever" || g_sCurrentTheme == "spooky_treats" ||
                         g_sCurrentTheme == "cats";
    const Vec2 backgroundPoint = at(size, shifted ? 0.57f : 0.5f, 0.53f);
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
    for (Sprite* brakePart : {m_pStopOn, m_pStopOff, m_pHand, m_pTooltip}) {
        brakePart->setOpacity(0);
        addStageNode(brakePart, kBrakeZ);
    }

    m_pStopItem = MenuItem::create(this, menu_selector(MoneyTrain::onStopClick));
    const Size stopSize = m_pStopOn->getContentSize();
    m_pStopItem->setContentSize(Size(stopSize.width, stopSize.height + 2.f * m_pHand->getContentSize().height));
    m_pStopItem->setPosition(Vec2(1.03f * size.width - stopSize.width, 0.78f * size.height));
    m_pStopMenu = Menu::createWithItem(m_pStopItem);
    m_pStopMenu->setPosition(Vec2::ZERO);
    m_pStopMenu->setTouchPriority(ModalLayer::kTouchPriority);
    addChild(m_pStopMenu, kBrakeZ);

    m_bStopRequested = false;
    m_bFirstCar = true;
    m_bDoorsOpen = false;
    m_bBrakeReady = false;
    m_fCarCrossingTime = kCarCrossingTime;
    m_fSpeedFactor = Tools::getLeftMargin() * -2.243f / 1000.f + 2.74f;
    m_fLabelScaleBase = Tools::isHighRes() ? 1.0f : 0.5f;
    m_chestPoint = at(size, 0.5f, 0.55f);
    m_balancePoint = at(size, 0.2f, 0.95f);

    m_pSmallTrain = picture("Small-Train");
    m_pSmallTrain->retain();
    m_pSmallTrain->setScale(1.1f);
    m_pSmallTrain->setPosition(at(size, 0.15f, 0.7f));

    if (SoundHelper* sound = getSharedSoundHelper()) sound->playBehindReelsBkSoundWithFeatureTag(kFeature, true);
    startTimeline();
    LoadFinalTrainsOverTime();
    return true;
}

MoneyTrain::~MoneyTrain() {
    keep(m_pCurrentCarMove, nullptr);
    keep(m_pLightsAction, nullptr);
    keep(m_pBrakeBlinkAction, nullptr);
    keep(m_pHandBobAction, nullptr);
    if (m_pCurrentCar) m_pCurrentCar->release();
    if (m_pSmallTrain) m_pSmallTrain->release();
    if (m_pFirstFinalCar) m_pFirstFinalCar->release();
    for (Sprite* car : m_preparedCars) car->release();
    for (Sprite* door : m_preparedDoors) door->release();
}

Sprite* MoneyTrain::picture(const std::string& name) {
    const std::string path = Tools::imageNameByFeatureTag(name, kFeature);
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
    runAction(Sequence::create(DelayTime::create(kArrivalHorn), CallFunc::create([] {
                                   playFeatureEffect("train-horn-distance.mp3");
                               }),
                               nullptr));
    runAction(Sequence::create(DelayTime::create(kSmallTrainArrival), CallFunc::create([this] {
                                   if (!m_pSmallTrain || m_pSmallTrain->getParent()) return;
                                   addChild(m_pSmallTrain, 14);
                                   m_pSmallTrain->runAction(Sequence::create(
                                       DelayTime::create(2.5f), MoveBy::create(3.f, Vec2(0.8f * m_sizeWindow.width, 0.f)),
                                       RemoveSelf::create(true), nullptr));
                               }),
                               nullptr));
    runAction(Sequence::create(DelayTime::create(kPassingSound), CallFunc::create([this] {
                                   if (SoundHelper* sound = getSharedSoundHelper())
                                       m_nPassingSoundId = sound->playFeatureEffect("train-passing-close.mp3", kFeature);
                               }),
                               nullptr));
    runAction(Sequence::create(DelayTime::create(kCarsStart), CallFunc::create([this] {
                                   if (m_bStopRequested || m_pPopup) return;
                                   schedule(schedule_selector(MoneyTrain::runTrain),
                                            m_fCarCrossingTime * 2.02f / (4.f * m_fSpeedFactor));
                               }),
                               nullptr));
    runAction(Sequence::create(DelayTime::create(kBrakeShown), CallFunc::create([this] {
                                   fadeTo(m_pStopOff, 0.3f, 255);
                                   fadeTo(m_pHand, 0.3f, 255);
                                   fadeTo(m_pTooltip, 1.3f, 255);
                                   runHandBrake();
                               }),
                               nullptr));
}

void MoneyTrain::runTrain(float) {
    const char* name = kPassingCars[0];
    if (m_bFirstCar) {
        name = "QX_money-train_car-motion-blur_00";
        m_bFirstCar = false;
    } else {
        name = kPassingCars[RandomSource::nextModulo(3)];
    }
    Sprite* car = picture(name);
    const float carWidth = car->getContentSize().width;
    car->setPosition(Vec2(m_sizeWindow.width + 0.5f * carWidth, 0.68f * m_sizeWindow.height));
    addChild(car, 16);
    car->retain();
    if (m_pCurrentCar) m_pCurrentCar->release();
    m_pCurrentCar = car;
    Action* move = Sequence::create(
        MoveBy::create(m_fCarCrossingTime, Vec2(-(m_sizeWindow.width + carWidth * m_fSpeedFactor - 0.8f), 0.f)),
        RemoveSelf::create(true), nullptr);
    keep(m_pCurrentCarMove, move);
    car->runAction(move);

    if (!m_bStopRequested) return;
    unschedule(schedule_selector(MoneyTrain::runTrain));
    runFinalTrains();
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
    const float bob = 0.008f * m_sizeWindow.width;
    Action* hand = RepeatForever::create(Sequence::create(DelayTime::create(0.8f), MoveBy::create(0.5f, Vec2(0.f, -bob)),
                                                          DelayTime::create(0.8f), MoveBy::create(0.5f, Vec2(0.f, bob)),
                                                          nullptr));
    keep(m_pHandBobAction, hand);
    m_pHand->runAction(hand);
    m_bBrakeReady = true;
}

void MoneyTrain::onStopClick(Ref*) {
    if (!m_bBrakeReady || m_bStopRequested) return;
    if (m_pStopOn) m_pStopOn->setOpacity(255);
    if (m_pStopOff) m_pStopOff->setOpacity(0);
    m_bStopRequested = true;
}

// ---- the final train -----------------------------------------------------------------------------------------

void MoneyTrain::LoadFinalTrainsOverTime() {
    std::vector<FiniteTimeAction*> steps;
    steps.push_back(DelayTime::create(kFinalCarsStart));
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
    if (step < 1 || step > kPreparedCarSteps || static_cast<int>(m_preparedCars.size()) != step - 1) return;
    const CarRow& row = kRows[step - 1];
    Sprite* car = picture(row.car);
    car->retain();
    const bool chestCar = step == 7;
    const std::string carName = row.car;
    const bool fiveDoors = carName.compare(carName.size() - 2, 2, "05") == 0;
    for (int i = 0; i < 2; ++i) {
        if (!row.doors[i]) continue;
        Sprite* door = picture(row.doors[i]);
        door->retain();
        const Size carSize = car->getContentSize();
        float x = row.doors[1] ? (fiveDoors ? (i == 0 ? 0.39f : 0.59f) : (i == 0 ? 0.37f : 0.57f)) : 0.5f;
        door->setPosition(Vec2(x * carSize.width, 0.56f * carSize.height));
        car->addChild(door, chestCar ? 2 : 1);
        m_preparedDoors.push_back(door);
        if (chestCar) m_pChestCarDoors[i] = door;
    }
    if (chestCar) m_pChestCar = car;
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
    if (m_pCurrentCarMove) car->stopAction(m_pCurrentCarMove);
    fadeTo(m_pTooltip, 1.3f, 0);

    // Any car not prepared in time is prepared now.
    for (int step = static_cast<int>(m_preparedCars.size()) + 1; step <= kPreparedCarSteps; ++step)
        prepareFinalCar(step);

    const Size carSize = car->getContentSize();
    const Vec2 behind(1.5f * carSize.width, 0.5f * carSize.height);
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
        if (!first->getParent()) appearing->addChild(first);
    }

    std::vector<FiniteTimeAction*> braking;
    const float distance = -0.2f * (m_sizeWindow.width + carSize.width * m_fSpeedFactor);
    for (float step : kBrakeSteps) braking.push_back(MoveBy::create(m_fCarCrossingTime * step, Vec2(distance, 0.f)));
    car->runAction(Sequence::create(braking));

    const Vec2 sparksPoint = at(m_sizeWindow, 0.5f, 0.485f);
    runAction(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([this, sparksPoint] {
            const char* names[2] = {"trainSmoke", "trainSparks"};
            for (int i = 0; i < 2; ++i) {
                ParticleSystemQuad* emitter = Tools::emitterByFeatureWithFeature(names[i], kFeature);
                if (!emitter) continue;
                emitter->setAutoRemoveOnFinish(true);
                emitter->setPositionType(ParticleSystem::PositionType::FREE);
                emitter->setPosition(sparksPoint);
                addChild(emitter, 30 + i);
            }
            playFeatureEffect("train-stop.mp3");
        }),
        DelayTime::create(4.0f), CallFunc::create([this] {
            if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(m_nPassingSoundId);
        }),
        DelayTime::create(4.0f), CallFunc::create([this] {
            for (int i = 0; i < 2; ++i) {
                Sprite* door = m_pChestCarDoors[i];
                if (!door) continue;
                const float shift = 0.88f * door->getContentSize().width;
                door->runAction(MoveBy::create(0.7f, Vec2(i == 0 ? -shift : shift, 0.f)));
            }
            playFeatureEffect("train-steam.mp3");
            m_bDoorsOpen = true;
            onTrainOpen();
        }),
        nullptr));
}

// ---- the chest and the reward ---------------------------------------------------------------------------------

MoneyTrain::ChestKind MoneyTrain::drawChestKind(int bothOdds, int coinOdds, int gemOdds) {
    const int64_t weights[3] = {bothOdds > 0 ? bothOdds : 0, coinOdds > 0 ? coinOdds : 0, gemOdds > 0 ? gemOdds : 0};
    const int64_t total = weights[0] + weights[1] + weights[2];
    if (total <= 0 || total > static_cast<int64_t>(UINT32_MAX)) {
        SmartLogger::log("MoneyTrain::drawChestKind - chest odds %d, %d, %d: the coin chest", bothOdds, coinOdds,
                         gemOdds);
        return CHEST_COIN;
    }
    int64_t remainder = RandomSource::nextModulo(static_cast<uint32_t>(total));
    for (int i = 0; i < 3; ++i) {
        remainder -= weights[i];
        if (remainder < 0) return static_cast<ChestKind>(i);
    }
    return CHEST_COIN;
}

MoneyTrain::ChestKind MoneyTrain::getChestKind() const {
    if (m_bBothChest) return CHEST_BOTH;
    if (m_bCoinChest) return CHEST_COIN;
    if (m_bGemChest) return CHEST_GEM;
    return CHEST_NONE;
}

void MoneyTrain::initPrizeOdds() {
    SymbolRatesService* rates = m_pRatesService;
    if (rates) {
        m_nBothChestOdds = rates->returnMoneyTrainBothChestOdds();
        m_nCoinChestOdds = rates->returnMoneyTrainCoinChestOdds();
        m_nGemChestOdds = rates->returnMoneyTrainGemChestOdds();
        m_nCoinBothFactor = rates->returnMoneyTrainCoinBothFactor();
        m_nGemBothFactor = rates->returnMoneyTrainGemBothFactor();
        m_nCoinFactor = rates->returnMoneyTrainCoinFactor();
        m_nGemFactor = rates->returnMoneyTrainGemFactor();
        m_lMaxCoinsReward = rates->returnMoneyTrainMaxCoinsReward();
    } else {
        SmartLogger::log("MoneyTrain::initPrizeOdds - no odds service: the coin chest without a reward");
    }
    const ChestKind kind = drawChestKind(m_nBothChestOdds, m_nCoinChestOdds, m_nGemChestOdds);
    m_bBothChest = kind == CHEST_BOTH;
    m_bCoinChest = kind == CHEST_COIN;
    m_bGemChest = kind == CHEST_GEM;
}

void MoneyTrain::setReward() {
    const double bet = m_dBet;
    const auto wholeGems = [](double gems) {
        // Truncated toward zero; far past the cap stays the cap.
        return gems >= kMaxGemReward ? kMaxGemReward : static_cast<int>(gems);
    };
    if (m_eCurrency == CURRENCY_COINS) {
        if (m_bBothChest) {
            m_dCoinReward = bet * m_nCoinBothFactor;
            const int gems = wholeGems(std::floor(bet * m_nGemBothFactor / 10000.0));
            m_nGemReward = gems < 1 ? 1 : gems;
        } else if (m_bCoinChest) {
            m_dCoinReward = bet * m_nCoinFactor;
        } else if (m_bGemChest) {
            const int gems = wholeGems(std::floor(bet * m_nGemFactor / 10000.0));
            m_nGemReward = gems == 0 ? 1 : gems;
        }
    } else if (m_eCurrency == CURRENCY_GEMS) {
        if (m_bBothChest) {
            m_dCoinReward = bet * m_nCoinBothFactor * 10000.0;
            m_nGemReward = wholeGems(bet * m_nGemBothFactor);
        } else if (m_bCoinChest) {
            m_dCoinReward = bet * m_nCoinFactor;
        } else if (m_bGemChest) {
            m_nGemReward = wholeGems(bet * m_nGemFactor);
        }
    }
    // A negative bet or factor would take coins or gems away: nothing is won then.
    if (!(m_dCoinReward > 0.0)) m_dCoinReward = 0.0;
    if (m_nGemReward < 0) m_nGemReward = 0;
    if (m_dCoinReward >= static_cast<double>(m_lMaxCoinsReward)) m_dCoinReward = static_cast<double>(m_lMaxCoinsReward);
}

void MoneyTrain::onTrainOpen() {
    removeFromStage(m_pStopOff);
    removeFromStage(m_pTooltip);
    m_pStopOff = nullptr;
    m_pTooltip = nullptr;
    // The lever goes on its own once faded; the train keeps no pointer to it.
    if (Sprite* lever = m_pStopOn) lever->runAction(Sequence::create(FadeOut::create(1.3f), RemoveSelf::create(true), nullptr));
    m_pStopOn = nullptr;
    fadeTo(m_pHand, 1.0f, 0);
    if (m_pStopMenu) m_pStopMenu->setEnabled(false);

    initPrizeOdds();
    if (m_pChestCar) {
        m_pChestInCar = picture("QX_money-train_chest-coins_small");
        const Size size = m_pChestCar->getContentSize();
        m_pChestInCar->setPosition(Vec2(0.47f * size.width, 0.51f * size.height));
        m_pChestCar->addChild(m_pChestInCar, 1);
    }
    runAction(Sequence::create(FadeTo::create(2.f, 0), CallFunc::create([this] {
                                   m_pOverlay = LayerColor::create(Color4B(0, 0, 0, 0), m_sizeWindow.width,
                                                                   m_sizeWindow.height);
                                   m_pOverlay->setAnchorPoint(Vec2::ZERO);
                                   m_pOverlay->setPosition(Vec2::ZERO);
                                   m_pOverlay->setTag(kOverlayTag);
                                   addStageNode(m_pOverlay, 0);
                                   m_pOverlay->runAction(FadeTo::create(0.5f, 150));
                                   DisplayWinningScreen();
                               }),
                               nullptr));
}

LabelBMFont* MoneyTrain::rewardLabel() {
    LabelBMFont* label = nullptr;
    const std::string font = Tools::fontNameByFeatureWithFeatureWithNoCache("FeatureFontBig", kFeature);
    if (FileUtils::getInstance()->isFileExist(font)) label = LabelBMFont::create("0", font);
    // Without the package's font the amounts still show, in the app's number font.
    if (!label) label = LabelBMFont::create("0", Tools::fontNameForName("generic-numbers-font-regular"));
    if (label) label->setScale(0.8f * m_fLabelScaleBase);
    return label;
}

void MoneyTrain::fadeInLater(Node* node) {
    if (!node) return;
    setOpacityOf(node, 0);
    node->runAction(Sequence::create(DelayTime::create(1.f), FadeIn::create(0.5f), nullptr));
}

void MoneyTrain::DisplayWinningScreen() {
    const Size& size = m_sizeWindow;
    m_balancePoint = at(size, 0.2f, 0.95f);
    m_dCoinReward = 0.0;
    m_nGemReward = 0;
    m_chestPoint = at(size, 0.5f, 0.55f);

    m_pPopup = picture("win_bg-Popup");
    m_pPopup->setPosition(at(size, 0.51f, 0.62f));
    addStageNode(m_pPopup, kPopupZ);
    const char* lights[3] = {"Light_green", "Light_red", "Light_yellow"};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            Sprite* light = picture(lights[i]);
            light->setPosition(Vec2((side == 0 ? 0.23f : 0.78f) * size.width, 0.33f * size.width));
            light->setOpacity(0);
            addStageNode(light, kPopupZ);
            m_pLights[side * 3 + i] = light;
        }
    }
    const Size popupSize = m_pPopup->getContentSize();
    const auto inPopup = [&popupSize](float a, float b) { return Vec2(a * popupSize.width, b * popupSize.height); };
    m_pRewardBox = picture("Reward_Box-Large");
    m_pRewardBox->setPosition(inPopup(0.48f, 0.04f));
    m_pPopup->addChild(m_pRewardBox, 22);
    m_pMainLabel = rewardLabel();
    m_pSecondaryLabel = rewardLabel();
    for (LabelBMFont* label : {m_pMainLabel, m_pSecondaryLabel}) {
        if (!label) continue;
        label->setPosition(inPopup(0.5f, 0.035f));
        m_pPopup->addChild(label, 23);
    }
    m_pCoinIcon = picture("coin-reward");
    m_pCoinIcon->setPosition(inPopup(0.27f, 0.04f));
    m_pPopup->addChild(m_pCoinIcon, 22);
    m_pGemIcon = picture("gem-reward");
    m_pGemIcon->setPosition(inPopup(0.27f, 0.04f));
    m_pPopup->addChild(m_pGemIcon, 22);

    Sprite** chests[3] = {&m_pChestBoth, &m_pChestCoin, &m_pChestGems};
    const char* chestNames[3] = {"chestBoth", "chestCoin", "chestGems"};
    for (int i = 0; i < 3; ++i) {
        *chests[i] = picture(chestNames[i]);
        (*chests[i])->setPosition(m_chestPoint);
        (*chests[i])->setScale(0.6f);
        addStageNode(*chests[i], kPopupZ);
    }
    for (Node* node : std::initializer_list<Node*>{m_pPopup, m_pRewardBox, m_pMainLabel, m_pSecondaryLabel,
                                                   m_pCoinIcon, m_pGemIcon, m_pChestBoth, m_pChestCoin, m_pChestGems})
        setOpacityOf(node, 0);

    m_bCollected = false;
    if (getChestKind() == CHEST_NONE) initPrizeOdds();
    setReward();
    if (m_bBothChest) {
        dispRewardLabel(m_dCoinReward);
        dispRewardSecondaryLabel(m_nGemReward);
    } else if (m_bCoinChest) {
        dispRewardLabel(m_dCoinReward);
    } else if (m_bGemChest) {
        dispRewardLabel(m_nGemReward);
    }
    reportAnalytics();

    m_pCollectItem = MenuItemImage::create(Tools::imageNameByFeatureTag("bt_collect-static", kFeature),
                                           Tools::imageNameByFeatureTag("bt_collect-pressed", kFeature),
                                           Tools::imageNameByFeatureTag("bt_collect-static", kFeature), this,
                                           menu_selector(MoneyTrain::onCollectClick));
    if (!m_pCollectItem) {
        SmartLogger::log("MoneyTrain::DisplayWinningScreen - the collect button's pictures are missing");
        m_pCollectItem = MenuItemImage::create();
        m_pCollectItem->setTarget(this, menu_selector(MoneyTrain::onCollectClick));
        m_pCollectItem->setContentSize(Size(0.2f * size.width, 0.1f * size.height));
    }
    m_pCollectItem->setPosition(at(size, 0.5f, 0.23f));
    m_pCollectMenu = Menu::createWithItem(m_pCollectItem);
    m_pCollectMenu->setPosition(Vec2::ZERO);
    m_pCollectMenu->setTouchPriority(ModalLayer::kTouchPriority);
    addStageNode(m_pCollectMenu, kCollectZ);

    std::vector<Node*> shown;
    if (m_bBothChest) {
        shown = {m_pChestBoth, m_pRewardBox, m_pPopup, m_pCoinIcon, m_pMainLabel, m_pSecondaryLabel, m_pGemIcon};
        if (m_pMainLabel) m_pMainLabel->setPosition(inPopup(0.4f, 0.035f));
        if (m_pSecondaryLabel) m_pSecondaryLabel->setPosition(inPopup(0.65f, 0.035f));
        m_pGemIcon->setPosition(inPopup(0.55f, 0.04f));
        m_pCoinIcon->setPosition(inPopup(0.25f, 0.04f));
    } else if (m_bCoinChest) {
        shown = {m_pPopup, m_pRewardBox, m_pChestCoin, m_pCoinIcon, m_pMainLabel};
    } else {
        shown = {m_pPopup, m_pRewardBox, m_pChestGems, m_pGemIcon, m_pMainLabel};
    }
    for (Node* node : shown) fadeInLater(node);  // a missing label is skipped there
    fadeInLater(m_pCollectItem);

    runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([this] {
                                   playFeatureEffect("choir-win.mp3");
                                   if (ParticleSystemQuad* poof = Tools::emitterByFeatureWithFeature("poof1", kFeature)) {
                                       poof->setAutoRemoveOnFinish(true);
                                       poof->setPositionType(ParticleSystem::PositionType::FREE);
                                       poof->setPosition(at(m_sizeWindow, 0.5f, 0.5f));
                                       addChild(poof, 30);
                                   }
                                   runLights();
                               }),
                               nullptr));
}

void MoneyTrain::runLights() {
    // Red, yellow, green in turn, each 0.5 s, on both sides; the other lights off.
    auto only = [this](int colour) {
        return CallFunc::create([this, colour] {
            for (int i = 0; i < 6; ++i)
                if (m_pLights[i]) m_pLights[i]->setOpacity(i % 3 == colour ? 255 : 0);
        });
    };
    Action* lights = RepeatForever::create(Sequence::create(only(1), DelayTime::create(0.5f), only(2),
                                                            DelayTime::create(0.5f), only(0), DelayTime::create(0.5f),
                                                            nullptr));
    keep(m_pLightsAction, lights);
    runAction(lights);
}

void MoneyTrain::dispRewardLabel(double amount) {
    if (m_pMainLabel)
        m_pMainLabel->setString(
            ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(std::trunc(amount)));
}

void MoneyTrain::dispRewardSecondaryLabel(double amount) {
    if (m_pSecondaryLabel)
        m_pSecondaryLabel->setString(
            ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(std::trunc(amount)));
}

void MoneyTrain::reportAnalytics() {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create("money_train"), "behind_reels_type");
    parameters->setObject(Double::create(m_dCoinReward), "coins_reward");
    parameters->setObject(Integer::create(m_nGemReward), "gems_reward");
    const char* chest = m_bBothChest ? "both_chest" : m_bCoinChest ? "coin_chest" : "gem_chest";
    parameters->setObject(String::create(chest), "chest_type");
    AnalyticX::reportQXEvent("BEHIND_REELS", "parameters", parameters);
}

// ---- collect and hand-back -------------------------------------------------------------------------------------

void MoneyTrain::onCollectClick(Ref*) {
    if (m_bCollected) return;
    m_bCollected = true;
    if (m_pCollectItem) {
        m_pCollectItem->stopAllActions();
        m_pCollectItem->runAction(FadeOut::create(0.5f));
        m_pCollectItem->setEnabled(false);
    }
    shootCurrencyAtBalance();
    SmartLogger::log("MoneyTrain - user collected reward");
    runAction(Sequence::create(DelayTime::create(kAssetsRemovalDelay),
                               CallFunc::create([this] { removeAssetsFromBaseStage(); }),
                               DelayTime::create(kCallbackDelay - kAssetsRemovalDelay),
                               CallFunc::create([this] { removeLayerOnDelay(); }), nullptr));
}

void MoneyTrain::shootCurrencyAtBalance() {
    if (m_bCoinChest || m_bBothChest) shootCoinsAtBalance(kCoinsFlown);
    if (m_bGemChest || m_bBothChest) shootGemsAtBalance(m_nGemReward);
}

void MoneyTrain::flyToBalance(const std::string& pictureName, const Vec2& target, int count) {
    m_balancePoint = target;
    for (int i = 0; i < count; ++i) {
        Sprite* piece = picture(pictureName);
        piece->setVisible(false);
        piece->setPosition(m_chestPoint);
        addStageNode(piece, kFlyingZ);
        BezierConfig curve;
        curve.controlPoint_1 = Vec2(target.x + 60.f, target.y);
        curve.controlPoint_2 = Vec2(target.x + 20.f, target.y);
        curve.endPosition = target;
        const float flight = 1.f / static_cast<float>(RandomSource::nextModulo(5) + 1);
        // The piece ends on its own sequence: it lives on the stage, not on the train.
        piece->runAction(Sequence::create(DelayTime::create(0.1f * i), Show::create(),
                                          BezierTo::create(flight, curve), CallFunc::create([] {
                                              if (SoundHelper* sound = getSharedSoundHelper())
                                                  sound->playEffect("Sound/StageSelect/coin_collect.mp3");
                                          }),
                                          RemoveSelf::create(true), nullptr));
    }
}

void MoneyTrain::shootCoinsAtBalance(int count) {
    flyToBalance("coin_collect", at(m_sizeWindow, 0.2f, 0.95f), count);
    creditCoins();
}

void MoneyTrain::shootGemsAtBalance(int count) {
    flyToBalance("gem", at(m_sizeWindow, 0.35f, 0.95f), count);
    creditGems();
}

void MoneyTrain::creditCoins() {
    SmartLogger::log("user collected Behind Reels experience prize, with %.2f Coins", m_dCoinReward);
    if (!m_pStage || !(m_dCoinReward > 0.0)) return;
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS) {
        m_pStage->addToBlackDiamondsAndSave(static_cast<int64_t>(m_dCoinReward), "MoneyTrain::shootCoinsAtBalance");
    } else {
        m_pStage->addToBalanceAndSave(m_dCoinReward, "MoneyTrain::shootCoinsAtBalance");
    }
}

void MoneyTrain::creditGems() {
    SmartLogger::log("user collected Behind Reels experience prize, with %d Gems", m_nGemReward);
    if (m_pStage && m_nGemReward > 0) m_pStage->addToGemsAndSave(m_nGemReward, "MoneyTrain::shootGemsAtBalance");
}

void MoneyTrain::calcAndShootReward() {
    if (m_bCollected) return;
    m_bCollected = true;
    initPrizeOdds();
    m_dCoinReward = 0.0;
    m_nGemReward = 0;
    setReward();
    reportAnalytics();
    shootCurrencyAtBalance();
    Ref* target = m_pResponderTarget;
    SEL_CallFuncO collected = m_pfnCollectedSelector;
    m_pResponderTarget = nullptr;
    m_pfnClosedSelector = nullptr;
    m_pfnCollectedSelector = nullptr;
    if (!target || !collected) return;
    Array* rewards = Array::create();
    rewards->addObject(Number::create(m_dCoinReward));
    rewards->addObject(Number::createWithLong(m_nGemReward));
    retain();
    target->retain();
    (target->*collected)(rewards);
    target->release();
    release();
}

void MoneyTrain::removeAssetsFromBaseStage() {
    if (m_pLightsAction) stopAction(m_pLightsAction);
    std::vector<Node*> fading = {m_pOverlay, m_pPopup, m_pMainLabel, m_pRewardBox, m_pCoinIcon};
    for (Sprite* light : m_pLights) fading.push_back(light);
    if (opacityOf(m_pSecondaryLabel) > 0) fading.push_back(m_pSecondaryLabel);
    if (opacityOf(m_pGemIcon) > 0) fading.push_back(m_pGemIcon);
    fading.push_back(m_bBothChest ? m_pChestBoth : m_bCoinChest ? m_pChestCoin : m_pChestGems);
    for (Node* node : fading) fadeTo(node, 1.f, 0);
    runAction(Sequence::create(DelayTime::create(1.5f), CallFunc::create([this] {
                                   removeStageNodes();
                                   for (Sprite* car : m_preparedCars) car->release();
                                   for (Sprite* door : m_preparedDoors) door->release();
                                   m_preparedCars.clear();
                                   m_preparedDoors.clear();
                                   m_pChestCar = nullptr;
                                   m_pChestCarDoors[0] = m_pChestCarDoors[1] = nullptr;
                               }),
                               nullptr));
}

void MoneyTrain::removeStageNodes() {
    const auto drop = [](auto*& piece) {
        removeFromStage(piece);
        piece = nullptr;
    };
    drop(m_pStopOn);
    drop(m_pStopOff);
    drop(m_pHand);
    drop(m_pTooltip);
    drop(m_pPopup);
    drop(m_pChestBoth);
    drop(m_pChestCoin);
    drop(m_pChestGems);
    drop(m_pOverlay);
    drop(m_pCollectMenu);
    for (Sprite*& light : m_pLights) drop(light);
    // Children of the popup and the collect menu, gone with them.
    m_pMainLabel = m_pSecondaryLabel = nullptr;
    m_pRewardBox = m_pCoinIcon = m_pGemIcon = nullptr;
    m_pCollectItem = nullptr;
}

void MoneyTrain::onExit() {
    if (m_pStage && m_pStage->isRunning()) removeStageNodes();
    BehindReels::onExit();
}

void MoneyTrain::removeLayerOnDelay() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    notifyResponderWithRewards(m_dCoinReward, m_nGemReward);
}

void MoneyTrain::removeSprite(Node* sprite) {
    removeFromStage(sprite);
}

void MoneyTrain::removeLayer(Node*, Sprite* sprite) {
    if (sprite && sprite->getParent() == this) removeChild(sprite, true);
    setTouchEnabled(false);
}
