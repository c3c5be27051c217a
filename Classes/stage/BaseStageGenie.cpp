// The genie: after a losing spin without wilds it rises from its lamp over the darkened machine, turns a
// few symbols into wilds and leaves; the stop processing then runs again on the changed grid.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/AudioEngine.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Plays the show as timed actions, from the draw of the wild count to the return of control to the
// spin. dispGenie builds the nodes, collects the changeable symbols in m_pSurpriseSymbols and
// schedules the later steps as multiples of one time factor. For each wild,
// genieRandomSymbolChange takes a symbol out of that array and gives it the wild's info at once,
// while fire and picture follow. removeGenie ends the show, also when it could not be built: it
// clears nodes and array and calls processStopSpin last. The emitter helpers ignore a null node.
constexpr int kWildType = 15;
// These values stack the show from back to front: darkness and fire walls 98, raised symbols 99,
// the fire on a symbol 100, smoke 101, genie and lamp 102. A symbol left at or below 98 would not
// stand out from the darkness.
constexpr int kGenieZOrder = 102;
constexpr int kSmokeZOrder = 101;
constexpr int kFireOverSymbolZOrder = 100;
constexpr int kRaisedSymbolZOrder = 99;
constexpr int kDarkLayerZOrder = 98;
constexpr int kSymbolZOrder = 2;
// A stand-in of the genie's size when its picture cannot be loaded, so the show keeps its geometry.
constexpr float kGenieStandInWidth = 300.f;
constexpr float kGenieStandInHeight = 400.f;

// Types 11 to 15 are not offered to the genie. The wild's own type 15 is among them, so no flight
// is spent on a symbol that is a wild already.
bool genieNeverChanges(int type) {
    return type >= 11 && type <= 15;
}

// Gives fixed notation with six decimals, so 0.25 becomes 0.250000. snprintf cuts a text that does
// not fit the buffer instead of writing past it.
std::string sixDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

constexpr const char* kGenie = "Others/Genie/genie";
constexpr const char* kGenieLamp = "Others/Genie/genie-lamp";

Sprite* genieSprite(const char* name, float standInWidth, float standInHeight) {
    Sprite* sprite = Sprite::create(Tools::imageNameForName(name));
    if (sprite) return sprite;
    SmartLogger::log("BaseStage::dispGenie - no image %s", name);
    sprite = Sprite::create();
    if (sprite) sprite->setContentSize(Size(standInWidth, standInHeight));
    return sprite;
}

// Returns null when the effect cannot be had. dispGenie stores that null as it is, since the start
// and finish helpers accept it.
ParticleSystemQuad* genieEmitter(Node* parent, const char* name, const Vec2& position, int zOrder) {
    ParticleSystemQuad* emitter = Tools::emitterForName(name);
    if (!emitter) {
        SmartLogger::log("BaseStage::dispGenie - no emitter %s", name);
        return nullptr;
    }
    // Created stopped; it removes itself only once it has been stopped for good (finishEmitter): an idle
    // emitter with remove-on-finish would leave before its turn.
    emitter->setPosition(position);
    parent->addChild(emitter, zOrder);
    emitter->stopSystem();
    return emitter;
}

// Stops the emitter, which then leaves once its last particles are gone; the caller forgets it.
void finishEmitter(BaseStage* stage, Node*& emitter) {
    // A null emitter fails the cast and is skipped. So the smoke can be finished after the rise
    // and once more in removeGenie without harm.
    if (auto* particles = dynamic_cast<ParticleSystem*>(emitter)) {
        // Set before the stop, so that the flag is already in place when the last particle dies.
        particles->setAutoRemoveOnFinish(true);
        stage->removeBackgroundEmitter(stage, particles);
    }
    emitter = nullptr;
}

}  // namespace

