#pragma once
// The gift popup of the Christmas workshop machine, opened each time the machine completes a gift: a big
// gift box opens, and a small gift and the gift's ornament fly to the machine's menu button and a pile of
// coins to the balance label, one after the other; the coins, owed by the machine from the commit that
// made the gift, are paid when the pile arrives; then the popup fades out and calls its opener.
//
// Timeline from the collect press, in seconds: 0 the box shakes, 1.0 it opens, 2.0 the small gift leaves
// (arrives 4.2), 4.0 the ornament (arrives 6.2), 6.0 the coin pile with the balance popup counting up
// (arrives 8.2: the one credit), 9.0 the fade-out starts, about 11.0 the opener's selector runs and stores
// "DidSendChristmasGiftFromstage". The opener removes the popup; the popup never removes itself and never
// pays twice.
//
// The popup also carries the steps of sending the gift to social-network friends (the friend picker opened
// by onConnectedToFB), but no screen of the game starts them: nothing is sent to the server or to the social
// network from here. Pictures, particles and sounds are the current machine's. The opener is the popup's
// parent and is not retained (it owns the popup). Rendering thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class ChristmasGiftSendLayer : public ModalLayer {
public:
    static constexpr const char* kOrnamentFolder = "Others/ChristmasHome/";
    static constexpr const char* kCoinsText = "%s Free Coins!";
    static constexpr const char* kSmallGiftText = "New gift for your tree!";
    static constexpr const char* kOrnamentText = "New ornament!";
    static constexpr int kPickerZOrder = 100000000;
    // The collect sequence, seconds from the press.
    static constexpr float kBoxOpensAt = 1.0f;
    static constexpr float kOpensSoundAt = 1.4f;
    static constexpr float kWowSoundAt = 1.8f;
    static constexpr float kSmallGiftAt = 2.0f;
    static constexpr float kOrnamentAt = 4.0f;
    static constexpr float kCoinPileAt = 6.0f;
    static constexpr float kCloseAt = 9.0f;
    static constexpr float kShotSeconds = 2.2f;
    static constexpr float kFadeOutSeconds = 2.0f;
    static constexpr float kBalanceSeconds = 3.0f;
    static constexpr unsigned int kBalanceOptions = 127;
    // The prefix of a gift's coins in the owed prizes.
    static constexpr const char* kGiftPrizeId = "christmasWorkshop.gift";

    // The machine's pictures the screen shows (its window, box, buttons, flying gift and coins and its labels'
    // font pages), for its machine to have decoded on the workers while it is open.
    static std::vector<std::string> pictures();
    // The gift's ornament (a picture of the Christmas home's), which the popup holds decoded from its opening
    // on, seconds before it flies out of the box.
    static std::string ornamentPicture(const std::string& ornament);
    static ChristmasGiftSendLayer* create(int64_t coins, const std::string& ornament, const qx::Vec2& menuPoint,
                                          const qx::Vec2& balancePoint, qx::Ref* target, qx::SEL_CallFunc selector);
    using ModalLayer::init;
    virtual bool init(int64_t coins, const std::string& ornament, const qx::Vec2& menuPoint,
                      const qx::Vec2& balancePoint, qx::Ref* target, qx::SEL_CallFunc selector);
    ~ChristmasGiftSendLayer() override;

    void initLayer();
    // The collect button: the sequence above, once.
    void onCollect(qx::Ref* sender = nullptr);
    void showCollectAnimation();
    void animateIntro();
    void animateBoxShake();
    void animateBoxOpens();
    void shootStarsFromBoxCover();
    void playScreenAppearsEffect();
    void playBoxOpensEffect();
    void playPresentWowEffect();
    // "cm_send_gift_screen_item_appears_<n>.mp3" with the item counter, which then goes up by one.
    void playItemAppearsEffect();
    void animateSmallGiftShootsToMenu();
    void animateOrnamentShootsToMenu();
    void animateCoinPileShootsToBalance();
    // One item out of the box to the destination (world point) along a curve, with its label rising.
    void animateItemShot(qx::Sprite* item, const qx::Vec2& destination, const std::string& text);
    qx::LabelBMFont* getLabelFromString(const std::string& text);
    void showLabel(qx::Node* node, qx::LabelBMFont* label);
    void onItemBecomesVisible(qx::Node* node, qx::Sprite* item);
    void onItemReachesDestination(qx::Node* node, qx::Sprite* item);
    void sendGiftToFriends();
    void facebookGiftSent();
    // Opens the friend picker over the popup when the player is logged in, else closes.
    void onConnectedToFB();
    void onSendToFriends() { sendToFriends = !sendToFriends; }
    // Fades the popup out over 2 s, then close().
    void closeScreen();
    // Stores "DidSendChristmasGiftFromstage" and calls the opener, once.
    void close();

    int64_t getPrize() const { return coins; }
    // The gift's coins owed (OwedPrizes) by the machine that made the gift, given before the collect: the coin
    // pile's arrival pays them, nothing when a launch paid them already. A popup given none owes its coins at
    // the collect press.
    void setOwedPrizeId(const std::string& id) { owedPrizeId = id; }
    const std::string& getOrnament() const { return ornamentName; }
    qx::MenuItem* getCollectButton() const { return collectButton; }
    bool isPrizePaid() const { return prizePaid; }
    bool isCollecting() const { return collecting; }
    bool isClosed() const { return closed; }
    int getItemCounter() const { return itemCounter; }
    qx::Sprite* getWindow() const { return window; }
    qx::Sprite* getGiftBox() const { return giftBox; }
    qx::Sprite* getBoxLid() const { return boxLid; }
    qx::Sprite* getSendCaption() const { return sendCaption; }
    qx::Sprite* getDisabledCollect() const { return disabledCollect; }
    qx::Sprite* getSmallGiftItem() const { return smallGiftItem; }
    qx::Sprite* getOrnamentItem() const { return ornamentItem; }
    qx::Sprite* getCoinPileItem() const { return coinPileItem; }
    const qx::Vec2& getMenuPoint() const { return menuPoint; }
    const qx::Vec2& getBalancePoint() const { return balancePoint; }

    // The curve's second control point of a shot from (x0, y0) of an item iw x ih: bent to the left of the
    // box for a destination left of it, else to the right.
    static qx::Vec2 secondControlPoint(const qx::Vec2& start, const qx::Size& item, bool destinationLeftOfBox);

protected:
    ChristmasGiftSendLayer() = default;

private:
    qx::Sprite* stagePicture(const std::string& name) const;
    void addParticles(const std::string& name, const qx::Vec2& position, int zOrder);

    qx::Sprite* window = nullptr;
    qx::Sprite* giftBox = nullptr;
    qx::Sprite* boxFront = nullptr;
    qx::Sprite* boxLid = nullptr;
    qx::Sprite* sendCaption = nullptr;
    qx::Sprite* ornamentItem = nullptr;
    qx::Sprite* smallGiftItem = nullptr;
    qx::Sprite* coinPileItem = nullptr;
    qx::Sprite* disabledCollect = nullptr;
    qx::Size windowSize;
    qx::MenuItem* collectButton = nullptr;
    bool sendToFriends = false;
    bool collecting = false;
    int itemCounter = 1;
    qx::Ref* target = nullptr;
    qx::SEL_CallFunc selector = nullptr;
    std::string ornamentName;
    qx::PicturesAhead ornamentAhead;
    qx::Vec2 menuPoint;
    qx::Vec2 balancePoint;
    int64_t coins = 0;
    std::string owedPrizeId;
    bool prizePaid = false;
    bool closing = false;
    bool closed = false;
};
