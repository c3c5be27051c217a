#include "store/HourlyCollectLayer.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemSprite.h"
#include "net/SmartLogger.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "store/HourlyCollectBundleBoost.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/HourlyCollect/";
constexpr int kMenuPriority = -258;
constexpr float kSegmentFade = 0.5f;
constexpr float kButtonFade = 2.f;
constexpr int kSegmentTagBase = 7100;

// The wheel's art; an empty sprite of the given size where the picture is not in the package, so the
// layout and the button's hit area stay the same.
Sprite* wheelSprite(const char* name, const Size& fallback) {
    Sprite* sprite = Sprite::create(Tools::imageNameForName(std::string(kFolder) + name));
    if (!sprite) {
        sprite = Sprite::create();
        if (sprite) sprite->setContentSize(fallback);
    }
    return sprite;
}

}  // namespace

HourlyCollectLayer* HourlyCollectLayer::create() {
    auto* layer = new (std::nothrow) HourlyCollectLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool HourlyCollectLayer::init() {
    if (!Layer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    setContentSize(window);
    _boosted = g_fIsHourlyCollectBoosted;
    _multiplier = 1;

    _wheel = wheelSprite(_boosted ? "hourly_collect_wheel_boosted" : "hourly_collect_wheel", Size(180.f, 180.f));
    if (!_wheel) return false;
    const Size wheelSize = _wheel->getContentSize();
    // The lobby lays the wheel out on its 960-point content area, which it already centres in the window.
    const Vec2 centre(Tools::getCenterScreenX(), wheelSize.height * 0.5f);
    _wheel->setPosition(centre);
    addChild(_wheel, 1);

    for (int i = 0; i < kDarkSegmentCount; ++i) {
        Sprite* segment =
            wheelSprite(String::createWithFormat("hourly_collect_dark_%d", i + 1)->getCString(), wheelSize);
        if (!segment) continue;
        segment->setPosition(Vec2(wheelSize.width * 0.5f, wheelSize.height * 0.5f));
        segment->setTag(kSegmentTagBase + i);
        _wheel->addChild(segment, 1);
        _darkLayers[i] = segment;
    }

    Sprite* normal = wheelSprite("hourly_collect_btn", Size(120.f, 60.f));
    Sprite* selected = wheelSprite("hourly_collect_btn", Size(120.f, 60.f));
    _collectButton =
        MenuItemSprite::create(normal, selected, this, menu_selector(HourlyCollectLayer::onCollectPressed));
    if (_collectButton) {
        _collectButton->setPosition(centre);
        Menu* menu = Menu::createWithItem(_collectButton);
        if (menu) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kMenuPriority);
            addChild(menu, 3);
        }
        _glow = wheelSprite("hourly_collect_btn_glow", _collectButton->getContentSize());
        if (_glow) {
            _glow->setOpacity(0);
            _glow->setPosition(centre);
            addChild(_glow, 4);
        }
    }

    _collectTimeLabel = LabelBMFont::create("", Tools::fontNameForName("LobbyFont"));
    if (_collectTimeLabel) {
        _collectTimeLabel->setScale(0.6f);
        _collectTimeLabel->setPosition(centre);
        addChild(_collectTimeLabel, 5);
    }

    if (_boosted) {
        _badge = wheelSprite("hourly_collect_boost_badge", Size(60.f, 40.f));
        if (_badge) {
            _badge->setPosition(Vec2(centre.x + wheelSize.width * 0.4f, centre.y + wheelSize.height * 0.4f));
            addChild(_badge, 6);
        }
        _multiplierLabel = LabelBMFont::create("X1", Tools::fontNameForName("LobbyFont"));
        if (_multiplierLabel && _badge) {
            _multiplierLabel->setScale(0.5f);
            _multiplierLabel->setPosition(_badge->getPosition());
            addChild(_multiplierLabel, 7);
        }
        _boostTimeLabel = LabelBMFont::create("", Tools::fontNameForName("LobbyFont"));
        if (_boostTimeLabel) {
            _boostTimeLabel->setScale(0.4f);
            _boostTimeLabel->setPosition(Vec2(centre.x, centre.y + wheelSize.height * 0.6f));
            addChild(_boostTimeLabel, 7);
        }
        _boostArrow = wheelSprite("hourly_collect_boost_arrow", Size(40.f, 40.f));
        if (_boostArrow) {
            _boostArrow->setOpacity(0);
            _boostArrow->setPosition(Vec2(centre.x - wheelSize.width * 0.55f, centre.y));
            addChild(_boostArrow, 6);
        }
    }
    return true;
}