// Draws from min up to but not including max: with 2 and 5 the span is 3, the draw adds 0 to 2,
// and the result is 2, 3 or 4. Without the rates service both limits are 0, so the show runs with
// no wilds.
int BaseStage::drawGenieWildCount() {
    const int minWilds = m_pSymbolRatesService ? m_pSymbolRatesService->returnGenieMinWilds() : 0;
    const int maxWilds = m_pSymbolRatesService ? m_pSymbolRatesService->returnGenieMaxWilds() : 0;
    if (maxWilds <= minWilds) {
        SmartLogger::log("BaseStage::drawGenieWildCount - max %d not above min %d, %d wilds", maxWilds, minWilds,
                         minWilds);
        return minWilds;
    }
    // The subtraction is done in 64 bits because the difference of two ints can exceed the range
    // of int. With max above min it is positive and fits uint32_t.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxWilds) - minWilds);
    return minWilds + static_cast<int>(RandomSource::nextModulo(span));
}

void BaseStage::setVisibleSymbolsZOrder(int zOrder) {
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = getSymbolAtRow(row, reel);
            Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
            // Only pictures that are direct children of the stage can be reordered by it; an empty
            // cell or a picture with another parent is left alone.
            if (picture && picture->getParent() == this) reorderChild(picture, zOrder);
        }
    }
}

// Uses the same name constants as dispGenie, so the pictures loaded ahead are the ones the show
// asks for.
void BaseStage::preloadGeniePictures() {
    TextureCache::getInstance()->preloadImages({Tools::imageNameForName(kGenie), Tools::imageNameForName(kGenieLamp)});
}

