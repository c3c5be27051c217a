/*
 * Runs the sack on two tracks. Timed actions take it through the jumps: teleport() starts closing
 * it, TeleportToLocation() moves it and draws its prize, delayedSpeedChange() reopens it.
 * Meanwhile update() turns m_fVisibleRate into m_fVisiblePercent frame by frame and keeps the
 * beams on the band's edges. A tap cancels the jumps, pays and shoots coins; the last coin or the
 * end of the fly-out leads to removeLayer(), which drops the sack and schedules the layer's own
 * removal. From then on m_pSack is null, and update() returns early.
 */
#include "features/TeleportingSack.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/SmartLogger.h"
#include "features/SackSprite.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/PositionSetting.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/SackMadness/";
constexpr const char* kWinFont = "win label plus digits only";
constexpr float kPi = 3.14159265358979f;

std::string variantPicture(const char* name, uint32_t variant) {
    return Tools::imageNameForName(std::string(kFolder) + name + std::to_string(variant));
}

// init() spells out the same three names itself, so a renamed picture has to change in both
// places, or pictures() lists one that is not drawn.
constexpr uint32_t kVariants = 3;
const char* const kVariantPictures[] = {"tournament_sack_sack", "tournament_sack_wing_left",
                                        "tournament_sack_wing_right"};

void playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(name);
}

std::string prizeText(double prize) {
    char text[64];
    std::snprintf(text, sizeof text, "+%.0f", prize);
    return text;
}

}  // namespace

std::vector<std::string> TeleportingSack::pictures() {
    std::vector<std::string> names;
    for (uint32_t variant = 1; variant <= kVariants; ++variant) {
        for (const char* name : kVariantPictures) names.push_back(variantPicture(name, variant));
    }
    // The win's label reads its font's page as it first draws, in the frame the sack shows it.
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(kWinFont));
    return names;
}

TeleportingSack* TeleportingSack::create() {
    auto* sack = new (std::nothrow) TeleportingSack();
    if (sack && sack->init()) {
        sack->autorelease();
        return sack;
    }
    delete sack;
    return nullptr;
}

TeleportingSack::~TeleportingSack() {
    SmartLogger::log("TeleportingSack::~TeleportingSack");
}

bool TeleportingSack::init() {
    if (!ModalLayer::init()) return false;
    m_bCaught = false;
    m_bActive = false;
    // Each landing tests this for 0 and then takes one off: starting at 4, the fifth landing is
    // the one that finds 0 and books the fly-out.
    m_nJumpsLeft = kJumps - 1;
    m_fVisiblePercent = 100.f;
    m_fLabelScale = Tools::isHighRes() ? 1.f : 0.5f;
    const Size size = getContentSize();

    m_pBackdrop = Tools::initOpaqueBGEffectModalLayer(this, 0.5f, 150.f);
    m_pStars = Tools::emitterForName("starField");
    if (m_pStars) {
        m_pStars->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
        addChild(m_pStars, 1);
    }

    const uint32_t variant = RandomSource::nextModulo(kVariants) + 1;
    m_pSack = SackSprite::create(variantPicture("tournament_sack_sack", variant));
    if (!m_pSack) {
        SmartLogger::log("TeleportingSack::init - no sack picture %u", variant);
        return false;
    }
    // An anchor at 0.6 leaves 0.4 of the height above the position, while the fully open band
    // reaches a whole height above it. The other 0.6 is room for the label and the raised wings,
    // which are children of the sack and clipped with it.
    m_pSack->setAnchorPoint(Vec2(0.5f, 0.6f));
    // Parked beyond the lower left corner: the first teleport() closes the band here, so the first
    // landing opens it like the later ones.
    m_pSack->setPosition(Vec2(-200.f, -200.f));
    m_pSack->setOpacity(0);
    addChild(m_pSack, 11);
    const Size sack = m_pSack->getContentSize();

    m_pLeftWing = Sprite::create(variantPicture("tournament_sack_wing_left", variant));
    if (m_pLeftWing) {
        m_pLeftWing->setAnchorPoint(Vec2(1.f, 0.05f));
        m_pLeftWing->setPosition(Vec2(0.25f * sack.width, 0.5f * sack.height));
    }
    m_pRightWing = Sprite::create(variantPicture("tournament_sack_wing_right", variant));
    if (m_pRightWing) {
        m_pRightWing->setAnchorPoint(Vec2(0.f, 0.05f));
        m_pRightWing->setPosition(Vec2(sack.width / 1.35f, 0.5f * sack.height));
    }
    for (Sprite* wing : {m_pLeftWing, m_pRightWing}) {
        if (!wing) continue;
        wing->setOpacity(0);
        if (Texture2D* texture = wing->getTexture()) texture->setAntiAliasTexParameters();
        m_pSack->addChild(wing, -1);
    }
    setWingMoveSpeed(1.f);

    // The tap area is a child of the sack with the sack's content size, so it follows the jumps,
    // the hover and the fly-out without code of its own.
    MenuItem* touch = MenuItem::create(this, menu_selector(TeleportingSack::onBagTouch));
    if (touch) {
        touch->setAnchorPoint(Vec2::ZERO);
        touch->setPosition(Vec2::ZERO);
        touch->setContentSize(sack);
        Menu* menu = Menu::createWithItem(touch);
        if (menu) {
            menu->setTouchPriority(ModalLayer::kTouchPriority);
            menu->setPosition(Vec2::ZERO);
            m_pSack->addChild(menu);
        }
    }

    m_pWinLabel = LabelBMFont::create("+100", Tools::fontNameForName(kWinFont));
    if (m_pWinLabel) {
        m_pWinLabel->setScale(m_fLabelScale);
        m_pWinLabel->setAnchorPoint(Vec2(0.7f, 0.f));
        m_pWinLabel->setPosition(Vec2(0.5f * sack.width, sack.height));
        m_pSack->addChild(m_pWinLabel);
    }

    // A 3 by 3 grid at quarters of the layer: 1024 by 768 gives x of 256, 512, 768 and y of 192,
    // 384, 576. A landing uses up one place, so five jumps leave four and the list does not run
    // dry.
    m_vFreeLocations.clear();
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j)
            m_vFreeLocations.push_back(
                Vec2(0.25f * size.width * static_cast<float>(j), 0.25f * size.height * static_cast<float>(i)));
    }

    scheduleUpdate();
    m_pBeamTop = Tools::emitterForName("TeleportingEmitter");
    m_pBeamBottom = Tools::emitterForName("TeleportingEmitter");
    for (ParticleSystemQuad* beam : {m_pBeamTop, m_pBeamBottom}) {
        if (beam) addChild(beam, 100);
    }
    return true;
}

