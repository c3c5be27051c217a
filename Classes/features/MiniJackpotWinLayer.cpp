/*
 * Plays a jackpot win as a timed show: pieces come in one group after another, the amount counts
 * up, and a button ends it. init builds all the pieces first; scheduleAppearenceActions then
 * shrinks them to nothing and schedules the steps that bring them back. The number step starts a
 * repeating tick that writes the label, while update keeps the coin trails on their coins each
 * frame. onCollect stops the wing sound and has the stage remove the layer. A picture or emitter
 * that cannot be loaded leaves a null member, which the later steps check for.
 */
#include "features/MiniJackpotWinLayer.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/BaseStage.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kFolder = "Others/MiniJackpot/win/";
const char* const kWingsSound = "Sound/MiniJackpot/mini_jackpot_flap_wings.mp3";
const char* const kMusic = "Sound/MiniJackpot/mini_jackpot_win_music.mp3";
const char* const kWhoosh = "Sound/MiniJackpot/mini_jackpot_win_buttons_whoosh.mp3";
const char* const kCounterSound = "Sound/MiniJackpot/mini_jackpot_win_coins_counter.mp3";
constexpr int kWingFrames = 8;

std::string picture(const char* name) {
    return Tools::imageNameForName(std::string(kFolder) + name);
}

// Smooth texture filtering matters here because these pictures are rotated and scaled for as long
// as they show. Returns nullptr, after logging, when the picture is missing, so each caller checks
// the result.
Sprite* smoothSprite(const char* name) {
    Sprite* sprite = Sprite::create(picture(name));
    if (!sprite) {
        SmartLogger::log("MiniJackpotWinLayer - missing picture %s", picture(name).c_str());
        return nullptr;
    }
    if (sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
    return sprite;
}

// Slows the action at both ends, so a back-and-forth loop turns round softly instead of with a
// jerk.
ActionInterval* eased(ActionInterval* action) {
    return EaseInOut::create(action, 2.f);
}

// A scale from 0 to the node's final size with an elastic start.
void comeIn(Node* node, float scale = 1.f, float duration = 0.5f) {
    if (!node) return;
    node->runAction(EaseElasticIn::create(ScaleTo::create(duration, scale)));
}

void whoosh() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kWhoosh);
}

// Frames count from 0 to kWingFrames - 1; wingFrame(3) gives
// "win_mini_jackpot_wing_flap_3_mini_jackpot". The name has no folder: it is the key in the sprite
// frame cache, and picture() adds the folder for loading.
std::string wingFrame(int frame) {
    char name[96];
    std::snprintf(name, sizeof(name), "win_mini_jackpot_wing_flap_%d_mini_jackpot", frame);
    return name;
}

}  // namespace

// Has to be kept in step with the names the load methods use. The number's font brings its own
// page pictures, which are appended last.
std::vector<std::string> MiniJackpotWinLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name :
         {"win_mini_jackpot_Collect_Button_Static_001", "win_mini_jackpot_Collect_Button_Pressed_001",
          "win_mini_jackpot_Win_Banner_001", "win_mini_jackpot_Coin_001", "win_mini_jackpot_333_Title_001",
          "win_mini_jackpot_Banner_001"})
        names.push_back(picture(name));
    for (int i = 0; i < kWingFrames; ++i) names.push_back(picture(wingFrame(i).c_str()));
    BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName("mini_jackpot_win_font"));
    return names;
}