void BaseStage::dispGenie() {
    NotificationCenter::getInstance()->postNotification("BASESTAGE_GENIE_EVENT_START");
    Tools::logEvent("Got Genie");
    // The due flag is down before anything can fail, so it is already cleared when removeGenie
    // runs the stop processing again.
    m_bGenieDue = false;
    m_fGenieSoundPitch = 1.f;
    g_nSpinsCountOnGenie = g_nSpinCount;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->fadeInMusic(this);
        sound->playGenieBkSound();
    }
    if (m_pSurpriseSymbols) m_pSurpriseSymbols->removeAllObjects();

    const int wilds = drawGenieWildCount();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("bet");
    // The writer copies the text into its buffer during the call, so the temporary string may die
    // at the end of the statement. All three values go out as JSON strings, not numbers.
    writer.String(sixDecimals(m_dBet).c_str());
    writer.Key("genieWilds");
    writer.String(std::to_string(wilds).c_str());
    writer.Key("total_bet");
    writer.String(sixDecimals(m_dTotalBet).c_str());
    writer.EndObject();
    AnalyticX::reportQXEvent("GENIE", m_pSymbolRatesService ? m_pSymbolRatesService->getOddsID() : "NO_ODDS",
                             std::string("parameters=") + buffer.GetString());
    SmartLogger::log("user won genie with %d wilds", wilds);

    const float t = getGenieTimeFactor();
    const Size win = Director::getInstance()->getWinSize();
    // Half of the width beyond 960: a window 1136 wide gives 88, one 960 wide gives 0, a narrower
    // one a negative value.
    const float offset = (win.width - 960.f) * 0.5f;
    const float left = Tools::getLeftMargin();

    Sprite* genie = genieSprite(kGenie, kGenieStandInWidth, kGenieStandInHeight);
    Sprite* lamp = genieSprite(kGenieLamp, kGenieStandInWidth * 0.5f, kGenieStandInHeight * 0.25f);
    Node* timeline = Node::create();
    // Checked before any of the three is added to the stage or stored in a member, so removeGenie
    // has no half-built show to take down.
    if (!genie || !lamp || !timeline) {
        // Nothing can be shown: hand the spin back at once rather than hold it for ever.
        SmartLogger::log("BaseStage::dispGenie - the genie cannot be built");
        removeGenie(this, nullptr);
        return;
    }
    const Size genieSize = genie->getContentSize();
    // The anchor is on the left edge, so the resting point subtracts half the width to centre the
    // genie. With 0.7 in height, a genie 400 high reaches from 160 below the window's middle to
    // 240 above it.
    genie->setAnchorPoint(Vec2(0.f, 0.7f));
    const Vec2 restingPoint(win.width * 0.5f - genieSize.width * 0.5f - left,
                            win.height * 0.5f + genieSize.height * 0.3f);
    genie->setPosition(restingPoint);
    addChild(genie, kGenieZOrder);
    m_pGenie = genie;

    lamp->setAnchorPoint(Vec2(0.f, 0.5f));
    const Vec2 lampPoint(win.width - offset - genieSize.width * 0.5f, genieSize.height * 0.2f);
    lamp->setPosition(lampPoint);
    addChild(lamp, kGenieZOrder);
    m_pGenieLamp = lamp;
    addChild(timeline);
    m_pGenieTimeline = timeline;

    m_pSurpriseDarkLayer = Tools::initOpaqueBGEffect(this, 1.f, 150.f, true);
    if (m_pSurpriseDarkLayer) {
        reorderChild(m_pSurpriseDarkLayer, kDarkLayerZOrder);
    }

    ParticleSystemQuad* smoke = genieEmitter(this, "blueSmoke", lampPoint, kSmokeZOrder);
    m_pGenieSmoke = smoke;
    struct Wall {
        Vec2 position;
        bool horizontal;
        float angle;
        float startSize;
    };
    const Wall walls[4] = {
        {Vec2(left, win.height), true, 270.f, 200.f},
        {Vec2(win.width * 0.5f + left, 0.f), true, 90.f, 300.f},
        {Vec2(left - offset, win.height * 0.5f), false, 0.f, 250.f},
        {Vec2(win.width - offset + left, win.height * 0.5f), false, 180.f, 250.f},
    };
    for (int i = 0; i < 4; ++i) {
        ParticleSystemQuad* wall = genieEmitter(this, "fireWallEffect", walls[i].position, kDarkLayerZOrder);
        m_pGenieFireWalls[i] = wall;
        if (!wall) continue;
        // The effect's own vertical variance serves as the thickness of the wall. A horizontal
        // wall spreads over the window's width, a vertical one over its height, with the thickness
        // on the other axis.
        const float variance = wall->getPosVar().y;
        wall->setPosVar(walls[i].horizontal ? Vec2(win.width, variance) : Vec2(variance, win.height));
        wall->setAngle(walls[i].angle);
        wall->setStartSize(walls[i].startSize);
    }

    // Lifts the symbols above the dark layer, so they stay bright while the rest is dimmed;
    // removeGenie puts them back.
    setVisibleSymbolsZOrder(kRaisedSymbolZOrder);
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = getSymbolAtRow(row, reel);
            SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
            if (info && !genieNeverChanges(info->getNType()) && m_pSurpriseSymbols)
                m_pSurpriseSymbols->addObject(symbol);
        }
    }

    lamp->setOpacity(0);
    // With the time factor t, the lamp fades in from 2t to 3t, then the smoke starts. The lamp
    // fades out from 8t to 9t, once the genie has arrived.
    lamp->runAction(Sequence::create(DelayTime::create(2.f * t), FadeIn::create(t),
                                     CallFunc::create([this]() { startBackgroundEmitter(this, m_pGenieSmoke); }),
                                     nullptr));
    lamp->runAction(Sequence::create(DelayTime::create(8.f * t), FadeOut::create(t), nullptr));

    genie->setOpacity(0);
    genie->setScale(0.f);
    genie->setPosition(lampPoint);
    // Fade, growth and flight are separate actions that run side by side from 3t to 8t. The
    // flight's sequence also lights the fire walls at its start and ends the smoke on arrival.
    genie->runAction(Sequence::create(DelayTime::create(3.f * t), FadeIn::create(5.f * t), nullptr));
    genie->runAction(Sequence::create(DelayTime::create(3.f * t), ScaleTo::create(5.f * t, 1.f), nullptr));
    genie->runAction(Sequence::create(DelayTime::create(3.f * t), CallFunc::create([this]() {
                                          for (Node* wall : m_pGenieFireWalls) startBackgroundEmitter(this, wall);
                                      }),
                                      MoveTo::create(5.f * t, restingPoint),
                                      CallFunc::create([this]() { finishEmitter(this, m_pGenieSmoke); }), nullptr));

    // The flights run on the stage's timeline node: it lives as long as the show.
    for (int k = 1; k <= wilds; ++k) {
        // Flight k starts at 5t times (k + 1): the first at 10t, after the rise has ended at 8t,
        // the second at 15t. A flight takes 2t, so one is over before the next begins.
        timeline->runAction(Sequence::create(DelayTime::create(t * 5.f * static_cast<float>(k + 1)),
                                             CallFunc::create([this]() { genieRandomSymbolChange(this, m_pGenie); }),
                                             nullptr));
    }

    // The leave starts one interval after the last flight: three wilds fly at 10t, 15t and 20t,
    // and a is 25. Below one wild the value stays at 10, so the rise can still finish.
    const float a = wilds < 1 ? 10.f : 5.f * static_cast<float>(wilds + 2);
    const Vec2 leavingPoint(win.width * 0.5f - genieSize.width * 0.5f, win.height * 0.5f + genieSize.height * 0.3f);
    genie->runAction(Sequence::create(DelayTime::create(t * a), DelayTime::create(t),
                                      MoveTo::create(2.f * t, leavingPoint), DelayTime::create(t),
                                      FadeOut::create(3.f * t), nullptr));
    // Kept in step with the genie's leave. With a at 25 the walls are stopped at 28t, as the genie
    // ends its move, and removeGenie runs at 32t, when its fade is complete. Change both sequences
    // together.
    timeline->runAction(Sequence::create(
        DelayTime::create(t * a), DelayTime::create(3.f * t), CallFunc::create([this]() {
            for (Node*& wall : m_pGenieFireWalls) finishEmitter(this, wall);
        }),
        DelayTime::create(4.f * t), CallFunc::create([this]() { removeGenie(this, m_pGenie); }), nullptr));
}