// Has to come before startTeleporingRoutine(): the landings draw from this range, and with the
// initial 0 and 0 the prize is 0.
void TeleportingSack::setWinRange(double min, double max) {
    m_dWinMin = min;
    m_dWinMax = max;
}

void TeleportingSack::startTeleporingRoutine() {
    m_bActive = true;
    // The first jump starts at once; the loop adds the other four at 3, 6, 9 and 12 s. They run on
    // the layer, not on the sack, because startFlyingAnimation() clears the sack's actions at each
    // landing.
    teleport();
    std::vector<FiniteTimeAction*> jumps;
    for (int i = 1; i < kJumps; ++i) {
        jumps.push_back(DelayTime::create(kJumpInterval));
        jumps.push_back(TZFuncHelper::create([this]() { teleport(); }));
    }
    runAction(Sequence::create(jumps));
}

void TeleportingSack::teleport() {
    if (!m_pSack) return;
    m_pSack->runAction(
        Sequence::create(FadeTo::create(1.f, 178), TZFuncHelper::create([this]() { TeleportToLocation(); }), nullptr));
    for (Sprite* wing : {m_pLeftWing, m_pRightWing}) {
        if (wing) wing->runAction(FadeTo::create(1.f, 178));
    }
    if (m_pWinLabel) m_pWinLabel->runAction(FadeTo::create(2.f, 178));
    for (ParticleSystemQuad* beam : {m_pBeamTop, m_pBeamBottom}) {
        if (beam) beam->resetSystem();
    }
    // Percent per second: the band goes from 100 to 0 in 1 s, as long as the sack's fade, so the
    // sack is moved when it is shut.
    m_fVisibleRate = -100.f;
}

