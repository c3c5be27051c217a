/*
 * Switches a button between a countdown and a collect that can be tapped, reading the time left
 * from the shared event timer. A half-second tick runs during the countdown and stops itself when
 * the collect falls due. A tap hands over to the owner's callback, then reads the timer again to
 * learn whether payment took place, and restarts the tick if so. The owner must call destroy,
 * because the component holds a reference on itself that nothing else gives back.
 */
#include "vip/ComponentHourlyCollect.h"

#include <cstdio>
#include <new>

#include "actions/Actions.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/TimeMonitoredEventsManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kVipLobby = 0;

}  // namespace

ComponentHourlyCollect* ComponentHourlyCollect::initWithVIPLobby(Ref* lounge, const char* themeName,
                                                                 Sprite* collectTextArt, Sprite* buttonArt,
                                                                 LabelBMFont* timerLabel, SEL_CallFunc onCollect) {
    // The constructor uses these pointers without further checks, so all of them are tested before
    // it runs.
    if (!lounge || !themeName || !collectTextArt || !buttonArt || !timerLabel || !onCollect) {
        SmartLogger::log("ComponentHourlyCollect::initWithVIPLobby - a node or the callback is missing");
        return nullptr;
    }
    auto* component =
        new (std::nothrow) ComponentHourlyCollect(lounge, themeName, collectTextArt, buttonArt, timerLabel, onCollect);
    if (!component) return nullptr;
    component->autorelease();
    return component;
}

ComponentHourlyCollect::ComponentHourlyCollect(Ref* lounge, const char* themeName, Sprite* collectTextArt,
                                               Sprite* buttonArt, LabelBMFont* timerLabel, SEL_CallFunc onCollect)
    : m_lobbyKind(kVipLobby),
      m_themeName(String::create(themeName)),
      m_buttonArt(buttonArt),
      m_collectTextArt(collectTextArt),
      m_timerLabel(timerLabel),
      m_target(lounge),
      m_onCollect(onCollect) {
    Node::init();
    m_themeName->retain();
    m_buttonArt->retain();
    m_collectTextArt->retain();
    m_timerLabel->retain();
    // Kept until destroy(): the lounge takes the component down explicitly when it leaves.
    retain();

    const Size size = m_buttonArt->getContentSize();
    m_collectItem = MenuItem::create(this, menu_selector(ComponentHourlyCollect::onCollectPressed));
    m_collectItem->setContentSize(size);
    m_collectItem->setTag(kCollectItemTag);
    // Half the picture's size in each direction: a 200 by 80 button puts the item at (100, 40).
    m_collectItem->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    Menu* menu = Menu::create(m_collectItem, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTag(kMenuTag);
    // The menu hangs on the button picture, not on this component, so removing the component from
    // its parent would not take the menu away.
    m_buttonArt->addChild(menu);
    startHourlyCollect();
}

// Nothing is released here: the self-reference keeps the component alive until destroy, which has
// given the nodes back by then.
ComponentHourlyCollect::~ComponentHourlyCollect() {
    SmartLogger::log("ComponentHourlyCollect::~ComponentHourlyCollect");
}

int ComponentHourlyCollect::remainingSeconds() {
    return TimeMonitoredEventsManager::sharedManager()->getRemainingTimeFor(TIMER_MONITORED_VIP_COLLECT);
}

// Sets the first look without waiting for a tick. When the collect is already due the item can be
// tapped at once, while m_due, the sound and the pulsing text follow on the first tick.
void ComponentHourlyCollect::startHourlyCollect() {
    const bool due = remainingSeconds() < 1;
    m_collectTextArt->setVisible(due);
    m_collectItem->setEnabled(due);
    schedule(schedule_selector(ComponentHourlyCollect::updateHourlyCollect), kUpdateInterval);
}

void ComponentHourlyCollect::updateHourlyCollect(float) {
    if (remainingSeconds() < 1) {
        // Stopping the tick makes the sound and the fade-in happen once per due collect. A paid
        // tap schedules it again.
        unschedule(schedule_selector(ComponentHourlyCollect::updateHourlyCollect));
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kDueSound);
        m_collectItem->setEnabled(true);
        // A paid tap leaves m_busy set for the whole countdown, and this is where it opens again.
        m_busy = false;
        m_due = true;
        showCollectTextForVIPLobby();
        return;
    }
    m_due = false;
    m_collectItem->setEnabled(false);
    showCountdown();
}