// Does nothing when the genie is gone or no candidate is left, so more wilds than changeable
// symbols simply leave the later flights out.
void BaseStage::genieRandomSymbolChange(Ref* sender, Ref* genieRef) {
    (void)sender;
    auto* genie = dynamic_cast<Node*>(genieRef);
    if (!genie || !m_pSurpriseSymbols || m_pSurpriseSymbols->count() == 0) return;
    const size_t index = RandomSource::nextModulo(static_cast<uint32_t>(m_pSurpriseSymbols->count()));
    auto* symbol = dynamic_cast<SymbolSprite*>(m_pSurpriseSymbols->objectAtIndex(index));
    if (!symbol) return;
    // Held by the steps below until they have run or are dropped with the timeline.
    const RefPtr<SymbolSprite> held(symbol);
    // Taken out of the array so that a later flight cannot pick the same symbol again.
    m_pSurpriseSymbols->removeObjectAtIndex(index);
    // The evaluation sees the wild from now on; the picture changes after the fire.
    if (SymbolInfo* wild = getSymbolInfoAt(kWildType)) symbol->setSymbolInfo(wild);

    const float t = getGenieTimeFactor();
    Sprite* picture = symbol->getM_sprite();
    const Vec2 target = picture ? picture->getPosition() : genie->getPosition();
    // The flight takes t, the pause 0.3t and the swing to the left 0.2t, so the touch sounds at
    // 1.5t. The swing back and the last pause end it at 2t.
    genie->runAction(Sequence::create(MoveTo::create(t, Vec2(target.x + 20.f, target.y)), DelayTime::create(0.3f * t),
                                      MoveBy::create(0.2f * t, Vec2(-20.f, 0.f)),
                                      CallFunc::create([this]() { playGenieTouchesSymbolEffect(); }),
                                      MoveBy::create(0.2f * t, Vec2(20.f, 0.f)), DelayTime::create(0.3f * t), nullptr));
    // On the timeline, not on the picture: changing the symbol replaces its picture.
    Node* timeline = m_pGenieTimeline ? m_pGenieTimeline : this;
    // Timed to the genie's flight: the fire starts at 1.5t with the touch, and the picture changes
    // at 2t, under the flames.
    timeline->runAction(Sequence::create(
        DelayTime::create(1.5f * t), CallFunc::create([this, held]() { addFireOverSymbol(this, held.get()); }),
        DelayTime::create(0.5f * t), CallFunc::create([this, held]() { changeSymbolToWild(this, held.get()); }),
        nullptr));
}