void TeleportingSack::TeleportToLocation() {
    if (!m_pSack || m_vFreeLocations.empty()) return;
    const uint32_t pick = RandomSource::nextModulo(static_cast<uint32_t>(m_vFreeLocations.size()));
    const Vec2 place = m_vFreeLocations[pick];
    m_vFreeLocations.erase(m_vFreeLocations.begin() + pick);
    m_pSack->setPosition(place);
    // Has to come after the new position and before the fade: it clears the sack's actions, which
    // would kill a fade already started, and its hover moves relative to where the sack stands.
    startFlyingAnimation(2.f);
    makePotentialWin();
    m_pSack->runAction(FadeTo::create(1.f, 255));
    for (Sprite* wing : {m_pLeftWing, m_pRightWing}) {
        if (wing) wing->runAction(FadeTo::create(1.f, 255));
    }
    if (m_pWinLabel) {
        // The 2 s fade of the closing beam is still under way: the label opens with the sack.
        m_pWinLabel->stopAllActions();
        m_pWinLabel->runAction(FadeTo::create(1.f, 255));
    }
    if (m_nJumpsLeft == 0) {
        runAction(
            Sequence::create(DelayTime::create(kJumpInterval), TZFuncHelper::create([this]() { FlyOut(); }), nullptr));
    }
    --m_nJumpsLeft;
    // The band stays shut for 0.25 s after the move: m_fVisibleRate is still -100 and update()
    // holds the percent at 0 until delayedSpeedChange() reverses it.
    runAction(
        Sequence::create(DelayTime::create(0.25f), TZFuncHelper::create([this]() { delayedSpeedChange(); }), nullptr));
}

void TeleportingSack::delayedSpeedChange() {
    for (ParticleSystemQuad* beam : {m_pBeamTop, m_pBeamBottom}) {
        if (beam) beam->resetSystem();
    }
    m_fVisibleRate = 100.f;
}

// A range of 100.9 to 200.5 truncates to 100 and 200, so the span is 100 and the prize lies in 100
// to 199; the max itself is not reached. Equal ends pay min without a draw.
void TeleportingSack::makePotentialWin() {
    const double low = std::trunc(m_dWinMin);
    const double high = std::trunc(m_dWinMax);
    double prize = low;
    if (high > low) {
        // A span wider than a draw reaches is drawn within what a draw reaches.
        const double span = std::min(high - low, 4294967295.0);
        prize = low + RandomSource::nextModulo(static_cast<uint32_t>(span));
    } else if (high < low) {
        SmartLogger::log("TeleportingSack::makePotentialWin - max %.0f below min %.0f, paying min", high, low);
    }
    m_dPotentialWin = prize;
    if (m_pWinLabel) m_pWinLabel->setString(prizeText(prize));
}

void TeleportingSack::startFlyingAnimation(float period) {
    if (!m_pSack) return;
    m_pSack->stopAllActions();
    const float half = 0.5f * period;
    m_pSack->runAction(RepeatForever::create(
        Sequence::create(EaseInOut::create(MoveBy::create(half, Vec2(0.f, 25.f)), 2.f),
                         EaseInOut::create(MoveBy::create(half, Vec2(0.f, -25.f)), 2.f), nullptr)));
}

// A wing swings through 90 degrees and back in one period, the left one with the angles negated.
// The targets are absolute, so the loop keeps its range from any starting angle. Calling this also
// ends a fade running on the wings.
void TeleportingSack::setWingMoveSpeed(float period) {
    const float half = 0.5f * period;
    if (m_pRightWing) {
        m_pRightWing->stopAllActions();
        m_pRightWing->runAction(
            RepeatForever::create(Sequence::create(EaseIn::create(RotateTo::create(half, 60.f), 2.f),
                                                   EaseIn::create(RotateTo::create(half, -30.f), 2.f), nullptr)));
    }
    if (m_pLeftWing) {
        m_pLeftWing->stopAllActions();
        m_pLeftWing->runAction(
            RepeatForever::create(Sequence::create(EaseIn::create(RotateTo::create(half, -60.f), 2.f),
                                                   EaseIn::create(RotateTo::create(half, 30.f), 2.f), nullptr)));
    }
}

void TeleportingSack::FlyOut() {
    if (!m_pSack) return;
    const Size size = getContentSize();
    // Two sack widths beyond the left edge, at mid-height. The duration follows from the distance:
    // 1200 points at 300 per second take 4 s. That speed is an average, since EaseIn starts
    // slowly.
    const Vec2 target(-2.f * m_pSack->getContentSize().width, 0.5f * size.height);
    const float distance = m_pSack->getPosition().distance(target);
    m_pSack->stopAllActions();
    m_pSack->runAction(Sequence::create(EaseIn::create(MoveTo::create(distance / kFlyOutSpeed, target), 2.f),
                                        TZFuncHelper::create([this](Node* sack) { removeLayer(sack); }), nullptr));
}