void ComponentHourlyCollect::showCountdown() {
    TimeMonitoredEventsManager* timer = TimeMonitoredEventsManager::sharedManager();
    const int h = timer->getRemainingHoursFor(TIMER_MONITORED_VIP_COLLECT);
    const int m = timer->getRemainingMinutesFor(TIMER_MONITORED_VIP_COLLECT);
    const int s = timer->getRemainingSecondsFor(TIMER_MONITORED_VIP_COLLECT);
    // The one-second fade takes the label out during the last second, just before the collect text
    // replaces it. The paid branch of onCollectPressed fades it back in.
    if (h == 0 && m == 0 && s == 1) m_timerLabel->runAction(FadeOut::create(1.f));
    char text[32];
    // Minutes and seconds are padded, hours are not: 1, 2 and 5 give "1:02:05".
    std::snprintf(text, sizeof text, "%01d:%02d:%02d", h, m, s);
    m_timerLabel->setString(text);
    if (Texture2D* texture = m_timerLabel->getTexture()) texture->setAntiAliasTexParameters();
}

void ComponentHourlyCollect::showCollectTextForVIPLobby() {
    // Ends a fade-out still running from an earlier collect, whose closing callback would
    // otherwise hide the text again.
    m_collectTextArt->stopAllActions();
    m_collectTextArt->setVisible(true);
    m_collectTextArt->setOpacity(0);
    m_collectTextArt->runAction(FadeIn::create(1.f));
    // The pulse takes two seconds a round, down to 0.8 and back to 1. It runs beside the fade as a
    // separate action because it has no end.
    m_collectTextArt->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(1.f, 0.8f), ScaleTo::create(1.f, 1.f), nullptr)));
    m_timerLabel->setVisible(false);
}

void ComponentHourlyCollect::onCollectPressed(Ref*) {
    if (m_busy || m_destroyed) return;
    // Set before the callback, so a tap arriving while the owner is still paying is ignored. It
    // also covers the gap until the next tick disables the item.
    m_busy = true;
    Tools::logEvent("VIP hourly bonus collected");
    // The lounge pays and restarts the countdown together; a countdown still at 0 means it did not pay. The
    // callback may take the component down (the lounge leaving): it is held until the answer is read.
    retain();
    (m_target->*m_onCollect)();
    // m_destroyed is read first because destroy has set the node pointers to null, and nothing
    // below may use them then.
    const bool paid = !m_destroyed && remainingSeconds() >= 1;
    if (!paid) {
        if (!m_destroyed) {
            SmartLogger::log(
                "ComponentHourlyCollect::onCollectPressed - the lounge did not pay: the collect stays due");
            m_busy = false;
        }
        release();
        return;
    }
    m_due = false;
    // The pulse repeats forever, so it has to be stopped before the text fades out.
    m_collectTextArt->stopAllActions();
    Tools::stopAllSubEmitters(m_buttonArt);
    m_timerLabel->stopAllActions();
    m_timerLabel->setVisible(true);
    m_timerLabel->setOpacity(0);
    m_timerLabel->runAction(FadeIn::create(3.f));
    schedule(schedule_selector(ComponentHourlyCollect::updateHourlyCollect), kUpdateInterval);
    m_collectTextArt->runAction(Sequence::create(
        FadeOut::create(2.f),
        CallFunc::create(this, callfunc_selector(ComponentHourlyCollect::onCollectPressedCallBack)), nullptr));
    release();
}

// Runs after the two-second fade. The text stays hidden until showCollectTextForVIPLobby makes it
// visible again.
void ComponentHourlyCollect::onCollectPressedCallBack() {
    m_collectTextArt->setVisible(false);
}

void ComponentHourlyCollect::destroy() {
    // A second call would release null pointers and give back the self-reference twice.
    if (m_destroyed) return;
    m_destroyed = true;
    unschedule(schedule_selector(ComponentHourlyCollect::updateHourlyCollect));
    // The nodes are removed while the component still holds its references, so the text and the
    // label outlive the removal of the button picture they sit on.
    ResourceManager::sharedResourceManager()->removeSprite(m_buttonArt);
    ResourceManager::sharedResourceManager()->removeSprite(m_collectTextArt);
    ResourceManager::sharedResourceManager()->removeSprite(m_timerLabel);
    m_buttonArt->release();
    m_collectTextArt->release();
    m_timerLabel->release();
    m_themeName->release();
    m_buttonArt = nullptr;
    m_collectTextArt = nullptr;
    m_timerLabel = nullptr;
    m_themeName = nullptr;
    removeFromParentAndCleanup(true);
    release();  // the reference construction took on the component itself
}
