/*
 * Builds the ornament in one pass, then keeps it moving in two ways: actions that run by
 * themselves (bobbing, flapping, turning, coin loops) and a per-frame update that carries the
 * spark trails along with the coins. The wings hang on the title, so the main body has to be
 * loaded before them. A missing picture or emitter leaves its member null, and the later steps
 * test for that and go on with the rest. Depth in the ornament runs from the shadow at -2 through
 * the trails at -1 and the turning node at 0 to title and banner at 1.
 */
#include "vip/ComponentRotatingJackpot.h"

#include <new>

#include "actions/Actions.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/Tools.h"
#include "vip/LoungeOrnamentMotion.h"

using namespace qx;

namespace {

constexpr const char* kTitle = "Others/MiniJackpot/lobby/mini_jackpot_333_Title_001";
constexpr const char* kBanner = "Others/MiniJackpot/lobby/mini_jackpot_Banner_001";
constexpr const char* kBannerShadow = "Others/MiniJackpot/lobby/mini_jackpot_Banner_Shadow";
constexpr const char* kCoin = "Others/MiniJackpot/lobby/mini_jackpot_Coin_001";
constexpr const char* kCoinTrail = "mini_jackpot_atomic_coin_trail";

// Where each coin starts on the turning node (in coin widths and heights), how far and how fast it loops.
struct CoinLoop {
    float x;
    // The sign picks the side the coin swings to: the third coin starts on the right and has a
    // negative reach, so it loops towards the left.
    float reach;
    float period;
};
// With a coin 60 wide the starts are x = -90, -30 and 90. The periods differ, so the three coins
// drift out of step instead of moving as one.
constexpr CoinLoop kCoinLoops[ComponentRotatingJackpot::kCoins] = {
    {-1.5f, 1.5f, 1.f}, {-0.5f, 0.5f, 0.9f}, {1.5f, -1.5f, 1.1f}};

// Gives null after logging when the picture can't be loaded, so callers must test the result
// before placing it.
Sprite* antiAliasedSprite(const std::string& name) {
    Sprite* sprite = Sprite::create(Tools::imageNameForName(name));
    if (!sprite) {
        SmartLogger::log("ComponentRotatingJackpot - no picture %s", name.c_str());
        return nullptr;
    }
    if (Texture2D* texture = sprite->getTexture()) texture->setAntiAliasTexParameters();
    return sprite;
}

}  // namespace

ComponentRotatingJackpot* ComponentRotatingJackpot::createWithCenterPosition(const Vec2& center) {
    auto* ornament = new (std::nothrow) ComponentRotatingJackpot();
    if (!ornament || !ornament->init()) {
        delete ornament;
        return nullptr;
    }
    ornament->loadRevolvingCoinsAround(center);
    ornament->loadMainBody(center);
    ornament->loadFlappingWingWithDirectionScale(1.f);
    ornament->loadFlappingWingWithDirectionScale(-1.f);
    ornament->scheduleUpdate();
    return ornament;
}

ComponentRotatingJackpot::~ComponentRotatingJackpot() {
    unscheduleUpdate();
}

void ComponentRotatingJackpot::loadMainBody(const Vec2& center) {
    m_title = antiAliasedSprite(kTitle);
    if (m_title) {
        const Size size = m_title->getContentSize();
        // A title 140 high has its position 100 above the centre, which lifts it over the banner.
        m_title->setPosition(Vec2(center.x, center.y + size.height / 1.4f));
        addChild(m_title, 1);
        LoungeOrnamentMotion::bobAndSway(m_title, size.height / 10.f, 1.5f, 3.f);
    }
    m_banner = antiAliasedSprite(kBanner);
    if (m_banner) {
        m_banner->setPosition(center);
        addChild(m_banner, 1);
        LoungeOrnamentMotion::bobAndSway(m_banner, m_banner->getContentSize().height / 15.f, 1.6f, 3.1f);
    }
    if (Sprite* shadow = antiAliasedSprite(kBannerShadow)) {
        shadow->setPosition(Vec2(center.x, center.y + shadow->getContentSize().height / 20.f));
        addChild(shadow, -2);
    }
}

