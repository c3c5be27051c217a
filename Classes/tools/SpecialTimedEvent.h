#pragma once
// One special timed event of the server's promotions: its kind, multiplier, name, unique id, the places where
// it shows its indication, its two downloaded pictures (the announcement popup and the indication icon) and
// its countdown. The countdown follows the ticks of a repeating timer on the engine's scheduler: each tick
// takes the update frequency off the remaining duration, so time with the engine paused is not counted.
//
// Life: the manager makes an event from the server's reply, has it fetch its pictures (fetchURLImages), moves
// it into its queue when the pictures are in (SpecialTimedEventManager::onSpecialTimedEventFinisedLoading)
// and starts its timer; the tick that brings the time to 0 tells the manager (onSpecialEventEnd).
//
// The screens' local form (create with an end time on the game's calendar and a packaged icon file) counts
// down by the calendar instead and needs no download; the manager's questions treat both the same.

#include <ctime>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"

namespace qx {
class Image;
class Sprite;
}  // namespace qx

// The event kinds; the enumerator names are the server's texts in "event_type".
enum SPECIAL_TIMED_EVENT_TYPES {
    // More level progress per spin, by the multiplier.
    EVENT_TYPE_DOUBLE_XP = 0,
    // A larger level-up bonus, by the multiplier, on the levels of its spread (SpecialTimedEventLevelup).
    EVENT_TYPE_LEVEL_UP_BONUS = 1,
    // The wait for the hourly collect scaled by the multiplier.
    EVENT_TYPE_TURBO_COLLECT = 2,
    // An announcement only: a popup prompt, no icon.
    EVENT_TYPE_GENERIC = 3,
    // Any other text: no event is made from it.
    EVENT_TYPE_UNKNOWN = 4,
};

// The places of an event's indication; the enumerator names are the server's texts in "indication_appears_at".
enum SPECIAL_TIMED_EVENT_INDICATION_APPEARANCE {
    INDICATION_APPEARS_AT_MACHINE = 0,
    INDICATION_APPEARS_AT_STAGE_SELECT_LAYER = 1,
    // Read from replies; no screen asks for it.
    INDICATION_APPEARS_AT_ADVENTURE_MAP = 2,
    INDICATION_APPEARS_AT_UNKNOWN = 3,
};

class SpecialTimedEvent : public qx::Ref {
public:
    static constexpr const char* kPopupImageTag = "POPUP_IMAGE_TAG";
    static constexpr const char* kIconImageTag = "EVENT_ICON_IMAGE_TAG";

    // An event of the server's reply, autoreleased: multiplier 1, no pictures, no timer, no listener.
    static SpecialTimedEvent* createWithEventType(int type, float remainingDuration, float updateFrequency,
                                                  const std::string& popupImageUrl, const std::string& iconImageUrl,
                                                  const std::string& eventName, const std::string& uniqueId,
                                                  const std::vector<int>& indications);
    // The screens' local form: ends at endTime on the game's calendar, its icon a packaged picture file, its
    // unique id its name.
    static SpecialTimedEvent* create(const std::string& name, const std::string& iconImage, std::time_t endTime,
                                     const std::vector<int>& indicationPlaces, int type = 0, double multiplier = 1.0);
    ~SpecialTimedEvent() override;

    int getEventType() const { return m_nType; }
    int getType() const { return m_nType; }
    // A multiplier of the experience (the double-experience event) or of a prize (the level-up bonus) is a
    // factor of 1 to this: more would let one spin level up for good (1e308 makes the sum of bets infinite).
    static constexpr double kMaxRewardMultiplier = 10.0;

