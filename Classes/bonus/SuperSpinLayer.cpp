/*
 * Spins two wheels once, one for an amount and one for a multiplier, and hands both drawn numbers
 * to the lobby. onSpin() draws the result first and then turns the wheels to match, so the
 * animation decides nothing. A timed sequence on the layer leads from there through showResult()
 * and close() to handOver(), which gives the numbers to the parent lobby or, without one, just
 * removes the layer.
 */
#include "bonus/SuperSpinLayer.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItemLabel.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

bool g_fSuperSpinDisp = false;

namespace {

// A missing image gives an empty sprite of the fallback size, so the wheel still exists and can be
// turned. The result is null only if that fails too, which callers check.
Sprite* wheelSprite(const std::string& name, const Size& fallback) {
    Sprite* sprite = Sprite::create(Tools::imageNameForName("Others/SuperSpin/" + name));
    if (!sprite) {
        sprite = Sprite::create();
        if (sprite) sprite->setContentSize(fallback);
    }
    return sprite;
}

}  // namespace

SuperSpinLayer* SuperSpinLayer::create() {
    auto* layer = new (std::nothrow) SuperSpinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

const std::vector<int>& SuperSpinLayer::amountStops() {
    // The order is the order of sectors on the wheel, 45 degrees each for eight stops, so a change
    // here must match the wheel image. Each stop is equally likely.
    static const std::vector<int> stops = {5000, 7500, 10000, 12500, 15000, 20000, 25000, 50000};
    return stops;
}

const std::vector<int>& SuperSpinLayer::multiplierStops() {
    // Repeated entries set the odds: 1 comes up three times in eight, 2 twice, and 3, 4 and 5 once
    // each.
    static const std::vector<int> stops = {1, 2, 1, 3, 1, 2, 4, 5};
    return stops;
}

bool SuperSpinLayer::init() {
    if (!ModalLayer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    setContentSize(window);
    _amountWheel = wheelSprite("super_spin_wheel_amounts", Size(300.f, 300.f));
    _multiplierWheel = wheelSprite("super_spin_wheel_multipliers", Size(160.f, 160.f));
    const Vec2 centre(window.width * 0.5f, window.height * 0.55f);
    if (_amountWheel) {
        _amountWheel->setPosition(centre);
        addChild(_amountWheel, 1);
    }
    if (_multiplierWheel) {
        _multiplierWheel->setPosition(centre);
        addChild(_multiplierWheel, 2);
    }
    _resultLabel = LabelBMFont::create("", Tools::fontNameForName("LobbyFont"));
    if (_resultLabel) {
        _resultLabel->setPosition(Vec2(centre.x, window.height * 0.88f));
        addChild(_resultLabel, 3);
    }
    LabelBMFont* text = LabelBMFont::create("SPIN", Tools::fontNameForName("LobbyFontBig"));
    _spinButton = text ? MenuItemLabel::create(text, this, menu_selector(SuperSpinLayer::onSpin)) : nullptr;
    if (!_spinButton) {
        // Without the text label a plain item of fixed size still takes the tap, so the wheel can
        // be spun.
        _spinButton = MenuItem::create(this, menu_selector(SuperSpinLayer::onSpin));
        if (_spinButton) _spinButton->setContentSize(Size(160.f, 60.f));
    }
    if (_spinButton) {
        _spinButton->setPosition(Vec2(centre.x, window.height * 0.12f));
        Menu* menu = Menu::createWithItem(_spinButton);
        if (menu) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            addChild(menu, 4);
        }
    }
    return true;
}

void SuperSpinLayer::onSpin(Ref*) {
    if (_spun) return;
    // One spin per layer: the flag is never cleared here, and it holds even when there is no
    // button to disable.
    _spun = true;
    if (_spinButton) _spinButton->setEnabled(false);
    const std::vector<int>& amounts = amountStops();
    const std::vector<int>& multipliers = multiplierStops();
    // The two draws are independent and are made in this order, amount first; swapping them would
    // change the results for a given random sequence.
    const uint32_t amountStop = RandomSource::nextModulo(static_cast<uint32_t>(amounts.size()));
    const uint32_t multiplierStop = RandomSource::nextModulo(static_cast<uint32_t>(multipliers.size()));
    _amount = amounts[amountStop];
    _multiplier = multipliers[multiplierStop];
    SmartLogger::log("SuperSpinLayer::onSpin - amount %d, multiplier %d", _amount, _multiplier);
    // Whole turns and then the stop's sector, so each wheel comes to rest on the drawn stop.
    const float amountAngle = 360.f * 5 + 360.f * amountStop / amounts.size();
    // The negative angle turns this wheel against the other one. Amount stop 3 gives 1800 + 135 =
    // 1935 degrees, and multiplier stop 2 gives -(1440 + 90) = -1530.
    const float multiplierAngle = -(360.f * 4 + 360.f * multiplierStop / multipliers.size());
    if (_amountWheel) _amountWheel->runAction(EaseSineOut::create(RotateBy::create(kSpinDuration, amountAngle)));
    if (_multiplierWheel)
        _multiplierWheel->runAction(EaseSineOut::create(RotateBy::create(kSpinDuration, multiplierAngle)));
    // The sequence runs on the layer and not on a wheel, so the result is shown and handed over
    // even when a wheel sprite is missing. Its first delay equals the wheels' turning time, so the
    // text waits until they stop.
    runAction(Sequence::create(
        DelayTime::create(kSpinDuration), CallFunc::create(this, callfunc_selector(SuperSpinLayer::showResult)),
        DelayTime::create(kResultPause), CallFunc::create(this, callfunc_selector(SuperSpinLayer::close)), nullptr));
}

void SuperSpinLayer::showResult() {
    if (!_resultLabel) return;
    const std::string amount =
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(static_cast<double>(_amount));
    _resultLabel->setString(String::createWithFormat("%s X%d", amount.c_str(), _multiplier)->getCString());
}

void SuperSpinLayer::close() {
    // A second call during the fade would start another sequence and hand the results over twice.
    if (_closing) return;
    _closing = true;
    runAction(Sequence::create(FadeTo::create(kFadeOut, 0),
                               CallFunc::create(this, callfunc_selector(SuperSpinLayer::handOver)), nullptr));
}

void SuperSpinLayer::handOver() {
    // The lobby removes this popup while it takes the results.
    retain();
    if (auto* lobby = dynamic_cast<StageSelectLayer*>(getParent())) {
        // The amount and multiplier go over separately; no product is worked out in this layer.
        lobby->removeSuperSpinLayer(this, _amount, _multiplier);
    } else {
        SmartLogger::log("SuperSpinLayer::handOver - no lobby to hand the results to");
        removeFromParentAndCleanup(true);
    }
    release();
}
