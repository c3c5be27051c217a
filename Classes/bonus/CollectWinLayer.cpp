/*
 * Counts four numbers up from zero to their final values and pays the total when the player
 * collects. setLabelsBonus() stores the values and starts a tick that redraws the labels;
 * onCollect() stops that tick, shows the final values, pays, flies the coins and, after a pause,
 * lets handOver() remove the layer. Call setLabelsBonus() before collecting, since the total is 0
 * until then.
 */
#include "bonus/CollectWinLayer.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItemLabel.h"
#include "net/SmartLogger.h"
#include "tools/Tools.h"

using namespace qx;

CollectWinLayer* CollectWinLayer::create() {
    auto* layer = new (std::nothrow) CollectWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CollectWinLayer::init() {
    if (!ModalLayer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    setContentSize(window);
    for (int i = 0; i < 4; ++i) {
        _labels[i] = LabelBMFont::create("0", Tools::fontNameForName("LobbyFont"));
        if (!_labels[i]) continue;
        _labels[i]->setScale(i == 3 ? 0.8f : 0.5f);
        // The rows step down by 0.13 of the window height: 0.75, 0.62, 0.49 and 0.36 for the
        // total.
        _labels[i]->setPosition(Vec2(window.width * 0.5f, window.height * (0.75f - 0.13f * i)));
        addChild(_labels[i], 1);
    }
    LabelBMFont* text = LabelBMFont::create("COLLECT", Tools::fontNameForName("LobbyFontBig"));
    _collectButton = text ? MenuItemLabel::create(text, this, menu_selector(CollectWinLayer::onCollect)) : nullptr;
    if (!_collectButton) {
        // Without the font label a plain item of fixed size takes the taps, so the win can still
        // be collected.
        _collectButton = MenuItem::create(this, menu_selector(CollectWinLayer::onCollect));
        if (_collectButton) _collectButton->setContentSize(Size(200.f, 60.f));
    }
    if (_collectButton) {
        _collectButton->setPosition(Vec2(window.width * 0.5f, window.height * 0.15f));
        Menu* menu = Menu::createWithItem(_collectButton);
        if (menu) {
            menu->setPosition(Vec2::ZERO);
            menu->setTouchPriority(kTouchPriority);
            addChild(menu, 2);
        }
    }
    return true;
}

void CollectWinLayer::setLabelsBonus(double amount, double levelValue, int multiplier, double total) {
    _values[0] = amount;
    _values[1] = levelValue;
    _values[2] = multiplier;
    _values[3] = total;
    _total = total;
    _elapsed = 0.f;
    showValues(0.f);
    schedule(schedule_selector(CollectWinLayer::onCountTick), 0.f);
}

void CollectWinLayer::onCountTick(float dt) {
    _elapsed += dt;
    // The last step shows fraction 1 exactly, so a long frame can't push the labels past their
    // final values.
    if (_elapsed >= kCountDuration) {
        unschedule(schedule_selector(CollectWinLayer::onCountTick));
        showValues(1.f);
        return;
    }
    showValues(_elapsed / kCountDuration);
}

void CollectWinLayer::showValues(float fraction) {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    for (int i = 0; i < 4; ++i) {
        if (!_labels[i]) continue;
        const double shown = _values[i] * fraction;
        if (i == 2) {
            // The cast drops the fraction: a multiplier of 5 reads X2 halfway through the count.
            _labels[i]->setString(String::createWithFormat("X%d", static_cast<int>(shown))->getCString());
        } else {
            _labels[i]->setString(resources->returnDoubleThousandCommaStringNoPoint(shown));
        }
    }
}

void CollectWinLayer::onCollect(Ref*) {
    if (_paid) return;
    // Set before the payment, so a repeated call returns above and cannot pay twice.
    _paid = true;
    if (_collectButton) _collectButton->setEnabled(false);
    // Collecting early must stop the count, or its next tick would write smaller values over the
    // final ones.
    unschedule(schedule_selector(CollectWinLayer::onCountTick));
    showValues(1.f);
    Wallet::addToBalance(_total, "CollectWinLayer::onCollect super spin");
    SmartLogger::log("CollectWinLayer::onCollect - paid %.0f coins from the super spin", _total);
    if (_collectButton && _collectButton->getParent()) {
        // The button's position is in its menu's space, so it goes through world space into this
        // layer's.
        const Vec2 start =
            convertToNodeSpace(_collectButton->getParent()->convertToWorldSpace(_collectButton->getPosition()));
        Tools::shootCoins(start, convertToNodeSpace(_balanceLocation), 10, this);
    }
    runAction(Sequence::create(DelayTime::create(kFlightPause),
                               CallFunc::create(this, callfunc_selector(CollectWinLayer::handOver)), nullptr));
}

void CollectWinLayer::handOver() {
    // Removal may drop the last reference to the layer; this one keeps it alive until the method
    // ends.
    retain();
    if (auto* lobby = dynamic_cast<StageSelectLayer*>(getParent())) {
        lobby->removeCollectWinLayer(this);
    } else {
        removeFromParentAndCleanup(true);
    }
    release();
}
