#pragma once
// The collect button of the VIP lounge's bottom bar. While the lounge's collect countdown runs (the monitored
// event TIMER_MONITORED_VIP_COLLECT: 3600 s for a VIP-registered player, 7200 s otherwise) the button shows
// it as "H:MM:SS" on the timer label and does not react; once less than a second is left the "collect" text
// pulses and the button (a plain menu item tagged kCollectItemTag over the whole button picture, in the menu
// tagged kMenuTag on the button picture) may be tapped: the player (and the host's scripted player) taps it to collect.
//
// The component pays nothing itself: a tap calls the lounge's collect callback, and the lounge pays and
// restarts the countdown in one step (the lounge refuses while it is busy, or when the collect is not due).
// Only a collect the lounge paid turns the button back to its countdown; a refused one leaves it due, so a
// refusal never loses the collect. A second tap before the next update does nothing.
//
// The component keeps one reference on itself and on each node handed in until destroy(), which the lounge
// calls when it leaves. Rendering thread only.

#include "base/Selectors.h"
#include "nodes/Node.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
class String;
}  // namespace qx

class ComponentHourlyCollect : public qx::Node {
public:
    static constexpr int kMenuTag = 12312451;
    static constexpr int kCollectItemTag = 12312452;
    static constexpr float kUpdateInterval = 0.5f;
    static constexpr const char* kDueSound = "Sound/AllSound/buycoins.mp3";

    // The lounge hands in itself, its stage name, the "collect" text (a child of the button picture), the
    // button picture, the timer label (a child of the button picture too) and its collect callback; it then
    // places the component at the button's position and adds it. Nothing (logged) without one of them.
    static ComponentHourlyCollect* initWithVIPLobby(qx::Ref* lounge, const char* themeName, qx::Sprite* collectTextArt,
                                                    qx::Sprite* buttonArt, qx::LabelBMFont* timerLabel,
                                                    qx::SEL_CallFunc onCollect);
    ~ComponentHourlyCollect() override;

    void startHourlyCollect();
    void updateHourlyCollect(float dt);
    void onCollectPressed(qx::Ref* sender = nullptr);
    void showCollectTextForVIPLobby();
    void onCollectPressedCallBack();
    void destroy();

    bool isDue() const { return m_due; }
    bool isBusy() const { return m_busy; }
    qx::MenuItem* getCollectItem() const { return m_collectItem; }
    qx::LabelBMFont* getTimerLabel() const { return m_timerLabel; }
    qx::Sprite* getCollectTextArt() const { return m_collectTextArt; }
    qx::Sprite* getButtonArt() const { return m_buttonArt; }

private:
    ComponentHourlyCollect(qx::Ref* lounge, const char* themeName, qx::Sprite* collectTextArt, qx::Sprite* buttonArt,
                           qx::LabelBMFont* timerLabel, qx::SEL_CallFunc onCollect);
    static int remainingSeconds();
    void showCountdown();

    int m_lobbyKind = 0;
    qx::String* m_themeName = nullptr;
    qx::Sprite* m_buttonArt = nullptr;
    qx::Sprite* m_collectTextArt = nullptr;
    qx::LabelBMFont* m_timerLabel = nullptr;
    qx::Ref* m_target = nullptr;
    qx::SEL_CallFunc m_onCollect = nullptr;
    qx::MenuItem* m_collectItem = nullptr;
    bool m_busy = false;
    bool m_due = false;
    bool m_destroyed = false;
};