    double getSpecialMultiplier() const { return m_dMultiplier; }
    // A value outside the kind's range (usableRange) is logged and the multiplier stays: a bad event never
    // takes progress or coins away, never puts a NaN in them and never multiplies them past reason.
    void setSpecialMultiplier(double multiplier);
    // The multiplier when it is within the kind's range, else 1 (logged with the caller's name).
    double usableMultiplier(const char* where) const;
    // [1, kMaxRewardMultiplier] for the kinds that scale the experience or a prize; any positive finite
    // factor for the others (the turbo collect halves its wait with 0.5).
    static void usableRange(int type, double& lo, double& hi);
    const std::string& getUniqueID() const { return m_sUniqueId; }
    const std::string& getEventName() const { return m_sName; }
    const std::string& getPopupImageUrl() const { return m_sPopupImageUrl; }
    const std::string& getIconImageUrl() const { return m_sIconImageUrl; }
    float getUpdateFrequency() const { return m_fUpdateFrequency; }
    // Whole seconds left, cut toward zero (59.9 gives 59); 0 once over.
    long getRemainingDuration() const;
    // Still counting: a ticked event until its end, a calendar event until its end time.
    bool isActive() const;
    bool isAppearanceIndicationAt(int place) const;
    bool showsIndicationAt(int place) const { return isAppearanceIndicationAt(place); }
    const std::vector<int>& getIndications() const { return m_vPlaces; }

    // The listener is not retained (it unregisters before it goes); each selector gets the event.
    void registerListener(qx::Ref* target, qx::SEL_CallFuncO updateSelector, qx::SEL_CallFuncO endSelector);
    void unregisterListener();
    qx::Ref* getListener() const { return m_pListener; }

    // Pictures: the popup step, then the icon step, each skipped while its picture is present or on its way.
    void fetchURLImages();
    // Both steps done: reports to the manager (success with both pictures, or a generic event with its popup).
    void onEventImageFinishedLoading();
    // The download's answer (ImageParameters, or nothing when the transfer failed), one per picture.
    void onPopupImageDownloaded(qx::Ref* result);
    void onIconImageDownloaded(qx::Ref* result);
    bool isPopupImagePresent() const { return m_bPopupPresent; }
    bool isIconImagePresent() const { return m_bIconPresent; }
    bool isPopupStepDone() const { return m_bPopupDone; }
    bool isIconStepDone() const { return m_bIconDone; }
    // Puts a picture in place as a download would (tests and the debug tools).
    void setImages(qx::Image* popup, qx::Image* icon);

    // The countdown. startTimer is ignored while the timer runs; stopTimer drops it; pause/continue do nothing.
    void startTimer();
    void stopTimer();
    void pauseTimer() {}
    void continueTimer() {}
    bool isTimerRunning() const { return m_bTimerRunning; }
    void onTimedEventUpdate();
    // Ends the event at once, as the last tick does.
    void onTimedEventComplete();

    // New autoreleased sprites of the pictures, the picture registered in the texture cache under
    // "special_event_pop_up_<id>" / "special_event_icon_<id>"; nullptr without the picture. The local form's
    // icon is its packaged file.
    qx::Sprite* getInfoPopupCopyAsASprite() const;
    qx::Sprite* getIconCopyAsASprite() const;

protected:
    SpecialTimedEvent() = default;
    bool initWithEventType(int type, float remainingDuration, float updateFrequency, const std::string& popupImageUrl,
                           const std::string& iconImageUrl, const std::string& eventName, const std::string& uniqueId,
                           const std::vector<int>& indications);
    void initAsCalendarEvent(const std::string& name, const std::string& iconImage, std::time_t endTime,
                             const std::vector<int>& indicationPlaces, int type, double multiplier);

private:
    void onTimerTick(float dt);
    void imageDownloaded(qx::Ref* result, bool popup);
    void endNow();

    int m_nType = EVENT_TYPE_UNKNOWN;
    float m_fRemainingDuration = 0.f;
    float m_fUpdateFrequency = 0.f;
    qx::Image* m_pPopupImage = nullptr;
    qx::Image* m_pIconImage = nullptr;
    std::string m_sPopupImageUrl;
    std::string m_sIconImageUrl;
    std::string m_sUniqueId;
    std::string m_sName;
    bool m_bTimerRunning = false;
    qx::Ref* m_pListener = nullptr;
    qx::SEL_CallFuncO m_pUpdateSelector = nullptr;
    qx::SEL_CallFuncO m_pEndSelector = nullptr;
    double m_dMultiplier = 1.0;
    bool m_bPopupPresent = false;
    bool m_bIconPresent = false;
    bool m_bPopupDone = false;
    bool m_bIconDone = false;
    bool m_bEnded = false;
    std::vector<int> m_vPlaces;
    // The local form.
    std::time_t m_tEndTime = 0;
    bool m_bCalendar = false;
    std::string m_sIconFile;
};
