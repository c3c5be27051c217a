/*
 * Runs the Christmas machine's two bonus games and its genie show on top of the base stage. The
 * bonus passes through a chain of calls: the choice popup opens once its pictures are decoded, the
 * popup hands its pick to removeBonusBoxedLayer, and the finished game's score comes back through
 * removeBonusLayer. m_nBonusKind, set in the second step, decides in the last one whether this
 * class or the base stage closes the bonus. The genie show is laid out in advance as timed
 * actions, whose final step removes it. A file-wide pointer lets the popup find the machine
 * without being given it.
 */
#include "events/christmas/ChristmasBaseStage.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "bonus/action/FlyingSantaBonusLayer.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "events/christmas/ChristmasBonusBoxesSelectLayer.h"
#include "events/christmas/FallingGifts.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "social/Appirater.h"
#include "sprites/Sprite.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The machine that exists: set when one is built, cleared when that one is destroyed.
ChristmasBaseStage* s_christmasMachine = nullptr;

// A stand-in of the genie's size when its picture cannot be loaded, so the show keeps its geometry.
constexpr float kGenieStandInWidth = 300.f;
constexpr float kGenieStandInHeight = 400.f;

// Symbols of types 11 to 15 are kept off the list of those the genie may turn.
bool genieNeverChanges(int type) {
    return type >= 11 && type <= 15;
}

template <typename T>
void hold(T*& slot, T* layer) {
    // Retains the new layer before releasing the old one, so passing the layer already held cannot
    // free it: its count goes from 1 to 2 and back to 1. A null layer just empties the slot.
    if (layer) layer->retain();
    if (slot) slot->release();
    slot = layer;
}

template <typename T>
void takeOff(ChristmasBaseStage* stage, T*& slot) {
    T* layer = slot;
    if (!layer) return;
    // The slot is cleared first, so code that runs during the removal already finds it empty. The
    // held reference keeps the layer alive through removeChild and is given up last. A layer that
    // has left this stage is released without being removed from wherever it is now.
    slot = nullptr;
    if (layer->getParent() == stage) stage->removeChild(layer, true);
    layer->release();
}

}  // namespace

ChristmasBaseStage::ChristmasBaseStage() {
    // The newest machine takes the place even while an older one still exists.
    s_christmasMachine = this;
}

Scene* ChristmasBaseStage::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    ChristmasBaseStage* stage = ChristmasBaseStage::create();
    if (!stage) {
        // No empty scene: the stage factory keeps the player where they are instead of a blank screen.
        SmartLogger::log("ChristmasBaseStage::scene - the stage cannot open");
        return nullptr;
    }
    scene->addChild(stage);
    return scene;
}

ChristmasBaseStage* ChristmasBaseStage::create() {
    return createWith(new (std::nothrow) ChristmasBaseStage());
}

ChristmasBaseStage* ChristmasBaseStage::instance() {
    if (!s_christmasMachine) SmartLogger::log("ChristmasBaseStage::instance - no Christmas machine open");
    return s_christmasMachine;
}

ChristmasBaseStage::~ChristmasBaseStage() {
    // When a new machine was built before this one went, the pointer already names the new one and
    // must stay.
    if (s_christmasMachine == this) s_christmasMachine = nullptr;
    // Drops the references still held if the machine goes in the middle of a bonus. The type is
    // spelled out because it cannot be deduced from nullptr.
    hold<ChristmasBonusBoxesSelectLayer>(m_pBonusBoxesSelectLayer, nullptr);
    hold<FlyingSantaBonusLayer>(m_pFlyingSantaLayer, nullptr);
    hold<FallingGifts>(m_pFallingGiftsLayer, nullptr);
}

int ChristmasBaseStage::getChristmasBonusChoice() const {
    // Judged by the games held, not by m_nBonusKind, which keeps its 99 or 100 after the game has
    // been taken off.
    if (m_pFlyingSantaLayer) return kFlyingSantaChoice;
    if (m_pFallingGiftsLayer) return kFallingGiftsChoice;
    return kNoChoice;
}

void ChristmasBaseStage::removeBonusBoxesSelectLayer() {
    takeOff(this, m_pBonusBoxesSelectLayer);
}

std::vector<std::string> ChristmasBaseStage::bonusPictures(int choice) {
    if (choice == kFlyingSantaChoice) return FlyingSantaBonusLayer::pictures();
    if (choice == kFallingGiftsChoice) return FallingGifts::pictures();
    return {};
}

void ChristmasBaseStage::dispChristmasBonusLayer() {
    // Input is shut off before the wait for the pictures, so the machine cannot be played while
    // they are being decoded.
    setTouchEnabled(false);
    setBtnEnabled(false);
    // As the chest screen does when it opens; the setter's end-of-spin check is not wanted here.
    m_bBonusIsDisplayed = true;
    m_bBonusPending = false;
    openScreenWhenDecoded(this, ChristmasBonusBoxesSelectLayer::pictures(), [this] { showChristmasBonusChoice(); });
}

