/*
 * Carries one timed event from its setup through the loading of its pictures to its end. A
 * calendar event compares its end time with the wall clock, while a counted one takes its update
 * frequency off a remaining duration at each timer tick. The popup and icon downloads settle
 * separately and meet in one check, which tells the manager the result once both are done. A
 * single listener hears the ticks and the end. Because listener or manager may drop the event
 * while being called, the callbacks hold a reference to it until they return.
 */
#include "tools/SpecialTimedEvent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "base/Director.h"
#include "base/Scheduler.h"
#include "base/WallClock.h"
#include "data/ImageParameters.h"
#include "data/OutsideNumber.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/SpecialTimedEventManager.h"

using namespace qx;

SpecialTimedEvent* SpecialTimedEvent::createWithEventType(int type, float remainingDuration, float updateFrequency,
                                                          const std::string& popupImageUrl,
                                                          const std::string& iconImageUrl, const std::string& eventName,
                                                          const std::string& uniqueId,
                                                          const std::vector<int>& indications) {
    auto* event = new (std::nothrow) SpecialTimedEvent();
    if (!event) return nullptr;
    event->initWithEventType(type, remainingDuration, updateFrequency, popupImageUrl, iconImageUrl, eventName, uniqueId,
                             indications);
    event->autorelease();
    return event;
}

SpecialTimedEvent* SpecialTimedEvent::create(const std::string& name, const std::string& iconImage, std::time_t endTime,
                                             const std::vector<int>& indicationPlaces, int type, double multiplier) {
    auto* event = new (std::nothrow) SpecialTimedEvent();
    if (!event) return nullptr;
    event->initAsCalendarEvent(name, iconImage, endTime, indicationPlaces, type, multiplier);
    event->autorelease();
    return event;
}

void SpecialTimedEvent::initAsCalendarEvent(const std::string& name, const std::string& iconImage, std::time_t endTime,
                                            const std::vector<int>& indicationPlaces, int type, double multiplier) {
    // The shared setup must go first, since it resets the multiplier to 1.0. The name serves as
    // unique id too, and the empty picture URLs mean there is nothing to download.
    initWithEventType(type, 0.f, 1.f, "", "", name, name, indicationPlaces);
    m_bCalendar = true;
    m_tEndTime = endTime;
    m_sIconFile = iconImage;
    // Stored without the range check of setSpecialMultiplier; usableMultiplier checks on reading
    // and gives 1.0 for a value out of range.
    m_dMultiplier = multiplier;
}

bool SpecialTimedEvent::initWithEventType(int type, float remainingDuration, float updateFrequency,
                                          const std::string& popupImageUrl, const std::string& iconImageUrl,
                                          const std::string& eventName, const std::string& uniqueId,
                                          const std::vector<int>& indications) {
    m_nType = type;
    m_fRemainingDuration = remainingDuration;
    m_fUpdateFrequency = updateFrequency;
    m_sPopupImageUrl = popupImageUrl;
    m_sIconImageUrl = iconImageUrl;
    m_sName = eventName;
    m_sUniqueId = uniqueId;
    m_vPlaces = indications;
    m_dMultiplier = 1.0;
    m_bPopupPresent = m_bIconPresent = m_bPopupDone = m_bIconDone = false;
    return true;
}

SpecialTimedEvent::~SpecialTimedEvent() {
    // The scheduler holds no reference: a timer left running would tick on a freed event.
    stopTimer();
    if (m_pPopupImage) m_pPopupImage->release();
    if (m_pIconImage) m_pIconImage->release();
}

void SpecialTimedEvent::usableRange(int type, double& lo, double& hi) {
    if (type == EVENT_TYPE_DOUBLE_XP || type == EVENT_TYPE_LEVEL_UP_BONUS) {
        lo = 1.0;
        hi = kMaxRewardMultiplier;
    } else {
        // The smallest positive normal double as lower bound keeps out zero and negative numbers,
        // while fractions such as 0.5 stay allowed.
        lo = std::numeric_limits<double>::min();
        hi = std::numeric_limits<double>::max();
    }
}

void SpecialTimedEvent::setSpecialMultiplier(double multiplier) {
    double lo = 0.0, hi = 0.0;
    usableRange(m_nType, lo, hi);
    // The range depends on the type, so the type has to be set first. For example 0.5 is refused
    // for EVENT_TYPE_DOUBLE_XP, whose range begins at 1.0, and the old value stays.
    if (!OutsideNumber::inRange(multiplier, lo, hi)) {
        SmartLogger::log("SpecialTimedEvent::setSpecialMultiplier - %s: refused multiplier %g, it stays %g",
                         m_sUniqueId.c_str(), multiplier, m_dMultiplier);
        return;
    }
    m_dMultiplier = multiplier;
}

double SpecialTimedEvent::usableMultiplier(const char* where) const {
    double lo = 0.0, hi = 0.0;
    usableRange(m_nType, lo, hi);
    if (OutsideNumber::inRange(m_dMultiplier, lo, hi)) return m_dMultiplier;
    SmartLogger::log("%s - unusable event multiplier %g: no multiplier", where, m_dMultiplier);
    return 1.0;
}

