/*
 * Builds the lobby's collect wheel and plays its animations. init picks the normal or boosted
 * pictures from g_fIsHourlyCollectBoosted and keeps the choice in _isBoosted, so a change of look
 * needs a new layer. A one-second timer counts the boost down, and at its end clears the global
 * flag and posts the refresh event. The button only announces a press; fades, spin, tint and dark
 * steps are separate calls for the owner to make. The wheel sprite must exist for init to succeed,
 * so later methods use it unchecked, while the other parts are checked for null.
 */
#include "store/HourlyCollectLayer.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/HourlyCollectBundleBoost.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/HourlyCollect/";
// 125 of 255 leaves the wheel at about half its brightness.
constexpr GLubyte kGrey = 125;
constexpr float kStepFade = 0.5f;
constexpr float kButtonFade = 2.f;
constexpr float kPanelSlide = 2.f;
constexpr float kEaseRate = 6.f;
constexpr const char* kArrows = "hourly_collect_arrows_boosted";

// The pictures of the two looks.
struct LookImages {
    const char* frame;
    const char* buttonBackground;
    const char* glow;
    const char* button;
    const char* darkStep;
};
constexpr LookImages kNormalLook = {"hourly_collect_wheel_frame", "hourly_collect_background_for_button",
                                    "hourly_collect_glow", "hourly_collect_button", "hourly_collect_dark_step"};
constexpr LookImages kBoostedLook = {"hourly_collect_wheel_frame_boosted",
                                     "hourly_collect_background_for_button_boosted", "hourly_collect_glow_boosted",
                                     "hourly_collect_button_boosted", "hourly_collect_dark_step_boosted"};

std::string imagePath(const char* name) {
    return Tools::imageNameForUniAssetSizeName(std::string(kFolder) + name);
}

// A picture of the wheel; where the package lacks it, an empty sprite of the given size (logged), so that the
// layout and the button's hit area stay the same.
Sprite* wheelSprite(const char* name, const Size& fallback) {
    if (Sprite* sprite = Sprite::create(imagePath(name))) return sprite;
    SmartLogger::log("HourlyCollectLayer - picture %s missing", name);
    Sprite* sprite = Sprite::create();
    if (sprite) sprite->setContentSize(fallback);
    // Can still be null when even the empty sprite cannot be made, which is why callers check the
    // result.
    return sprite;
}