void ChristmasBaseStage::showChristmasBonusChoice() {
    ChristmasBonusBoxesSelectLayer* choice = ChristmasBonusBoxesSelectLayer::create();
    if (!choice) {
        // Without the choice the machine would wait for ever: the game that needs no login opens.
        SmartLogger::log("ChristmasBaseStage::dispChristmasBonusLayer - no bonus choice: the flying Santa");
        removeBonusBoxedLayer(kFlyingSantaChoice);
        return;
    }
    // Takes off a choice left from before, because hold alone would release it yet leave it on the
    // stage.
    removeBonusBoxesSelectLayer();
    hold(m_pBonusBoxesSelectLayer, choice);
    choice->setScale(0.7f);
    addChild(choice, kBonusLayerZOrder);
    choice->runAction(ScaleTo::create(0.15f, 1.f));
    if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->setVisible(false);
}

void ChristmasBaseStage::removeBonusBoxedLayer(int kind) {
    if (kind != kFlyingSantaChoice && kind != kFallingGiftsChoice) {
        // For another kind the base stage does the work, and the kind is stored afterwards so that
        // removeBonusLayer also takes the base way when the score arrives.
        BaseStage::removeBonusBoxedLayer(kind);
        m_nBonusKind = kind;
        return;
    }
    Node* game = nullptr;
    if (kind == kFallingGiftsChoice) {
        FallingGifts* gifts = FallingGifts::create();
        // A game that could not be created leaves null in its slot; hold accepts that, and the
        // check for a missing game below deals with it.
        hold(m_pFallingGiftsLayer, gifts);
        game = gifts;
    } else {
        FlyingSantaBonusLayer* santa = FlyingSantaBonusLayer::create();
        hold(m_pFlyingSantaLayer, santa);
        game = santa;
    }
    // The choice screen may be the caller: it stays alive until its call returns.
    RefPtr<Node> keepChoice(m_pBonusBoxesSelectLayer);
    removeBonusBoxesSelectLayer();
    if (m_pBonusChooser) m_pBonusChooser->removeFromParentAndCleanup(true);
    m_pBonusChooser = nullptr;
    // Must be set before the failure branch: removeBonusLayer chooses its way by this value, and
    // an older kind would send the ending to the base stage.
    m_nBonusKind = kind;
    if (!game) {
        SmartLogger::log("ChristmasBaseStage::removeBonusBoxedLayer - the game %d cannot open: the bonus ends unscored",
                         kind);
        // Goes through the normal ending with a win of 0, so the win popup still follows and the
        // machine is not left waiting. The empty slot is no problem, since takeOff returns at
        // once.
        removeBonusLayer(0.0);
        return;
    }
    addChild(game, kBonusLayerZOrder);
}

void ChristmasBaseStage::removeBonusLayer(double win) {
    if (m_nBonusKind != kFlyingSantaChoice && m_nBonusKind != kFallingGiftsChoice) {
        BaseStage::removeBonusLayer(win);
        return;
    }
    if (m_nBonusKind == kFallingGiftsChoice) {
        takeOff(this, m_pFallingGiftsLayer);
    } else {
        takeOff(this, m_pFlyingSantaLayer);
    }
    SmartLogger::log("user won on bonus: %.1f coins", win);
    dispBonusWinLayer(win);
    Appirater::userDidSignificantEvent();
}