Sprite* HourlyCollectLayer::getDarkLayerAt(int index) const {
    if (index < 0 || index >= kDarkSegmentCount) return nullptr;
    return _darkLayers[index];
}

void HourlyCollectLayer::setMultiplier(int multiplier) {
    if (multiplier < 1) {
        SmartLogger::log("HourlyCollectLayer::setMultiplier - multiplier %d refused, %d kept", multiplier, _multiplier);
        return;
    }
    _multiplier = multiplier;
    if (_multiplierLabel) _multiplierLabel->setString(String::createWithFormat("X%d", multiplier)->getCString());
}

void HourlyCollectLayer::setRemaining(int64_t seconds) {
    _remaining = seconds > 0 ? seconds : 0;
    showRemaining();
    unschedule(schedule_selector(HourlyCollectLayer::onBoostTick));
    if (_boosted) schedule(schedule_selector(HourlyCollectLayer::onBoostTick), 1.f);
}

void HourlyCollectLayer::onBoostTick(float) {
    if (_remaining > 0) --_remaining;
    showRemaining();
    if (_remaining > 0) return;
    unschedule(schedule_selector(HourlyCollectLayer::onBoostTick));
    SmartLogger::log("HourlyCollectLayer::onBoostTick - the boost has run out");
    g_fIsHourlyCollectBoosted = false;
    // The lobby rebuilds its wheel, this one included, while the notification is delivered.
    retain();
    NotificationCenter::getInstance()->postNotification(HourlyCollectBundleBoost::kRefreshEvent, nullptr);
    release();
}

void HourlyCollectLayer::showRemaining() {
    if (!_boostTimeLabel) return;
    const long long t = static_cast<long long>(_remaining);
    _boostTimeLabel->setString(
        String::createWithFormat("%01lld:%02lld:%02lld", t / 3600, (t % 3600) / 60, t % 60)->getCString());
}

void HourlyCollectLayer::removeDarkLayerAt(int index) {
    Sprite* segment = getDarkLayerAt(index);
    if (!segment) return;
    segment->stopAllActions();
    segment->runAction(FadeTo::create(kSegmentFade, 0));
}

void HourlyCollectLayer::resetDarkLayers() {
    for (Sprite* segment : _darkLayers) {
        if (!segment) continue;
        segment->stopAllActions();
        segment->runAction(FadeTo::create(kSegmentFade, 255));
    }
}

void HourlyCollectLayer::tintWheel() {
    if (!_wheel) return;
    Sprite* wheel = _wheel;
    wheel->runAction(Sequence::create(
        DelayTime::create(2.f), CallFunc::create([wheel]() { wheel->setColor(Color3B(125, 125, 125)); }), nullptr));
}

void HourlyCollectLayer::untintWheel() {
    if (!_wheel) return;
    Sprite* wheel = _wheel;
    wheel->runAction(Sequence::create(
        DelayTime::create(2.f), CallFunc::create([wheel]() { wheel->setColor(Color3B(255, 255, 255)); }), nullptr));
}

void HourlyCollectLayer::btnCollectFadeIn() {
    if (_collectButton) _collectButton->runAction(FadeTo::create(kButtonFade, 255));
}

void HourlyCollectLayer::btnCollectFadeOut() {
    if (_collectButton) _collectButton->runAction(FadeTo::create(kButtonFade, 0));
}

void HourlyCollectLayer::flashCollectButton() {
    if (_glow) _glow->runAction(Sequence::create(FadeTo::create(0.1f, 255), FadeTo::create(0.1f, 0), nullptr));
}

void HourlyCollectLayer::hideMultiplier() {
    if (!_boosted || !_badge) return;
    _badge->runAction(Sequence::create(ScaleTo::create(0.15f, 1.2f), ScaleTo::create(0.15f, 1.f), nullptr));
}

void HourlyCollectLayer::addArrowOnce() {
    if (!_boosted || !_boostArrow) return;
    _boostArrow->runAction(
        Sequence::create(FadeTo::create(0.25f, 255), DelayTime::create(1.f), FadeTo::create(0.25f, 0), nullptr));
}

void HourlyCollectLayer::rotateWheelOnce() {
    if (!_wheel) return;
    _wheel->runAction(EaseSineInOut::create(RotateBy::create(2.f, 360.f)));
    if (ParticleSystemQuad* sparks = Tools::emitterForName("hourlyCollectWheelSparks")) {
        sparks->setAutoRemoveOnFinish(true);
        sparks->setPosition(_wheel->getPosition());
        addChild(sparks, 8);
    }
}

void HourlyCollectLayer::onCollectPressed(Ref*) {
    NotificationCenter::getInstance()->postNotification(kCollectPressedEvent, this);
}