long SpecialTimedEvent::getRemainingDuration() const {
    if (m_bCalendar) {
        const std::time_t now = WallClock::now();
        // With the end at 100 and the clock at 90 this gives 10; from 100 on it gives 0, not a
        // negative number.
        return m_tEndTime > now ? static_cast<long>(m_tEndTime - now) : 0;
    }
    // Written as a negated test so that a NaN duration gives 0 as well.
    if (!(m_fRemainingDuration > 0.f)) return 0;
    // A duration from the server past what a long holds (1e30 s) reads as the longest one, never a cast out of range.
    constexpr long kLongest = std::numeric_limits<long>::max();
    // With a 64-bit long the limit rounds up to 2^63 as a float, one more than a long holds, so >=
    // is needed: a duration equal to it could not be cast either.
    if (m_fRemainingDuration >= static_cast<float>(kLongest)) return kLongest;
    return static_cast<long>(m_fRemainingDuration);
}

bool SpecialTimedEvent::isActive() const {
    // A counted event stays active until endNow, even before its timer starts or while less than a
    // second is left and getRemainingDuration gives 0.
    return m_bCalendar ? getRemainingDuration() > 0 : !m_bEnded;
}

bool SpecialTimedEvent::isAppearanceIndicationAt(int place) const {
    return std::find(m_vPlaces.begin(), m_vPlaces.end(), place) != m_vPlaces.end();
}

void SpecialTimedEvent::registerListener(Ref* target, SEL_CallFuncO updateSelector, SEL_CallFuncO endSelector) {
    // One listener at a time: a new one replaces the last. Nothing here retains it, so it has to
    // unregister before it is destroyed, or the next tick would call a freed object.
    m_pListener = target;
    m_pUpdateSelector = updateSelector;
    m_pEndSelector = endSelector;
}

void SpecialTimedEvent::unregisterListener() {
    m_pListener = nullptr;
    m_pUpdateSelector = nullptr;
    m_pEndSelector = nullptr;
}

// ---- pictures ------------------------------------------------------------------------------------------

void SpecialTimedEvent::fetchURLImages() {
    // While a download is out its picture counts as present, so a second call sends nothing again.
    if (!m_bPopupPresent) {
        // The done flag is lowered before the request, because imageDownloaded ignores an answer
        // for a picture already marked done.
        m_bPopupDone = false;
        if (m_sPopupImageUrl.empty()) {
            m_bPopupPresent = false;
            m_bPopupDone = true;
            // A picture without a URL counts as settled at once. With both URLs empty on a first
            // fetch, this call returns early as the icon is still open, and the icon's call
            // reports the event.
            onEventImageFinishedLoading();
        } else {
            // Set before the request, so that the answer has the last word on this flag however
            // early it comes.
            m_bPopupPresent = true;
            TaskManager::getTaskManager()->loadImageFromUrl(
                m_sPopupImageUrl, kPopupImageTag, this, callfuncO_selector(SpecialTimedEvent::onPopupImageDownloaded));
        }
    }
    if (!m_bIconPresent) {
        m_bIconDone = false;
        if (m_sIconImageUrl.empty()) {
            m_bIconPresent = false;
            m_bIconDone = true;
            onEventImageFinishedLoading();
        } else {
            m_bIconPresent = true;
            TaskManager::getTaskManager()->loadImageFromUrl(
                m_sIconImageUrl, kIconImageTag, this, callfuncO_selector(SpecialTimedEvent::onIconImageDownloaded));
        }
    }
}

void SpecialTimedEvent::onPopupImageDownloaded(Ref* result) {
    imageDownloaded(result, true);
}

void SpecialTimedEvent::onIconImageDownloaded(Ref* result) {
    imageDownloaded(result, false);
}

void SpecialTimedEvent::imageDownloaded(Ref* result, bool popup) {
    // (The download task holds the event until its answer is delivered.)
    if (popup ? m_bPopupDone : m_bIconDone) {
        SmartLogger::log("SpecialTimedEvent::imageDownloaded - %s: a second answer for the %s picture, ignored",
                         m_sUniqueId.c_str(), popup ? "popup" : "icon");
        return;
    }
    Image* image = nullptr;
    auto* params = dynamic_cast<ImageParameters*>(result);
    // Null or another type of object counts as a failed download. The code then goes on with no
    // image, because the manager must still hear that this picture is settled.
    if (params) {
        const std::string& data = params->getData();
        const std::string& path = params->getFilePath();
        FileUtils* files = FileUtils::getInstance();
        // The synced write is the background writer's; the picture below already reads the new content.
        if (path.empty() || !files->writeStringToFileInBackground(data, path)) {
            SmartLogger::log("SpecialTimedEvent::imageDownloaded - %s: the picture cannot be saved to \"%s\"",
                             m_sUniqueId.c_str(), path.c_str());
        } else {
            Image* made = new (std::nothrow) Image();
            if (made && made->initWithImageFile(path)) {
                // The reference from new passes to the slot below, so there is no retain; an image
                // that fails to load is released at once.
                image = made;
            } else {
                SmartLogger::log("SpecialTimedEvent::imageDownloaded - %s: \"%s\" is no picture", m_sUniqueId.c_str(),
                                 path.c_str());
                if (made) made->release();
            }
        }
    } else {
        SmartLogger::log("SpecialTimedEvent::imageDownloaded - %s: the %s picture did not arrive", m_sUniqueId.c_str(),
                         popup ? "popup" : "icon");
    }
    Image*& slot = popup ? m_pPopupImage : m_pIconImage;
    if (slot) slot->release();
    slot = image;
    (popup ? m_bPopupPresent : m_bIconPresent) = image != nullptr;
    (popup ? m_bPopupDone : m_bIconDone) = true;
    RefPtr<SpecialTimedEvent> keep(this);  // the manager may drop the event when it hears the end
    onEventImageFinishedLoading();
}