// Waits, pops to twice its size and settles back: the multiplier coming back into view.
FiniteTimeAction* multiplierPop(float delay) {
    // Ends at scale 1 whatever the scale was before, so it also brings back a label that
    // hideMultiplier shrank to 0. With a delay of 2 s it finishes after 2.7 s.
    return Sequence::create(DelayTime::create(delay), ScaleTo::create(0.5f, 2.f), ScaleTo::create(0.2f, 1.f), nullptr);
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

HourlyCollectLayer::~HourlyCollectLayer() {
    // Gives back the reference init took when it stored the action.
    if (_glowTurn) _glowTurn->release();
}

bool HourlyCollectLayer::init() {
    if (!Layer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    const float H = window.height;
    // Read once. Later changes of the global flag do not alter this wheel's pictures or its
    // boosted parts.
    _isBoosted = g_fIsHourlyCollectBoosted;
    _multiplier = 1;
    _remainingShown = false;
    const LookImages& look = _isBoosted ? kBoostedLook : kNormalLook;

    _wheel = wheelSprite("hourly_collect_wheel", Size(200.f, 200.f));
    if (!_wheel) return false;
    const Size wheelSize = _wheel->getContentSize();
    const float wheelX = 1.0979f * Tools::getCenterScreenX();
    // Heights are half the window minus a multiple of the wheel's height, so the parts keep their
    // places relative to each other. With a window 640 high and a wheel 200 high the wheel's
    // centre is at 320 - 317 = 3, and the button, at factor 1.12, is at 96.
    const Vec2 wheelAt(wheelX, 0.5f * H - 1.585f * wheelSize.height);
    _wheel->setPosition(wheelAt);
    addChild(_wheel, 1);
    // The wheel starts out grey; untintWheel brings its full colours back.
    _wheel->runAction(TintTo::create(0.1f, kGrey, kGrey, kGrey));

    if (_isBoosted) {
        // Reads "X1" until setMultiplier brings the real value.
        _multiplierLabel = LabelBMFont::create(String::createWithFormat("X%d", _multiplier)->getString(),
                                               Tools::fontNameForName("Miso_White"));
        if (_multiplierLabel) {
            _multiplierLabel->setPosition(Vec2(wheelX, 0.5f * H - 1.21f * wheelSize.height));
            addChild(_multiplierLabel, 4);
        }
        _remainingPanel = wheelSprite("hourly_collect_remaining", Size(200.f, 44.f));
        if (_remainingPanel) {
            _remainingPanel->setPosition(Vec2(wheelX, 0.5f * H - 1.15f * wheelSize.height));
            // Stays invisible until btnCollectFadeOut slides it out.
            _remainingPanel->setOpacity(0);
            // The label fades in and out with its panel.
            _remainingPanel->setCascadeOpacityEnabled(true);
            // Lies behind the glow (-1) and the wheel (1), so it appears to come out from under
            // them.
            addChild(_remainingPanel, -3);
            _remainingLabel = LabelBMFont::create("00:00:00", Tools::fontNameForName("Miso_White"));
            if (_remainingLabel) {
                const Size panel = _remainingPanel->getContentSize();
                _remainingLabel->setScale(0.75f);
                _remainingLabel->setPosition(Vec2(0.62f * panel.width, 0.3f * panel.height));
                _remainingPanel->addChild(_remainingLabel, 1);
            }
        }
    }
    schedule(schedule_selector(HourlyCollectLayer::onTimer), 1.f);

    _whiteFlash = wheelSprite("hourly_collect_button_white", Size(240.f, 44.f));
    if (_whiteFlash) {
        _whiteFlash->setPosition(Vec2(wheelX, 0.5f * H - 1.54f * wheelSize.height));
        // Transparent at rest, and above the button's menu (3) so that flashCollectButton can
        // light up over it.
        _whiteFlash->setOpacity(0);
        addChild(_whiteFlash, 4);
    }

    // A sibling of the wheel and not its child, so the frame stands still while rotateWheelOnce
    // turns the wheel.
    _wheelFrame = wheelSprite(look.frame, wheelSize);
    if (_wheelFrame) {
        _wheelFrame->setPosition(wheelAt);
        addChild(_wheelFrame, 1);
    }
    _buttonBackground = wheelSprite(look.buttonBackground, Size(240.f, 44.f));
    if (_buttonBackground) {
        _buttonBackground->setPosition(Vec2(wheelX, 0.5f * H - 1.5f * wheelSize.height));
        addChild(_buttonBackground, 2);
    }
    _glow = wheelSprite(look.glow, Size(280.f, 280.f));
    if (_glow) {
        _glow->setPosition(wheelAt);
        addChild(_glow, -1);
        _glowTurn = RepeatForever::create(RotateBy::create(16.f, 360.f));
        // The member keeps a pointer to the action, so the layer holds its own reference until the
        // destructor.
        _glowTurn->retain();
        _glow->runAction(_glowTurn);
    }

    // The steps are children of the wheel and are placed in its coordinates, where the centre is
    // half its size. That also makes them turn with it.
    const Vec2 wheelCentre(0.5f * wheelSize.width, 0.5f * wheelSize.height);
    for (int i = 0; i < kDarkSegmentCount; ++i) {
        Sprite* step = wheelSprite(look.darkStep, wheelSize);
        if (!step) continue;
        step->setPosition(wheelCentre);
        // Each step picture is laid over the whole wheel and turned to its segment: step 3 stands
        // at 108 degrees.
        step->setRotation(36.f * static_cast<float>(i));
        _wheel->addChild(step, 1);
        _darkSteps[i] = step;
    }

    _collectTimeLabel = LabelBMFont::create("00:00:00", Tools::fontNameForName("LobbyFont"));
    if (_collectTimeLabel) {
        _collectTimeLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        if (Texture2D* texture = _collectTimeLabel->getTexture()) texture->setAntiAliasTexParameters();
        // Without a background the height counts as 0 and the label sits at y 0; a background 44
        // high puts it at 15.4.
        const float backgroundHeight = _buttonBackground ? _buttonBackground->getContentSize().height : 0.f;
        _collectTimeLabel->setPosition(Vec2(wheelX, 0.35f * backgroundHeight));
        addChild(_collectTimeLabel, 5);
    }

    _collectButton = MenuItemImage::create();
    if (_collectButton) {
        // The same picture pressed and released.
        _collectButton->setNormalImage(wheelSprite(look.button, Size(150.f, 50.f)));
        // A second sprite of the same picture, since a node can have only one parent.
        _collectButton->setSelectedImage(wheelSprite(look.button, Size(150.f, 50.f)));
        _collectButton->setTarget(this, menu_selector(HourlyCollectLayer::onCollection));
        _collectButton->setTag(kCollectButtonTag);
        _collectButton->setPosition(Vec2(wheelX - 0.045f * wheelSize.width, 0.5f * H - 1.12f * wheelSize.height));
        if (Menu* menu = Menu::createWithItem(_collectButton)) {
            // With the menu at the origin, the button's position counts in the layer's own
            // coordinates.
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kMenuTouchPriority);
            addChild(menu, 3);
        }
    }
    return true;
}

Sprite* HourlyCollectLayer::getDarkLayerAt(int index) const {
    // An index out of range gives null like a step that was never made, so callers need only one
    // check.
    if (index < 0 || index >= kDarkSegmentCount) return nullptr;
    return _darkSteps[index];
}

// ---- multiplier and boost countdown ----------------------------------------------------------------------

void HourlyCollectLayer::setMultiplier(int multiplier) {
    // Refuses, for example, the 0 that HourlyCollectBundleBoost::getMultiplier returns when it has
    // no readable value; the label keeps the last good one.
    if (multiplier < 1) {
        SmartLogger::log("HourlyCollectLayer::setMultiplier - multiplier %d refused, %d kept", multiplier, _multiplier);
        return;
    }
    _multiplier = multiplier;
    setMultiplierLabel();
}

void HourlyCollectLayer::setMultiplierLabel() {
    if (_multiplierLabel) _multiplierLabel->setString(String::createWithFormat("X%d", _multiplier)->getString());
}

void HourlyCollectLayer::setRemaining(long long seconds) {
    if (seconds < 0) {
        SmartLogger::log("HourlyCollectLayer::setRemaining - %lld s left read as 0", seconds);
        seconds = 0;
    } else if (seconds > kMaxRemainingSeconds) {
        SmartLogger::log("HourlyCollectLayer::setRemaining - %lld s left cut to %lld", seconds,
                         static_cast<long long>(kMaxRemainingSeconds));
        seconds = kMaxRemainingSeconds;
    }
    _remainingSeconds = seconds;
    // Only a positive time arms the end of the countdown again. Setting 0 twice does not report
    // the same end twice.
    if (seconds > 0) _countdownEnded = false;
    // More time may arrive during the last second's fade, which is stopped and undone here. At
    // exactly 1 the label is left alone, because setRemainingLabel starts that fade right below.
    if (_remainingLabel && seconds > 1) {
        _remainingLabel->stopAllActions();
        _remainingLabel->setOpacity(255);
    }
    setRemainingLabel();
}

void HourlyCollectLayer::onTimer(float) {
    // From 2 the tick goes to 1 and starts the label's fade; the next reaches 0 and goes on to end
    // the boost.
    if (_remainingSeconds > 0) --_remainingSeconds;
    setRemainingLabel();
    if (_remainingSeconds > 0 || _countdownEnded) return;
    // Set before the flag is looked at, so the end is handled once even though the timer keeps
    // running.
    _countdownEnded = true;
    // The flag is already clear when the boost was deactivated elsewhere, and that path posts its
    // own refresh.
    if (!g_fIsHourlyCollectBoosted) return;
    // Cleared before the post, or the wheel rebuilt during it would take the boosted look again.
    g_fIsHourlyCollectBoosted = false;
    SmartLogger::log("HourlyCollectLayer::onTimer - the boost has run out");
    // The lobby removes and rebuilds this wheel while the notification is delivered.
    retain();
    NotificationCenter::getInstance()->postNotification(kRefreshEvent, nullptr);
    // May destroy this layer, so no member may be touched after it.
    release();
}

void HourlyCollectLayer::setRemainingLabel() {
    // At 0 the last text is left standing, already faded out by the action started at 1 s.
    if (_remainingSeconds <= 0 || !_isBoosted || !_remainingLabel) return;
    // Hours are not wrapped into days and are not padded: 5025 s reads "1:23:45" and 90000 s reads
    // "25:00:00".
    const long long hours = _remainingSeconds / 3600;
    const long long minutes = (_remainingSeconds % 3600) / 60;
    const long long seconds = _remainingSeconds % 60;
    if (hours == 0 && minutes == 0 && seconds == 1) _remainingLabel->runAction(FadeOut::create(1.f));
    _remainingLabel->setString(String::createWithFormat("%01lld:%02lld:%02lld", hours, minutes, seconds)->getString());
    if (Texture2D* texture = _remainingLabel->getTexture()) texture->setAntiAliasTexParameters();
}

// ---- looks and steps -------------------------------------------------------------------------------------

void HourlyCollectLayer::tintWheel() {
    // Turns grey between the second and third second after the call, while the glow shrinks back
    // to its normal size during the first two.
    _wheel->runAction(Sequence::create(DelayTime::create(2.f), TintTo::create(1.f, kGrey, kGrey, kGrey), nullptr));
    if (_glow) _glow->runAction(ScaleTo::create(2.f, 1.f));
}

void HourlyCollectLayer::untintWheel() {
    _wheel->runAction(Sequence::create(DelayTime::create(2.f), TintTo::create(1.f, 255, 255, 255), nullptr));
    // The scale runs beside the endless turn started in init and does not disturb it.
    if (_glow) _glow->runAction(ScaleTo::create(2.f, 1.2f));
}

void HourlyCollectLayer::removeDarkLayerAt(int index) {
    Sprite* step = getDarkLayerAt(index);
    if (!step) {
        SmartLogger::log("HourlyCollectLayer::removeDarkLayerAt - no step %d", index);
        return;
    }
    // Drops a fade still running from resetDarkLayers, which would otherwise work against this
    // one.
    step->stopAllActions();
    // The step is only faded, not taken off the wheel, so resetDarkLayers can show it again.
    step->runAction(FadeOut::create(kStepFade));
}

void HourlyCollectLayer::resetDarkLayers() {
    for (Sprite* step : _darkSteps) {
        if (!step) continue;
        step->stopAllActions();
        step->runAction(FadeIn::create(kStepFade));
    }
}

// ---- button ----------------------------------------------------------------------------------------------

void HourlyCollectLayer::onCollection(Ref*) {
    // Nothing is credited or animated here; that is left to whoever observes the event.
    NotificationCenter::getInstance()->postNotification(kCollectPressedEvent, nullptr);
}

void HourlyCollectLayer::flashCollectButton() {
    if (_whiteFlash) {
        _whiteFlash->runAction(Sequence::create(FadeIn::create(0.1f), FadeOut::create(0.1f), nullptr));
    }
}

void HourlyCollectLayer::btnCollectFadeOut() {
    if (_collectButton) {
        MenuItemImage* button = _collectButton;
        // Transparency alone does not stop taps, so the button is disabled once its 2 s fade ends.
        // The captured pointer is valid then, because the action runs on the button itself.
        button->runAction(Sequence::create(FadeOut::create(kButtonFade),
                                           CallFunc::create([button]() { button->setEnabled(false); }), nullptr));
    }
    // The move below is relative, so a second call without this check would push the panel out
    // further. A normal wheel stops here, with only its button faded.
    if (!_isBoosted || _remainingShown) return;
    if (_multiplierLabel) _multiplierLabel->runAction(multiplierPop(2.f));
    if (_remainingPanel) {
        // A panel 200 wide moves 140 along x; btnCollectFadeIn takes it back by the same 140.
        const float slide = 0.7f * _remainingPanel->getContentSize().width;
        _remainingPanel->runAction(EaseInOut::create(MoveBy::create(kPanelSlide, Vec2(slide, 0.f)), kEaseRate));
        // Runs together with the slide: the panel is fully visible after 1 s, halfway through the
        // movement.
        _remainingPanel->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(0.5f), nullptr));
    }
    _remainingShown = true;
}

