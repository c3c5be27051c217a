/*
 * Scrolls a layered backdrop to the left at a speed that eases towards a target. init builds the
 * sprites into one array per depth and starts the frame updates. Each update adjusts the speed and
 * turns it into one shift, which moves the sky copies in full and reaches the other depths through
 * scrollLayer, scaled by a factor. A sprite is tested for wrapping before the frame's shift is
 * added to it, and stop leaves the picture where it stands.
 */
#include "bonus/action/ParallaxBackground.h"

#include <new>

#include "base/Director.h"
#include "bonus/action/FlyingSantaBonusLayer.h"
#include "data/Array.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The share of the sky's shift each depth layer moves by.
constexpr float kMoonFactor = 0.02f;
constexpr float kBackCloudFactor = 0.2f;
constexpr float kMidCloudFactor = 0.6f;
// Above 1, so the front clouds overtake the sky: at the start speed of 50 they cover 75 points a
// second, the moon 1.
constexpr float kFrontCloudFactor = 1.5f;
// The pictures of the machine's stage the layers are made of.
constexpr const char* kSky = "christmas_bonus_game_2_background";
constexpr const char* kMoon = "christmas_bonus_2_moon";
constexpr const char* kBackCloud1 = "christmas_bonus_2_back_cloud1";
constexpr const char* kBackCloud2 = "christmas_bonus_2_back_cloud2";
constexpr const char* kMidCloud = "christmas_bonus_2_mid_cloud";
constexpr const char* kFrontCloud = "christmas_bonus_2_front_cloud1";

}  // namespace

std::vector<std::string> ParallaxBackground::pictures() {
    std::vector<std::string> names;
    // The names go through the same stage mapping as in addLayerSprite, so a picture added to init
    // belongs in this list too.
    for (const char* name : {kSky, kMoon, kBackCloud1, kBackCloud2, kMidCloud, kFrontCloud})
        names.push_back(Tools::imageBonusNameByStage(name));
    return names;
}

ParallaxBackground* ParallaxBackground::create() {
    return createWith(new (std::nothrow) ParallaxBackground());
}

ParallaxBackground::~ParallaxBackground() {
    // init can fail before the arrays exist, so null ones are skipped.
    for (Array* layer : {m_pSky, m_pMoon, m_pBackClouds, m_pMidClouds, m_pFrontClouds}) {
        if (layer) layer->release();
    }
}

Sprite* ParallaxBackground::addLayerSprite(const char* image, const Size& fallbackSize, Array* layer) {
    Sprite* sprite = FlyingSantaBonusLayer::createPicture(Tools::imageBonusNameByStage(image), fallbackSize);
    if (!sprite) return nullptr;
    addChild(sprite);
    layer->addObject(sprite);
    return sprite;
}

bool ParallaxBackground::init() {
    if (!Node::init()) return false;
    m_pSky = Array::create();
    m_pMoon = Array::create();
    m_pBackClouds = Array::create();
    m_pMidClouds = Array::create();
    m_pFrontClouds = Array::create();
    for (Array* layer : {m_pSky, m_pMoon, m_pBackClouds, m_pMidClouds, m_pFrontClouds}) {
        if (!layer) return false;
        // The members are raw pointers; this retain is the reference that the destructor gives
        // back.
        layer->retain();
    }
    m_fCurrentSpeed = kStartSpeed;
    m_fTargetSpeed = kStartSpeed;
    const Size window = Director::getInstance()->getWinSize();
    const float w = window.width;
    const float h = window.height;

    float skyX = 0.f;
    // A sky 1200 points wide puts the copies at 0 and 1200. Without both copies init fails, while
    // a moon or cloud that cannot be made is just left out.
    for (int i = 0; i < 2; ++i) {
        Sprite* sky = addLayerSprite(kSky, window, m_pSky);
        if (!sky) return false;
        sky->setAnchorPoint(Vec2::ZERO);
        sky->setPosition(Vec2(skyX, 0.f));
        skyX += sky->getContentSize().width;
    }
    if (Sprite* moon = addLayerSprite(kMoon, Size(160.f, 160.f), m_pMoon)) {
        moon->setPosition(Vec2(0.25f * w, 2.f / 3.f * h));
    }
    if (Sprite* cloud = addLayerSprite(kBackCloud1, Size(400.f, 150.f), m_pBackClouds)) {
        cloud->setPosition(Vec2(w / 10.f, 5.f / 6.f * h));
    }
    if (Sprite* cloud = addLayerSprite(kBackCloud2, Size(360.f, 140.f), m_pBackClouds)) {
        // Starts with its left edge on the screen's right edge, so it drifts in later than the
        // first cloud.
        cloud->setPosition(Vec2(w + cloud->getContentSize().width / 2.f, 4.f / 5.f * h));
    }
    if (Sprite* cloud = addLayerSprite(kMidCloud, Size(500.f, 180.f), m_pMidClouds)) {
        cloud->setPosition(Vec2(0.75f * w, 0.5f * h));
    }
    if (Sprite* cloud = addLayerSprite(kFrontCloud, Size(700.f, 200.f), m_pFrontClouds)) {
        cloud->setPosition(Vec2(w / 6.f, cloud->getContentSize().height / 3.f));
    }
    scheduleUpdate();
    return true;
}

void ParallaxBackground::update(float dt) {
    // From 50 towards a target of 100, a frame of 1/60 s adds 50 * 2 / 60, about 1.67.
    if (m_fTargetSpeed != m_fCurrentSpeed) m_fCurrentSpeed += (m_fTargetSpeed - m_fCurrentSpeed) * dt * 2.f;
    const float shift = -m_fCurrentSpeed * dt;
    const size_t skies = m_pSky->count();
    for (size_t i = 0; i < skies; ++i) {
        auto* sky = static_cast<Sprite*>(m_pSky->objectAtIndex(i));
        auto* other = static_cast<Sprite*>(m_pSky->objectAtIndex((i + 1) % skies));
        // One point of overlap, so no seam of background shows between the copies.
        if (sky->getPositionX() + sky->getContentSize().width < 0.f) {
            // For the second copy, the first has already moved this frame, so the overlap becomes
            // one point plus the size of the shift; it does not build up, as each wrap measures
            // afresh.
            sky->setPositionX(other->getPositionX() + other->getContentSize().width - 1.f);
        }
        sky->setPositionX(sky->getPositionX() + shift);
    }
    const float w = Director::getInstance()->getWinSize().width;
    scrollLayer(m_pMoon, shift, kMoonFactor, 0.f);
    scrollLayer(m_pBackClouds, shift, kBackCloudFactor, w / 2.f);
    scrollLayer(m_pMidClouds, shift, kMidCloudFactor, w / 3.f);
    scrollLayer(m_pFrontClouds, shift, kFrontCloudFactor, 0.f);
}

void ParallaxBackground::scrollLayer(Array* layer, float shiftX, float factor, float margin) {
    const float w = Director::getInstance()->getWinSize().width;
    for (Ref* object : *layer) {
        auto* sprite = static_cast<Sprite*>(object);
        const float half = sprite->getContentSize().width / 2.f;
        // The position counts as the sprite's centre. The margin delays the return: with w = 1000,
        // a back cloud comes back once its right edge is beyond -500. The height is kept.
        if (sprite->getPositionX() + half < -margin) sprite->setPosition(Vec2(w + half, sprite->getPositionY()));
        sprite->setPositionX(sprite->getPositionX() + shiftX * factor);
    }
}

// The easing stops along with the scrolling, since both live in update; addSpeed still moves the
// target.
void ParallaxBackground::stop() {
    unscheduleUpdate();
    stopAllActions();
}