void SpecialTimedEvent::setImages(Image* popup, Image* icon) {
    // The new images are retained before the old ones are released, so passing in an image already
    // held does not free it on the way.
    if (popup) popup->retain();
    if (icon) icon->retain();
    if (m_pPopupImage) m_pPopupImage->release();
    if (m_pIconImage) m_pIconImage->release();
    m_pPopupImage = popup;
    m_pIconImage = icon;
    m_bPopupPresent = popup != nullptr;
    m_bIconPresent = icon != nullptr;
}

void SpecialTimedEvent::onEventImageFinishedLoading() {
    if (!m_bPopupDone || !m_bIconDone) return;
    SpecialTimedEventManager* manager = SpecialTimedEventManager::sharedManager();
    // Full success needs both pictures: a non-generic event with a popup but no icon is reported
    // as false.
    if (m_bPopupPresent && m_bIconPresent) {
        manager->onSpecialTimedEventFinisedLoading(this, true);
    } else if (m_nType == EVENT_TYPE_GENERIC) {
        // A generic event has no icon; without its popup it has nothing to show either, and is dropped
        // (reported, so the reply's count of finished events still completes).
        manager->onSpecialTimedEventFinisedLoading(this, m_bPopupPresent);
    } else {
        manager->onSpecialTimedEventFinisedLoading(this, false);
    }
}

// ---- countdown -----------------------------------------------------------------------------------------

void SpecialTimedEvent::startTimer() {
    // The local form counts by the calendar and needs no ticks.
    if (m_bTimerRunning || m_bCalendar) return;
    m_bTimerRunning = true;
    Director::getInstance()->getScheduler()->scheduleSelector(schedule_selector(SpecialTimedEvent::onTimerTick), this,
                                                              std::max(m_fUpdateFrequency, 0.f), false);
}

void SpecialTimedEvent::stopTimer() {
    if (!m_bTimerRunning) return;
    m_bTimerRunning = false;
    Director::getInstance()->getScheduler()->unscheduleSelector(schedule_selector(SpecialTimedEvent::onTimerTick),
                                                                this);
}

void SpecialTimedEvent::onTimerTick(float dt) {
    (void)dt;
    onTimedEventUpdate();
}

void SpecialTimedEvent::onTimedEventUpdate() {
    // The countdown follows the ticks, not the time that passed.
    m_fRemainingDuration -= m_fUpdateFrequency;
    RefPtr<SpecialTimedEvent> keep(this);  // the listener or the manager may drop the last reference
    if (m_pListener && m_pUpdateSelector) (m_pListener->*m_pUpdateSelector)(this);
    if (m_fRemainingDuration <= 0.f) endNow();
}

void SpecialTimedEvent::onTimedEventComplete() {
    // Ends the event without waiting for its countdown. endNow takes no reference of its own, so
    // its callers hold one while listener and manager are called.
    RefPtr<SpecialTimedEvent> keep(this);
    endNow();
}

void SpecialTimedEvent::endNow() {
    // Order matters: the timer stops first so that no tick follows; the listener is told next,
    // while isActive still answers true for a counted event; the manager comes last and finds that
    // event ended with 0 left.
    stopTimer();
    if (m_pListener && m_pEndSelector) (m_pListener->*m_pEndSelector)(this);
    m_fRemainingDuration = 0.f;
    m_bEnded = true;
    SpecialTimedEventManager::sharedManager()->onSpecialEventEnd(this);
}

qx::Sprite* SpecialTimedEvent::getInfoPopupCopyAsASprite() const {
    if (!m_pPopupImage) return nullptr;
    // The unique id in the key keeps the textures of different events apart. Each call makes a new
    // sprite, so several places can show the popup at once.
    Texture2D* texture = TextureCache::getInstance()->addUIImage(m_pPopupImage, "special_event_pop_up_" + m_sUniqueId);
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}

qx::Sprite* SpecialTimedEvent::getIconCopyAsASprite() const {
    if (m_pIconImage) {
        Texture2D* texture = TextureCache::getInstance()->addUIImage(m_pIconImage, "special_event_icon_" + m_sUniqueId);
        return texture ? Sprite::createWithTexture(texture) : nullptr;
    }
    // Only the calendar form sets a local icon file, so a counted event whose icon did not load
    // gives null.
    if (m_sIconFile.empty()) return nullptr;
    return Sprite::create(m_sIconFile);
}