MiniJackpotWinLayer* MiniJackpotWinLayer::create(double win) {
    auto* layer = new (std::nothrow) MiniJackpotWinLayer();
    if (layer && layer->init(win)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Builds what does not depend on the centre point that init computes: the darkening, the number
// label, the Collect button and the win banner. The label starts with no text and gets its first
// from risingJackpotTick.
void MiniJackpotWinLayer::initLoad() {
    const Size window = Director::getInstance()->getWinSize();
    Tools::initOpaqueBGEffect(this, 0.5f, 200.f, true);

    if (LabelBMFont* label = LabelBMFont::create("", Tools::fontNameForName("mini_jackpot_win_font"))) {
        label->setPosition(Vec2(0.55f * window.width, 0.25f * window.height));
        winLabel = label;
        addChild(label, 2);
    }

    m_pCollectButton = PictureButton::create(
        picture("win_mini_jackpot_Collect_Button_Static_001"), picture("win_mini_jackpot_Collect_Button_Pressed_001"),
        this, menu_selector(MiniJackpotWinLayer::onCollect), PictureButton::fingerSize(), "MiniJackpotWinLayer");
    if (m_pCollectButton) {
        // A button 150 high is placed at y = 150 / 1.5 = 100, so its height is enough to keep it
        // clear of the window's lower edge.
        m_pCollectButton->setPosition(Vec2(0.5f * window.width, m_pCollectButton->getContentSize().height / 1.5f));
        if (Menu* menu = Menu::create(m_pCollectButton, nullptr)) {
            menu->setPosition(Vec2::ZERO);
            // Ahead of the popup's own blocker, so the button is served first.
            menu->setTouchPriority(kTouchPriority - 1);
            addChild(menu, 3);
        }
    }

    m_pWinBanner = smoothSprite("win_mini_jackpot_Win_Banner_001");
    if (m_pWinBanner) {
        // Anchored at the middle of its lower edge, so the later stretching and swinging pivot
        // there. The y below makes up for that: in a window 640 high, a banner 200 high starts at
        // 320 - 100 = 220 and its middle is at 320.
        m_pWinBanner->setAnchorPoint(Vec2(0.5f, 0.f));
        m_pWinBanner->setPosition(
            Vec2(0.5f * window.width, 0.5f * window.height - 0.5f * m_pWinBanner->getContentSize().height));
        m_pWinBanner->setRotation(5.f);
        addChild(m_pWinBanner, 1);
    }
}

// The order matters. The wings hang on the title, so loadMainBody comes before them, and
// scheduleAppearenceActions comes after all the loading because it shrinks the pieces that exist
// at that moment. The win amount is set well before the count that reads it.
bool MiniJackpotWinLayer::init(double win) {
    if (!ModalLayer::init()) return false;
    initLoad();
    m_dShownAmount = 0.0;
    m_dWinAmount = win;
    winningSum = win;
    const Size window = Director::getInstance()->getWinSize();
    // The upper part of the show is laid out around this point; in a window 540 high it lies at y
    // = 540 / 1.35 = 400.
    const Vec2 center(0.5f * window.width, window.height / 1.35f);
    loadBackgroundParticles();
    loadRevolvingCoinsAround(center);
    loadMainBody(center);
    loadFlappingWingWithDirectionScale(1.f);
    loadFlappingWingWithDirectionScale(-1.f);
    if (SoundHelper* sound = getSharedSoundHelper()) {
        // The handle is kept because a looped sound runs on until onCollect stops it by this
        // number.
        m_nWingsSound = static_cast<int>(sound->playEffectLooped(kWingsSound));
    }
    scheduleAppearenceActions();
    scheduleUpdate();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kMusic);
    return true;
}

// Creates the four emitters and stops them at once, so they stay quiet until
// startBackgroundEmitters restarts them together with the win banner. The slots and names arrays
// are matched by index.
void MiniJackpotWinLayer::loadBackgroundParticles() {
    const Size window = Director::getInstance()->getWinSize();
    ParticleSystemQuad** slots[] = {&m_pGlow, &m_pLines, &m_pStars, &m_pBackgroundCoins};
    const char* names[] = {"mini_jackpot_win_bg_glow", "mini_jackpot_win_bg_lines", "mini_jackpot_win_bg_stars",
                           "mini_jackpot_win_bg_coins"};
    for (int i = 0; i < 4; ++i) {
        ParticleSystemQuad* system = Tools::emitterForName(names[i]);
        *slots[i] = system;
        if (!system) continue;
        system->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
        addChild(system, -1);
        system->stopSystem();
    }
}

void MiniJackpotWinLayer::loadRevolvingCoinsAround(const Vec2& center) {
    m_pCoinRing = Node::create();
    if (!m_pCoinRing) return;
    m_pCoinRing->setContentSize(Size(100.f, 100.f));
    // The ring turns about its anchor, so with a zero anchor the coins circle the ring's own
    // origin and their positions are offsets from it.
    m_pCoinRing->setAnchorPoint(Vec2::ZERO);
    m_pCoinRing->setPosition(Vec2(center.x, center.y + 30.f));
    m_pCoinRing->runAction(RepeatForever::create(RotateBy::create(2.f, -360.f)));
    addChild(m_pCoinRing, 1);

    // One entry per coin in each table. The sign of the side sends a coin across to the other side
    // of the ring, and the differing durations keep the three from moving in step.
    const float offsets[3] = {-1.5f, -0.5f, 1.5f};
    const float sides[3] = {1.5f, 0.5f, -1.5f};
    const float durations[3] = {1.0f, 0.9f, 1.1f};
    for (int i = 0; i < 3; ++i) {
        Sprite* coin = smoothSprite("win_mini_jackpot_Coin_001");
        m_pCoins[i] = coin;
        if (!coin) continue;
        const Size size = coin->getContentSize();
        coin->setPosition(Vec2(offsets[i] * size.width, size.height));
        m_pCoinRing->addChild(coin);
        if (ParticleSystemQuad* trail = Tools::emitterForName("mini_jackpot_atomic_coin_trail")) {
            m_pTrails[i] = trail;
            // Particles already emitted stay where they are, so the moving emitter draws a tail.
            // The trail is a child of the layer, not of the ring, which is why update has to carry
            // it along.
            trail->setPositionType(ParticleSystem::PositionType::FREE);
            trail->setPosition(coin->getPosition());
            addChild(trail, -1);
        }
        revolveCoin(coin, sides[i], durations[i]);
    }
}

// Title and banner each run two endless loops, one moving and one turning. The steps of each loop
// add up to zero (2 - 4 + 2 degrees, down and up by the same height), so nothing drifts. The
// title's loops last 3.2 s and 13 s, the banner's 3.4 s and 12.4 s, so the combined sway rarely
// repeats.
void MiniJackpotWinLayer::loadMainBody(const Vec2& center) {
    m_pTitle = smoothSprite("win_mini_jackpot_333_Title_001");
    if (m_pTitle) {
        const float h = m_pTitle->getContentSize().height;
        m_pTitle->setPosition(Vec2(center.x, center.y + h / 1.4f));
        addChild(m_pTitle, 1);
        m_pTitle->runAction(RepeatForever::create(
            Sequence::create(eased(MoveBy::create(1.5f, Vec2(0.f, -h / 10.f))), DelayTime::create(0.1f),
                             eased(MoveBy::create(1.5f, Vec2(0.f, h / 10.f))), DelayTime::create(0.1f), nullptr)));
        m_pTitle->runAction(RepeatForever::create(
            Sequence::create(eased(RotateBy::create(3.f, 2.f)), eased(RotateBy::create(6.f, -4.f)),
                             eased(RotateBy::create(3.f, 2.f)), DelayTime::create(1.f), nullptr)));
    }
    m_pBanner = smoothSprite("win_mini_jackpot_Banner_001");
    if (m_pBanner) {
        const float h = m_pBanner->getContentSize().height;
        m_pBanner->setPosition(center);
        addChild(m_pBanner, 1);
        m_pBanner->runAction(RepeatForever::create(
            Sequence::create(eased(MoveBy::create(1.6f, Vec2(0.f, -h / 15.f))), DelayTime::create(0.1f),
                             eased(MoveBy::create(1.6f, Vec2(0.f, h / 15.f))), DelayTime::create(0.1f), nullptr)));
        m_pBanner->runAction(RepeatForever::create(Sequence::create(eased(RotateBy::create(3.1f, 2.f)),
                                                                    eased(RotateBy::create(6.2f, -4.f)),
                                                                    eased(RotateBy::create(3.1f, 2.f)), nullptr)));
    }
}

// direction is 1 for the right wing and -1 for the left. The wing is a child of the title, so it
// grows, moves and tilts with it, and without a title there is no wing.
void MiniJackpotWinLayer::loadFlappingWingWithDirectionScale(float direction) {
    if (!m_pTitle) return;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < kWingFrames; ++i) {
        const std::string name = wingFrame(i);
        SpriteFrame* frame = cache->findSpriteFrame(name);
        if (!frame) {
            Sprite* image = smoothSprite(name.c_str());
            // A frame whose picture is missing is skipped, which only shortens the flap; the wing
            // is left out when no frame loads.
            if (!image || !image->getTexture()) continue;
            frame = SpriteFrame::createWithTexture(
                image->getTexture(), Rect(0.f, 0.f, image->getContentSize().width, image->getContentSize().height));
            if (!frame) continue;
            // Cached under its name, so the second wing finds the frames the first one made.
            cache->addSpriteFrame(frame, name);
        }
        frames.push_back(frame);
    }
    if (frames.empty()) return;
    Sprite* wing = Sprite::createWithSpriteFrame(frames.front());
    if (!wing) return;
    const Size title = m_pTitle->getContentSize();
    const Size size = wing->getContentSize();
    // With a title 600 wide and a wing 150 wide, the right wing sits at 300 + 100 = 400 and the
    // left at 300 - 100 = 200. The scale below mirrors the left one.
    wing->setPosition(Vec2(title.width * 0.5f + size.width / 1.5f * direction, size.height * 0.5f));
    wing->setScaleX(direction);
    m_pTitle->addChild(wing, -1);
    if (Animation* flap = Animation::createWithSpriteFrames(frames, 0.1f)) {
        flap->setRestoreOriginalFrame(false);
        wing->runAction(RepeatForever::create(Animate::create(flap)));
    }
}

