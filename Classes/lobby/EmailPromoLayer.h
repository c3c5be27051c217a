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
// popup (PromoPopupLayer): the picture is saved in the offers' folder under a hash of its link.

#include <string>

#include "store/promotions/PromoPopupLayer.h"

namespace qx {
class LayerColor;
class Menu;
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class EmailPromoData;

class EmailPromoLayer : public PromoPopupLayer {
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

    // Puts the menu into the holder the border flag names.
    void updateBorder();
    PromoKind promoKind() const override { return PromoKind::Email; }
    const char* readyEvent() const override { return kReadyEvent; }
    void showDialog(qx::Ref* sender = nullptr);
    void onEmailEntered(const std::string& text);
    void onSend();
    void sendEmailToServer();
    void responseSendEmailToServer(qx::Ref* response);
    void giveReward();
    // kind: "coins", "gems" or "black_diamonds".
    void shootCurrency(const std::string& kind, int count, const qx::Vec2& target);
    void onClose(qx::Ref* sender = nullptr);
    void removePromo() override;

    EmailPromoData* getPromoData() const { return _record; }
    bool isRewardGiven() const { return _rewardGiven; }
    bool hasOldBorder() const { return _oldBorder; }
    const std::string& getEnteredEmail() const { return _email; }
    qx::MenuItem* getCloseButton() const { return _closeButton; }
    qx::MenuItem* getLowerTapArea() const { return _lowerTapArea; }
    qx::MenuItem* getBottomTapArea() const { return _bottomTapArea; }
    qx::Menu* getMenu() const { return _menu; }
    qx::LayerColor* getFramedHolder() const { return _framedHolder; }
    qx::Node* getFramelessHolder() const { return _framelessHolder; }
    qx::Sprite* getBackImage() const { return _backImage; }

protected:
    EmailPromoLayer() = default;

    // Stretched to the back image's size, in the holder the border flag names.
    bool placePromoPicture(qx::Sprite* picture) override;
    // The picture grows and fades in; the menu takes taps once the close button has faded in.
    void runEntrance() override;
    // The menu off, the backdrop gone, the picture shrinking and the popup fading out.
    float runClosing() override;

private:
    qx::Node* pictureHolder() const;

    EmailPromoData* _record = nullptr;
    bool _oldBorder = false;
    bool _rewardGiven = false;
    std::string _email;
    qx::Node* _shadow = nullptr;
    qx::LayerColor* _framedHolder = nullptr;
    qx::Node* _framelessHolder = nullptr;
    qx::Sprite* _backImage = nullptr;
    qx::MenuItem* _closeButton = nullptr;
    qx::MenuItem* _lowerTapArea = nullptr;
    qx::MenuItem* _bottomTapArea = nullptr;
    qx::Menu* _menu = nullptr;
};