void TeleportingSack::update(float dt) {
    // Read before the step, so the beams are stopped in the frame that reaches an end and not
    // again while the band rests at 0 or 100.
    const bool wasInside = m_fVisiblePercent > 0.f && m_fVisiblePercent < 100.f;
    m_fVisiblePercent += m_fVisibleRate * dt;
    if (m_fVisiblePercent <= 0.f || m_fVisiblePercent >= 100.f) {
        m_fVisiblePercent = m_fVisiblePercent <= 0.f ? 0.f : 100.f;
        if (wasInside) {
            for (ParticleSystemQuad* beam : {m_pBeamTop, m_pBeamBottom}) {
                if (beam) beam->stopSystem();
            }
        }
    }
    if (!m_pSack) return;
    // The sine slows the band's edges as it nears fully open: 50 percent gives 100 x sin(45
    // degrees), about 70.7. With a sack 200 high the beams then sit about 141 points above and
    // below its position, on the band's edges.
    const float eased = 100.f * std::sin(m_fVisiblePercent / 100.f * 0.5f * kPi);
    m_pSack->setRectHeightPercent(eased);
    const Vec2 at = m_pSack->getPosition();
    const float reach = m_pSack->getContentSize().height * eased / 100.f;
    if (m_pBeamTop) m_pBeamTop->setPosition(Vec2(at.x, at.y + reach));
    if (m_pBeamBottom) m_pBeamBottom->setPosition(Vec2(at.x, at.y - reach));
}

void TeleportingSack::onBagTouch(Ref* sender) {
    (void)sender;
    // One prize per sack: the flag is set before paying, so a second tap during the coins' flight
    // ends here.
    if (m_bCaught || m_bEnded) return;
    m_bCaught = true;
    playSound("Sound/AllSound/flying_sack_collect.mp3");
    SmartLogger::log("Teleporting Sack caught sack and won %f coins", m_dPotentialWin);
    // Keeps the layer alive to the end of the method, whatever the calls in between remove.
    retain();
    // Coins on every machine: the sack's prize is a coin prize whatever the machine bets.
    if (auto* stage = dynamic_cast<BaseStage*>(getParent())) {
        stage->addToBalanceAndSave(m_dPotentialWin, "TeleportingSack::onBagTouch");
    } else {
        SmartLogger::log("TeleportingSack::onBagTouch - not on a machine, %f not paid", m_dPotentialWin);
    }
    stopMoving();
    shootCoinsAtBalance(kCoins);
    release();
}

void TeleportingSack::stopMoving() {
    // The jumps, the fly-out and the beam's reopening are the layer's own actions.
    stopAllActions();
    // The wings keep flapping, as their loops run on the wings, and update() goes on, as it is no
    // action.
    if (m_pSack) m_pSack->stopAllActions();
    m_bActive = false;
}

void TeleportingSack::shootCoinsAtBalance(int count) {
    if (!m_pSack) return;
    const Vec2 from = m_pSack->getPosition();
    const Vec2 target = PositionSetting::returnPosition("labelBalance");
    const std::string picture = Tools::imageNameForName("Others/SelectThemeScreen/collectCoin");
    // The last coin ends the sack.
    Tools::shootSurpriseCoins(this, from, target, picture, count, [this](Node* arrived, bool last) {
        if (last) {
            removeLayer(arrived);
        } else {
            removeSprite(arrived);
        }
    });
}

void TeleportingSack::removeSprite(Node* sprite) {
    if (sprite && sprite != m_pSack) sprite->removeFromParentAndCleanup(true);
    playSound("Sound/StageSelect/coin_collect.mp3");
}

void TeleportingSack::removeLayer(Node* sprite) {
    if (m_bEnded) return;
    m_bEnded = true;
    retain();
    // The fly-out passes the sack itself, the coin flight its last coin. The coin is removed here;
    // the sack goes below, together with the pointers to its children, which would otherwise
    // dangle.
    if (sprite && sprite != m_pSack) sprite->removeFromParentAndCleanup(true);
    stopMoving();
    setTouchEnabled(false);
    if (m_pSack) {
        m_pSack->removeFromParentAndCleanup(true);
        m_pSack = nullptr;
        m_pLeftWing = nullptr;
        m_pRightWing = nullptr;
        m_pWinLabel = nullptr;
    }
    if (m_pBackdrop) m_pBackdrop->runAction(FadeTo::create(1.f, 0));
    // The first call comes when the backdrop's 1 s fade is done.
    schedule(schedule_selector(TeleportingSack::removeLayerOnDelay), 1.f);
    release();
}

void TeleportingSack::removeLayerOnDelay(float dt) {
    (void)dt;
    if (auto* stage = dynamic_cast<BaseStage*>(getParent())) {
        stage->removeFlyingSackLayer();
    } else {
        removeFromParentAndCleanup(true);
    }
}