void BaseStage::changeSymbolToWild(Ref* sender, SymbolSprite* symbol) {
    (void)sender;
    changeSymbol(symbol, kWildType);
}

// Each touch sounds higher than the one before: 1.0, 1.2, 1.4 and so on. dispGenie sets the pitch
// back to 1 for a new show.
void BaseStage::playGenieTouchesSymbolEffect() {
    AudioEngine::getInstance()->playEffect("Sound/Genie/genie_turns_wild.mp3", false, m_fGenieSoundPitch);
    m_fGenieSoundPitch += 0.2f;
}

void BaseStage::addFireOverSymbol(Ref* sender, SymbolSprite* symbol) {
    (void)sender;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/BonusBubbles/fuse_burn.mp3");
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!picture) return;
    ParticleSystemQuad* fire = Tools::emitterForName("liveFire");
    if (!fire) {
        SmartLogger::log("BaseStage::addFireOverSymbol - no emitter liveFire");
        return;
    }
    const Vec2 at = picture->getPosition();
    // Places the fire near the picture's lower edge: for a picture at (100, 300) and 160 high, at
    // (110, 240).
    fire->setPosition(Vec2(at.x + 10.f, at.y - picture->getContentSize().height * 0.5f + 20.f));
    // This emitter is not stored in a member, so it has to remove itself when it has burnt out.
    fire->setAutoRemoveOnFinish(true);
    fire->setStartSize(250.f);
    addChild(fire, kFireOverSymbolZOrder);
}

void BaseStage::removeGenie(Ref* sender, Ref* genie) {
    (void)sender;
    (void)genie;
    Dictionary* info = Dictionary::create();
    info->setObject(String::create("BASESTAGE_GENIE_EVENT"), "notificationName");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_GENIE_EVENT", info);
    NotificationCenter::getInstance()->postNotification("BASESTAGE_GENIE_EVENT_END");
    setVisibleSymbolsZOrder(kSymbolZOrder);

    m_bGenieDisplayed = false;
    setSpinOptionsButtonsEnabled(true);
    setBtnEnabled(true);
    setTouchEnabled(true);

    for (Node** node : {&m_pGenie, &m_pGenieLamp, &m_pSurpriseDarkLayer, &m_pGenieTimeline}) {
        // Removal with cleanup also stops the actions on these nodes, so none of their callbacks
        // runs after the show.
        if (*node) (*node)->removeFromParentAndCleanup(true);
        *node = nullptr;
    }
    finishEmitter(this, m_pGenieSmoke);
    for (Node*& wall : m_pGenieFireWalls) finishEmitter(this, wall);
    if (m_pSurpriseSymbols) m_pSurpriseSymbols->removeAllObjects();
    // Comes last, when flags, nodes and candidates are already reset, so the stop processing
    // starts from a stage without a show.
    processStopSpin();
}

void BaseStage::startBackgroundEmitter(Ref* sender, Ref* emitter) {
    (void)sender;
    if (auto* particles = dynamic_cast<ParticleSystem*>(emitter)) particles->resetSystem();
}

void BaseStage::removeBackgroundEmitter(Ref* sender, Ref* emitter) {
    (void)sender;
    if (auto* particles = dynamic_cast<ParticleSystem*>(emitter)) particles->stopSystem();
}

// Sets only the emission rate to 0: no new particles come, those in the air live on, and the
// system is not stopped.
void BaseStage::pauseBackgroundEmitter(Ref* sender, Ref* emitter) {
    (void)sender;
    if (auto* particles = dynamic_cast<ParticleSystem*>(emitter)) particles->setEmissionRate(0.f);
}

void BaseStage::resumeBackgroundEmitter(Ref* sender, Ref* emitter) {
    (void)sender;
    auto* particles = dynamic_cast<ParticleSystem*>(emitter);
    // The rate is a division by the particle life, so a life of 0 has to be turned away first.
    if (!particles || particles->getLife() <= 0.f) return;
    // Computed anew, not restored from before the pause: 200 particles with a life of 2 seconds
    // give 50 a second, half of what would keep the system full.
    particles->setEmissionRate(static_cast<float>(particles->getTotalParticles()) / particles->getLife() * 0.5f);
}
