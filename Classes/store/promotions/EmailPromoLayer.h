#pragma once
// The e-mail offer popup: a reward for registering an e-mail address. The promotions manager builds it
// hidden (not yet counted as a popup) for an e-mail offer record, starts the download of its picture, and
// shows it over the lobby once the picture is in ("EMAIL_PROMO_READY") and its turn has come. A tap opens
// the Java half's e-mail dialog (kind 1); the typed address comes back through the native e-mail callback,
// is checked, and goes to "registeremail.php"; the answer "success" credits the record's currencies.
//
// Once per popup: the reward is credited once however many submissions answer "success", and the close
// (button, success or cancel) acts once; while closing, taps and dialog answers change nothing.
// The typed address is the player's: it is sent, never logged.
//
// The picture, its readiness, the counting from show() and the once-only close are those of every offer
// popup (PromoPopupLayer): the picture is saved in the offers' folder under a hash of its link. The frame is
// the offers' (FramedPromoPopupLayer): its action area is the bottom fifth of the back image, and a second
// area over the lower four fifths of the window opens the dialog too.

#include <string>

#include "store/promotions/FramedPromoPopupLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class EmailPromoData;

class EmailPromoLayer : public FramedPromoPopupLayer {
public:
    static constexpr const char* kReadyEvent = "EMAIL_PROMO_READY";
    static constexpr const char* kEndpoint = "registeremail.php";
    static constexpr const char* kRequestTag = "EMAIL_VERIFICATION";
    static constexpr const char* kCancelAnswer = "cancel-pressed";
    static constexpr int kDialogKind = 1;

    // A popup without a record: it builds and takes answers, but never sends nor credits.
    static EmailPromoLayer* create();
    static EmailPromoLayer* createWithPromoData(EmailPromoData* record);
    bool initWithPromoData(EmailPromoData* record);
    bool init() override;
    ~EmailPromoLayer() override;

    // The offer popup initialised last, while it exists, else nullptr.
    static EmailPromoLayer* getInstance();

    PromoKind promoKind() const override { return PromoKind::Email; }
    const char* readyEvent() const override { return kReadyEvent; }
    void showDialog(qx::Ref* sender = nullptr);
    // The action area opens the dialog.
    void onAction(qx::Ref* sender) override;
    void onEmailEntered(const std::string& text);
    void onSend();
    void sendEmailToServer();
    void responseSendEmailToServer(qx::Ref* response);
    void giveReward();
    // kind: "coins", "gems" or "black_diamonds": the icons fly from the window's centre on the popup's
    // parent, so the flight outlives the popup.
    void shootReward(const std::string& kind, int count, const qx::Vec2& target);
    void onClose(qx::Ref* sender = nullptr) override;
    void removePromo() override;

    EmailPromoData* getPromoData() const { return _record; }
    bool isRewardGiven() const { return _rewardGiven; }
    const std::string& getEnteredEmail() const { return _email; }
    qx::MenuItem* getLowerTapArea() const { return _lowerTapArea; }

protected:
    EmailPromoLayer() = default;

    // The frame's pop-in (the menu takes taps once the close button has faded in).
    void runEntrance() override;
    // The menu off, the backdrop gone, the frame's shrinking.
    float runClosing() override;

private:
    EmailPromoData* _record = nullptr;
    bool _rewardGiven = false;
    std::string _email;
    qx::MenuItem* _lowerTapArea = nullptr;
};