// Every step has its own key, so the timers run side by side. All are counted from this call, not
// from the end of the step before, so moving one step does not shift the others.
void MiniJackpotWinLayer::scheduleAppearenceActions() {
    Node* entering[] = {m_pTitle,     m_pBanner, m_pWinBanner, m_pTrails[0],    m_pTrails[1],
                        m_pTrails[2], winLabel,  m_pCoinRing,  m_pCollectButton};
    for (Node* node : entering) {
        if (node) node->setScale(0.f);
    }
    // The button answers only once it is on its way in.
    if (m_pCollectButton) m_pCollectButton->setEnabled(false);

    scheduleOnce(
        [this](float) {
            whoosh();
            comeIn(m_pTitle);
            comeIn(m_pBanner);
        },
        0.1f, "mini_jackpot_title");
    scheduleOnce(
        [this](float) {
            comeIn(m_pCoinRing);
            for (Node* trail : m_pTrails) comeIn(trail);
        },
        1.1f, "mini_jackpot_coins");
    scheduleOnce(
        [this](float) {
            whoosh();
            comeIn(m_pWinBanner);
            startBackgroundEmitters();
            startWinSpriteDancing();
        },
        2.1f, "mini_jackpot_win_banner");
    scheduleOnce(
        [this](float) {
            whoosh();
            const float scale = Tools::isHighRes() ? 1.f : 0.5f;
            // The font is shown at half size outside high resolution, and the growth takes 0.2 s
            // or 0.1 s to match.
            comeIn(winLabel, scale, scale * 0.2f);
            startRisingNumberWithDuration(kRiseDuration);
        },
        3.1f, "mini_jackpot_number");
    scheduleOnce(
        [this](float) {
            whoosh();
            if (m_pCollectButton) m_pCollectButton->setEnabled(true);
            comeIn(m_pCollectButton);
        },
        kCollectTime, "mini_jackpot_collect");
}