void HourlyCollectLayer::btnCollectFadeIn() {
    if (_collectButton) {
        MenuItemImage* button = _collectButton;
        button->runAction(Sequence::create(FadeIn::create(kButtonFade),
                                           CallFunc::create([button]() { button->setEnabled(true); }), nullptr));
    }
    // Moves back only a panel that btnCollectFadeOut has moved out, which keeps the two shifts in
    // pairs.
    if (!_isBoosted || !_remainingShown) return;
    if (_remainingPanel) {
        const float slide = 0.7f * _remainingPanel->getContentSize().width;
        _remainingPanel->runAction(EaseInOut::create(MoveBy::create(kPanelSlide, Vec2(-slide, 0.f)), kEaseRate));
        // Gone after 1.5 s, before the 2 s slide back is over.
        _remainingPanel->runAction(Sequence::create(DelayTime::create(1.f), FadeOut::create(0.5f), nullptr));
    }
    _remainingShown = false;
}

// ---- idle cycle ------------------------------------------------------------------------------------------

void HourlyCollectLayer::hideMultiplier() {
    if (!_isBoosted || !_multiplierLabel) return;
    // The label stays in the scene at scale 0 until multiplierPop brings it back, from
    // rotateWheelOnce or btnCollectFadeOut.
    _multiplierLabel->runAction(Sequence::create(ScaleTo::create(0.2f, 2.f), ScaleTo::create(0.5f, 0.f), nullptr));
}