void ChristmasBaseStage::dispGenie() {
    Tools::logEvent("Got genie");
    m_bGenieDue = false;
    m_fGenieSoundPitch = 1.f;
    setSpinOptionsButtonsEnabled(false);
    g_nSpinsCountOnGenie = g_nSpinCount;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playChristmasGenieBkSound();
    // Empties the list of an earlier show; it is filled again below from the symbols now on the
    // reels.
    if (m_pSurpriseSymbols) m_pSurpriseSymbols->removeAllObjects();

    const int wilds = drawGenieWildCount();
    const Size win = getContentSize().width > 0.f ? getContentSize() : Director::getInstance()->getWinSize();

    Sprite* genie = Sprite::create(Tools::imageBonusNameByStage("christmas_genie"));
    if (!genie) {
        SmartLogger::log("ChristmasBaseStage::dispGenie - no image christmas_genie");
        genie = Sprite::create();
        if (genie) genie->setContentSize(Size(kGenieStandInWidth, kGenieStandInHeight));
    }
    Node* timeline = Node::create();
    if (!genie || !timeline) {
        SmartLogger::log("ChristmasBaseStage::dispGenie - the genie cannot be built");
        removeGenie(this, nullptr);
        return;
    }
    const Size size = genie->getContentSize();
    // The anchor is the left edge at 0.7 of the height, so this point centres the picture across
    // the stage and sets it a little above the middle. On a 1000 x 600 stage a 300 x 400 genie
    // rests at (350, 420) and covers 350 to 650 across and 140 to 540 upwards.
    const Vec2 restingPoint(win.width * 0.5f - size.width * 0.5f, win.height * 0.5f + size.height * 0.3f);
    genie->setAnchorPoint(Vec2(0.f, 0.7f));
    genie->setPosition(restingPoint);
    addChild(genie, kGenieZOrder);
    m_pGenie = genie;
    // The stage's own steps of the show run on this child: removing it (removeGenie) cancels them.
    addChild(timeline);
    m_pGenieTimeline = timeline;

    m_pSurpriseDarkLayer = Tools::initOpaqueBGEffect(this, 1.f, 150.f, true);
    if (m_pSurpriseDarkLayer) {
        reorderChild(m_pSurpriseDarkLayer, kDarkLayerZOrder);
        m_pSurpriseDarkLayer->setPositionX(0.f);
    }

    if (ParticleSystemQuad* snow = Tools::emitterForName("snowEffect")) {
        snow->setPosition(Vec2(win.width * 0.5f, win.height));
        snow->setAutoRemoveOnFinish(false);
        snow->setPosVar(Vec2(win.width, snow->getPosVar().y));
        snow->setStartSize(13.f);
        snow->setEndSize(5.f);
        addChild(snow, kSnowZOrder);
        // The emitter is added but kept still until the genie's sequence starts it at 3 s. With
        // removal on finish left on, it could take itself away while stopped and leave
        // m_pGenieSmoke pointing at nothing.
        snow->stopSystem();
        m_pGenieSmoke = snow;
    } else {
        SmartLogger::log("ChristmasBaseStage::dispGenie - no emitter snowEffect");
    }

    // Puts the symbols at 99, just above the dark layer's 98, so they stay bright. The fire at 100
    // then burns over them, and the genie and the snow at 102 pass in front.
    setVisibleSymbolsZOrder(kRaisedSymbolZOrder);
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = getSymbolAtRow(row, reel);
            SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
            if (info && !genieNeverChanges(info->getNType()) && m_pSurpriseSymbols)
                m_pSurpriseSymbols->addObject(symbol);
        }
    }

    // Moves the start out past the right edge, to x 1150 on a 1000 wide stage with a 300 wide
    // genie. It waits 3 s and slides for 5 s, so it is in place at 8 s, before the first change at
    // 10 s.
    genie->setPosition(Vec2(win.width + size.width * 0.5f, genie->getPositionY()));
    genie->runAction(Sequence::create(DelayTime::create(3.f),
                                      CallFunc::create([this]() { startBackgroundEmitter(this, m_pGenieSmoke); }),
                                      MoveTo::create(5.f, restingPoint), nullptr));

    // Each change has its own sequence, and all run side by side from the start of the show. Three
    // wilds give i from 2 to 4 and changes at 10, 15 and 20 s; with none the loop does not run.
    for (int i = 2; i <= wilds + 1; ++i) {
        timeline->runAction(Sequence::create(DelayTime::create(kGenieStep * static_cast<float>(i)),
                                             CallFunc::create([this]() { genieRandomSymbolChange(this, m_pGenie); }),
                                             nullptr));
    }

    // One step after the last change: 25 s for three wilds, and 10 s when there are none.
    const float end = wilds < 1 ? 10.f : kGenieStep * static_cast<float>(wilds + 2);
    // Runs beside the entrance sequence. For three wilds the fade starts at 25 + 1 + 2 + 1 = 29 s
    // and is over at 32 s.
    genie->runAction(Sequence::create(DelayTime::create(end), DelayTime::create(1.f), MoveTo::create(2.f, restingPoint),
                                      DelayTime::create(1.f), FadeOut::create(3.f), nullptr));
    // Must keep step with the fade above: for three wilds the snow is ended at 28 s and the genie
    // removed at 32 s, just as it has faded out. A change to one sequence's delays needs the same
    // change in the other.
    timeline->runAction(Sequence::create(DelayTime::create(end), DelayTime::create(3.f),
                                         CallFunc::create([this]() { removeBackgroundEmitter(this, m_pGenieSmoke); }),
                                         DelayTime::create(4.f),
                                         CallFunc::create([this]() { removeGenie(this, m_pGenie); }), nullptr));
}

void ChristmasBaseStage::addFireOverSymbol(Ref* sender, SymbolSprite* symbol) {
    (void)sender;
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!picture) return;
    ParticleSystemQuad* fire = Tools::emitterForName("liveFire");
    if (!fire) {
        SmartLogger::log("ChristmasBaseStage::addFireOverSymbol - no emitter liveFire");
        return;
    }
    const Vec2 at = picture->getPosition();
    // Sets the fire near the foot of the picture, taking its position as its centre: a picture 160
    // high at (200, 300) gets its fire at (210, 240).
    fire->setPosition(Vec2(at.x + 10.f, at.y - picture->getContentSize().height * 0.5f + 20.f));
    fire->setAutoRemoveOnFinish(true);
    fire->setStartColor(Color4F(255.f, 255.f, 255.f, 255.f));
    fire->setEndColor(Color4F(255.f, 255.f, 255.f, 255.f));
    addChild(fire, kFireZOrder);
}