void MiniJackpotWinLayer::update(float) {
    if (!m_pCoinRing) return;
    for (int i = 0; i < 3; ++i) {
        if (!m_pCoins[i] || !m_pTrails[i]) continue;
        // The coin's position is relative to the turning ring, so it goes through world space into
        // the layer's space, where the trail lives. This takes in both the ring's turn and the
        // coin's own path.
        m_pTrails[i]->setPosition(convertToNodeSpace(m_pCoinRing->convertToWorldSpace(m_pCoins[i]->getPosition())));
    }
}

// The scheduled tick itself is the state, so no flag can disagree with it: true from
// startRisingNumberWithDuration until the last tick unschedules itself.
bool MiniJackpotWinLayer::isRising() const {
    return isScheduled(schedule_selector(MiniJackpotWinLayer::risingJackpotTick));
}

void MiniJackpotWinLayer::startRisingNumberWithDuration(float duration) {
    m_fDuration = duration;
    m_dShownAmount = 0.0;
    m_fElapsed = 0.f;
    // Splits the win evenly over the expected ticks: a win of 3000 over 60 ticks adds 50 each
    // time. A duration of zero or less makes the step the whole win, so the first tick finishes
    // the count.
    m_dIncrement = duration > 0.f ? m_dWinAmount / (duration / kTickInterval) : m_dWinAmount;
    schedule(schedule_selector(MiniJackpotWinLayer::risingJackpotTick), kTickInterval);
    if (SoundHelper* sound = getSharedSoundHelper()) {
        m_nCounterSound = static_cast<int>(sound->playEffectLooped(kCounterSound));
    }
}

