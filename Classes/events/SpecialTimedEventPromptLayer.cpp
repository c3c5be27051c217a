/*
 * Lays out one event's icon, name and remaining time in a modal layer and reports its closing to a
 * listener. create returns a prompt only when initWithEvent succeeds; a tap then leads to
 * onTapToClose, which removes the prompt or leaves that to the listener's selector. The time is
 * written once and does not count down.
 */
#include "events/SpecialTimedEventPromptLayer.h"

#include <new>
#include <string>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/SpecialTimedEvent.h"
#include "labels/LabelBMFont.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

SpecialTimedEventPromptLayer* SpecialTimedEventPromptLayer::create(SpecialTimedEvent* event, Node* listener,
                                                                   SEL_CallFunc selector) {
    auto* prompt = new (std::nothrow) SpecialTimedEventPromptLayer();
    if (prompt && prompt->initWithEvent(event, listener, selector)) {
        prompt->autorelease();
        return prompt;
    }
    delete prompt;
    return nullptr;
}

bool SpecialTimedEventPromptLayer::initWithEvent(SpecialTimedEvent* event, Node* listener, SEL_CallFunc selector) {
    // The event is tested first, so a null one fails before the modal layer is set up.
    if (!event || !ModalLayer::init()) return false;
    _listener = listener;
    _selector = selector;
    const Size win = Director::getInstance()->getWinSize();
    // With a window 1000 wide and a left margin of 40, x becomes 460.
    const Vec2 centre(win.width * 0.5f - Tools::getLeftMargin(), win.height * 0.5f);
    if (Sprite* icon = event->getIconCopyAsASprite()) {
        icon->setPosition(Vec2(centre.x, centre.y + 60.f));
        addChild(icon, 1);
    }
    const std::string font = Tools::fontNameNameForUniAssetSizeName("qx_events_timer_font");
    if (LabelBMFont* name = LabelBMFont::create(event->getEventName(), font)) {
        name->setPosition(centre);
        addChild(name, 1);
    }
    const std::string left = Tools::parseHourlyTimeAsFloatToString(static_cast<float>(event->getRemainingDuration()));
    if (LabelBMFont* time = LabelBMFont::create(left, font)) {
        time->setPosition(Vec2(centre.x, centre.y - 50.f));
        addChild(time, 1);
    }
    closeOnAnyTap();
    return true;
}

void SpecialTimedEventPromptLayer::onTapToClose(Ref* sender) {
    (void)sender;
    if (_closed) return;
    // Set before anything else happens, so a further call returns at once and the selector is
    // scheduled only once.
    _closed = true;
    SmartLogger::log("SpecialTimedEventPromptLayer::onTapToClose");
    // Both are needed for the callback; with either missing, nobody else would remove the prompt.
    if (!_listener || !_selector) {
        removeFromParentAndCleanup(true);
        return;
    }
    // Hidden, it takes no more touches; the listener takes it away.
    setVisible(false);
    _listener->runAction(
        Sequence::create(DelayTime::create(kListenerDelay), CallFunc::create(_listener, _selector), nullptr));
}
