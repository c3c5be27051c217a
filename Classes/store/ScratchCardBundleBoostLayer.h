#pragma once
// The popup of an active scratch-card boost: the player scratches one card, sees the boost's prize and
// collects it. The prize is the boost's own ("prize" in "currency": "coins", "gems" or "black_diamonds"); the
// card is made with jackpot odds rate 1, so it always wins, and only gives the scratching and the moment of
// the win. The scratch-card boost creates the popup with its parameters and takes it away when the popup
// posts "SCRATCH_CARD_BUNDLE_BOOST_COMPLETED" with itself as the object, once, after the collect.
//
// Playing (the host's scripted player too): tap the card's squares (ScratchSquare, tags 0..8 under the
// card's board), or the auto button (tag kAutoButtonTag), which scratches them by itself, one at once and
// then one every 1.55 s until the win. 3.5 s after the win the win screen shows the prize; its collect button
// (tag kCollectButtonTag) credits the prize and ends the popup. The prize is owed (OwedPrizes, a fresh id of
// kOwedPrizePrefix) from the card's win, in a commit of its own, and the collect pays it: a stop on the win
// screen leaves it for the launch to pay, once. A popup that leaves its screen after the win and before the
// collect (the scene goes while a popup drawn over it leads elsewhere) pays the prize as it goes.
//
// Only the popup's own card counts: another card's "SCRATCH_CARD_WON" (a second popup, a casino game) is not
// this popup's win. A prize that is not a whole number from 1, or a currency that is none of the three, is
// logged and credits nothing; the popup still plays to its end, showing 0.
//
// Pictures: the popup is opened once pictures() are decoded on the workers (ScratchCardBundleBoost), and from its
// build it holds those of the squares' reveals and of the win screen decoded (laterPictures), so neither a
// scratch nor the win screen decodes a picture in its frame.
//
// Rendering thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class Dictionary;
class MenuItemImage;
class Sprite;
}  // namespace qx
class ScratchOffCardLayer;

class ScratchCardBundleBoostLayer : public ModalLayer {
public:
    static constexpr const char* kCompletedEvent = "SCRATCH_CARD_BUNDLE_BOOST_COMPLETED";
    static constexpr int kAutoButtonTag = 7201;
    static constexpr int kCollectButtonTag = 7202;
    static constexpr float kWinScreenDelay = 3.5f;
    static constexpr int kFlyingIcons = 15;
    static constexpr const char* kOwedPrizePrefix = "scratchCardBoost.prize";

    // nullptr when the popup cannot be initialised.
    static ScratchCardBundleBoostLayer* createWithParameters(qx::Dictionary* parameters);
    // What the popup shows as it is built: the counter, the card, the bubble and the auto button.
    static std::vector<std::string> pictures();
    // What it shows later: every frame of a square's reveal, and the win screen (its amount's font too) in any of
    // the three currencies.
    static std::vector<std::string> laterPictures();
    bool initWithParameters(qx::Dictionary* parameters);
    ~ScratchCardBundleBoostLayer() override;

    void initParameters(qx::Dictionary* parameters);
    void initLoad();
    void initCard();
    void createScratchCard();

    void startAutoScratchAnimation(qx::Ref* sender = nullptr);
    // "SCRATCH_CARD_WON": only the popup's own card, once.
    void onWin(qx::Ref* card);
    void generateWinScreen();
    std::string getCurrencyIndicatorImageName() const;
    // The collect button; the second press does nothing.
    void onCollect(qx::Ref* sender = nullptr);
    void collectWonPrize();
    // After the win and before the collect: the prize is paid.
    void onExit() override;

    // "coins", "gems" or "black_diamonds": the currencies a scratch-card prize is paid in.
    static bool isPrizeCurrency(const std::string& text);
    int64_t getPrize() const { return prize; }
    const std::string& getCurrency() const { return currency; }
    // A whole prize from 1 in one of the three currencies: what the collect credits.
    bool isPrizeCreditable() const;
    ScratchOffCardLayer* getCard() const { return card; }
    qx::MenuItemImage* getAutoButton() const { return autoButton; }
    qx::MenuItemImage* getCollectButton() const { return collectButton; }
    qx::Sprite* getWinBox() const { return winBox; }
    bool isCollected() const { return collected; }
    // The id the prize is owed under from the win; empty before it (or for a prize that credits nothing).
    const std::string& getOwedPrizeId() const { return owedPrizeId; }

private:
    ScratchCardBundleBoostLayer() = default;

    // The report of a win and of its collect.
    qx::Dictionary* winDictionary() const;
    // Pays what the win owes and reports the award; true when it was paid now.
    bool payWonPrize();
    std::string image(const std::string& name) const;

    qx::Size windowSize;
    qx::Dictionary* parameters = nullptr;
    int64_t prize = 0;
    std::string currency = "coins";
    double multiplier = 0.0;
    qx::Node* dimmer = nullptr;
    qx::Sprite* cardFrame = nullptr;
    ScratchOffCardLayer* card = nullptr;
    qx::Sprite* bubble = nullptr;
    qx::MenuItemImage* autoButton = nullptr;
    qx::MenuItemImage* collectButton = nullptr;
    qx::Sprite* winBox = nullptr;
    bool won = false;
    bool collected = false;
    std::string owedPrizeId;
    qx::PicturesAhead later;
};