void MiniJackpotWinLayer::risingJackpotTick(float dt) {
    m_fElapsed += dt;
    m_dShownAmount += m_dIncrement;
    // Ends on whichever comes first, the time or the amount. Late ticks can leave the sum short
    // and rounding can push it past, so the shown amount is set to the exact win. A win of 0 ends
    // on the first tick.
    if (m_fElapsed > m_fDuration || m_dShownAmount >= m_dWinAmount) {
        SmartLogger::log("risingJackpotTick stopped");
        m_dShownAmount = m_dWinAmount;
        unschedule(schedule_selector(MiniJackpotWinLayer::risingJackpotTick));
        if (SoundHelper* sound = getSharedSoundHelper()) {
            sound->stopLoopedEffect(m_nCounterSound);
            sound->stopEffect(static_cast<unsigned int>(m_nCounterSound));
            sound->unloadEffect(kCounterSound);
        }
    }
    if (winLabel) {
        winLabel->setString(
            ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(m_dShownAmount));
    }
}

// The turns are relative and cancel out: from the banner's resting 5 degrees it swings to 8.5, to
// 1.5 and back to 5. The stretch changes only the height, between 1 and 1.1.
void MiniJackpotWinLayer::startWinSpriteDancing() {
    if (!m_pWinBanner) return;
    m_pWinBanner->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 1.f, 1.1f), ScaleTo::create(0.5f, 1.f, 1.f), nullptr)));
    m_pWinBanner->runAction(RepeatForever::create(Sequence::create(
        RotateBy::create(0.5f, 3.5f), RotateBy::create(1.f, -7.f), RotateBy::create(0.5f, 3.5f), nullptr)));
}

void MiniJackpotWinLayer::startBackgroundEmitters() {
    for (ParticleSystemQuad* system : {m_pGlow, m_pLines, m_pStars, m_pBackgroundCoins}) {
        if (system) system->resetSystem();
    }
}

// Sends the coin along two curves, out and back, each taking half the duration. With side 1.5 and
// a coin 100 wide, the far point is 1.5 x 100 x 1.5 = 225 to the right and two coin heights up; a
// negative side goes left.
void MiniJackpotWinLayer::revolveCoin(Node* coin, float side, float duration) {
    if (!coin) return;
    const Vec2 p = coin->getPosition();
    const Size s = coin->getContentSize();
    const float a = side;
    BezierConfig up;
    up.controlPoint_1 = Vec2(p.x, p.y + 1.5f * s.height);
    up.controlPoint_2 = Vec2(p.x + 1.5f * s.width * a, p.y + 4.f * s.height);
    up.endPosition = Vec2(p.x + 1.5f * s.width * a, p.y + 2.f * s.height);
    BezierConfig down;
    down.controlPoint_1 = Vec2(p.x + 1.5f * s.width * a, p.y + 0.5f * s.height);
    down.controlPoint_2 = Vec2(p.x + 1.5f * s.width * a, p.y - 2.f * s.height);
    // Ends on the exact starting point, which the next turn reads back as its own start.
    down.endPosition = p;
    // Each turn starts the next from where it ended, so the loop never ends and never drifts.
    coin->runAction(Sequence::create(
        BezierTo::create(duration / 2.f, up), BezierTo::create(duration / 2.f, down),
        CallFunc::create([this, coin, side, duration]() { revolveCoin(coin, side, duration); }), nullptr));
}

void MiniJackpotWinLayer::onCollect(Ref*) {
    // A second press, or a tap landing with the button's, must not remove or offer anything more.
    if (m_bClosed) return;
    m_bClosed = true;
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopLoopedEffect(m_nWingsSound);
        sound->unloadEffect(kWingsSound);
    }
    BaseStage* stage = BaseStage::Instance();
    if (!stage) {
        SmartLogger::log("MiniJackpotWinLayer::onCollect - no stage is open");
        return;
    }
    // The stage may drop the last reference to the layer during the call below, so this one keeps
    // it alive until the handler returns.
    RefPtr<MiniJackpotWinLayer> keep(this);
    stage->removeJackWinLayer();
}