// Direction is 1 for the right wing and -1 for the left; it both places the wing and mirrors its
// picture.
void ComponentRotatingJackpot::loadFlappingWingWithDirectionScale(float direction) {
    if (!m_title) return;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    Array* frames = Array::create();
    for (int index = 0; index < kWingFrames; ++index) {
        const std::string file = Tools::imageNameForName(String::createWithFormat(kWingFrameName, index)->getString());
        Sprite* frameSprite = Sprite::create(file);
        SpriteFrame* frame = frameSprite ? frameSprite->displayFrame() : nullptr;
        // A missing frame is left out and the flap runs on the remaining ones; only when none load
        // is there no wing.
        if (!frame) continue;
        if (Texture2D* texture = frameSprite->getTexture()) texture->setAntiAliasTexParameters();
        // The cache key is the file path without its extension, or the whole path if it has no
        // dot.
        const size_t dot = file.rfind('.');
        cache->addSpriteFrame(frame, dot == std::string::npos ? file : file.substr(0, dot));
        frames->addObject(frame);
    }
    if (frames->count() == 0) {
        SmartLogger::log("ComponentRotatingJackpot - no wing frames");
        return;
    }
    Sprite* wing = Sprite::createWithSpriteFrame(static_cast<SpriteFrame*>(frames->objectAtIndex(0)));
    if (!wing) return;
    const Size size = wing->getContentSize();
    // Offsets are in the title's own space. With a title 300 wide and a wing 90 wide, the right
    // wing sits at 150 + 60 = 210 and the left at 90. As children of the title, both follow its
    // bobbing.
    wing->setPosition(Vec2(m_title->getContentSize().width / 2.f + direction * size.width / 1.5f, size.height / 2.f));
    wing->setScaleX(wing->getScaleX() * direction);
    m_title->addChild(wing, -1);
    if (Animation* flap = Tools::buildAnimationWithSpriteFrames(frames, kWingFlapDuration)) {
        wing->runAction(RepeatForever::create(Animate::create(flap)));
    }
}

void ComponentRotatingJackpot::loadRevolvingCoinsAround(const Vec2& center) {
    m_revolvingNode = Node::create();
    m_revolvingNode->setContentSize(Size(40.f, 40.f));
    m_revolvingNode->setPosition(Vec2(center.x, center.y + 10.f));
    // The node turns about its anchor, here its top right corner, which is the point (40, 40) in
    // the space the coins are placed in.
    m_revolvingNode->setAnchorPoint(Vec2(1.f, 1.f));
    m_revolvingNode->runAction(RepeatForever::create(RotateBy::create(kRevolvingPeriod, -360.f)));
    addChild(m_revolvingNode, 0);
    for (int index = 0; index < kCoins; ++index) {
        Sprite* coin = antiAliasedSprite(kCoin);
        if (!coin) continue;
        const Size size = coin->getContentSize();
        coin->setPosition(Vec2(kCoinLoops[index].x * size.width, size.height));
        if (ParticleSystemQuad* trail = Tools::emitterForName(kCoinTrail)) {
            // Sparks already emitted stay where they were when the emitter moves, which is what
            // draws a tail behind the coin.
            trail->setPositionType(ParticleSystem::PositionType::FREE);
            trail->setPosition(coin->getPosition());
            trail->setStartSize(trail->getStartSize() / 3.f);
            trail->setStartSizeVar(trail->getStartSizeVar() / 3.f);
            trail->setEndSize(trail->getEndSize() / 3.f);
            trail->setEndSizeVar(trail->getEndSizeVar() / 3.f);
            addChild(trail, -1);
            m_trails[index] = trail;
        }
        m_revolvingNode->addChild(coin);
        m_coins[index] = coin;
        revolveCoin(coin, kCoinLoops[index].reach, kCoinLoops[index].period);
    }
}

// Each loop ends exactly where it began, so the next call reads the same start position and no
// error builds up over time.
void ComponentRotatingJackpot::revolveCoin(Sprite* coin, float reach, float period) {
    if (!coin) return;
    const Vec2 p = coin->getPosition();
    const Size size = coin->getContentSize();
    // One unit of reach is one and a half coin widths. The first coin, 60 wide and starting at
    // -90, goes out to -90 + 1.5 * 60 * 1.5 = 45.
    const float outX = p.x + 1.5f * size.width * reach;
    BezierConfig out;
    out.controlPoint_1 = Vec2(p.x, p.y + 1.5f * size.height);
    out.controlPoint_2 = Vec2(outX, p.y + 4.f * size.height);
    out.endPosition = Vec2(outX, p.y + size.height);
    BezierConfig back;
    back.controlPoint_1 = Vec2(outX, p.y + 0.5f * size.height);
    back.controlPoint_2 = Vec2(p.x, p.y - 2.f * size.height);
    back.endPosition = p;
    coin->runAction(
        Sequence::create(BezierTo::create(period / 2.f, out), BezierTo::create(period / 2.f, back),
                         CallFunc::create([this, coin, reach, period] { revolveCoin(coin, reach, period); }), nullptr));
}

void ComponentRotatingJackpot::update(float) {
    if (!m_revolvingNode) return;
    for (int index = 0; index < kCoins; ++index) {
        if (!m_coins[index] || !m_trails[index]) continue;
        // The coin's position is in the turning node's space and the trail's in the ornament's, so
        // it goes through world space to take in the current rotation.
        m_trails[index]->setPosition(
            convertToNodeSpace(m_revolvingNode->convertToWorldSpace(m_coins[index]->getPosition())));
    }
}
