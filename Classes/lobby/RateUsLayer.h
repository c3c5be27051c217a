#pragma once
// The rating prompt: a chain of three popups, does the player love the game, then rate now (after a yes)
// or sorry to hear (after a no or the close button). Tools::promptRateUs puts the container on its host
// once per request of the Java half.
//
// The container is a plain layer: it neither blocks touches nor counts as an open popup, and removing it
// leaves the open-popup count alone. Each of the three popups is a counted ModalLayer. The love-us and
// sorry popups are children of the container; the rate-now popup is a child of the running scene, so it
// outlives a host that goes away. Its buttons then only close it (the container they would have reached is
// gone). Each popup's menu holds its close button first, then the two choices. Rendering thread only.

#include <memory>

#include "tools/ModalLayer.h"

class RateUsLayer : public ModalLayer {
public:
    static constexpr int kPopupZOrder = 17;
    static constexpr const char* kRateNowPlacement = "rate_us_pressed_yes";

    static RateUsLayer* create();
    bool init() override;
    ~RateUsLayer() override;
    void onEnter() override;
    // Has the popups that follow the first answer (rate now, sorry to hear), built in the answer's frame, decoded
    // on the workers: as the prompt is made, and again by a lobby whose purge that follows its build let them go.
    void decodeAnswersAhead();

    void displayDoYouLoveUsPopup();
    void onRateUsYes(qx::Ref* sender = nullptr);
    void onRateUsNo(qx::Ref* sender = nullptr);
    void onRateNow(qx::Ref* sender = nullptr);
    void onMaybeLater(qx::Ref* sender = nullptr);
    void onDeclinedToRate(qx::Ref* sender = nullptr);
    void onContactUs(qx::Ref* sender = nullptr);
    void onNoThanks(qx::Ref* sender = nullptr);
    void initLoad();
    void hideDoYouLoveUsPopup();
    void hideThenRateUsPopup();
    void hideSorryToHearPopup();

    ModalLayer* getLoveUsPopup() const { return loveUsPopup; }
    ModalLayer* getRateNowPopup() const { return rateNowPopup; }
    ModalLayer* getSorryPopup() const { return sorryPopup; }

protected:
    RateUsLayer() = default;

private:
    struct PopupLook;
    // Builds a popup of the look on the parent; the handlers are members of this container.
    ModalLayer* buildPopup(qx::Node* parent, const PopupLook& look);
    void removeContainer();

    ModalLayer* loveUsPopup = nullptr;
    // Retained while shown: it lives on the scene, not under the container.
    ModalLayer* rateNowPopup = nullptr;
    ModalLayer* sorryPopup = nullptr;
    // What the buttons reach; emptied when the container is destroyed.
    std::shared_ptr<RateUsLayer*> self = std::make_shared<RateUsLayer*>(this);
};