std::vector<std::string> HourlyCollectLayer::picturesOfItsCycle() const {
    // The normal look has no arrow, so there is nothing to decode ahead for it.
    if (!_isBoosted) return {};
    return {imagePath(kArrows)};
}

void HourlyCollectLayer::addArrowOnce() {
    if (!_isBoosted) return;
    Sprite* arrows = wheelSprite(kArrows, Size(80.f, 80.f));
    if (!arrows) return;
    // The next arrow comes 7.5 s later, after this one has gone.
    TextureCache::getInstance()->preloadImages(picturesOfItsCycle());
    const float H = Director::getInstance()->getWinSize().height;
    const float rise = arrows->getContentSize().height;
    arrows->setPosition(Vec2(_wheel->getPositionX(), 0.5f * H - 1.8f * _wheel->getContentSize().height));
    arrows->setOpacity(0);
    arrows->setScale(0.8f);
    addChild(arrows, 1);
    // Takes 0.1 + 2 + 0.5 + 0.5 = 3.1 s, then the sprite removes itself, so repeated calls do not
    // pile up arrows.
    arrows->runAction(Sequence::create(FadeIn::create(0.1f),
                                       EaseInOut::create(MoveBy::create(2.f, Vec2(0.f, 0.6f * rise)), kEaseRate),
                                       FadeOut::create(0.5f), DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
    // A slower drift that starts while the first rise is still running. The sprite's removal at
    // 3.1 s cuts it off about 1.6 s into its 4.5 s.
    arrows->runAction(Sequence::create(DelayTime::create(1.5f), MoveBy::create(4.5f, Vec2(0.f, 0.7f * rise)), nullptr));
}

void HourlyCollectLayer::rotateWheelOnce() {
    // Swings back 7 degrees, spins to 3 degrees past upright (723 = 2 x 360 + 3) and settles at
    // 360, which looks the same as 0, so the dark steps end where init placed them.
    _wheel->runAction(Sequence::create(RotateTo::create(0.2f, -7.f),
                                       EaseInOut::create(RotateTo::create(1.5f, 723.f), kEaseRate),
                                       RotateTo::create(0.2f, 360.f), nullptr));
    if (ParticleSystemQuad* sparks = Tools::emitterForName("spinning_particle")) {
        // Without this each spin would leave a finished emitter on the wheel.
        sparks->setAutoRemoveOnFinish(true);
        const Size wheel = _wheel->getContentSize();
        sparks->setPosition(Vec2(0.5f * wheel.width, 0.5f * wheel.height));
        _wheel->addChild(sparks, -2);
    }
    // The spin lasts 0.2 + 1.5 + 0.2 = 1.9 s, so a delay of 2 s lets the multiplier pop just after
    // the wheel has come to rest.
    if (_isBoosted && _multiplierLabel) _multiplierLabel->runAction(multiplierPop(2.f));
}
