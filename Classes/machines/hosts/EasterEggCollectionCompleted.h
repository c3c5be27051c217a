#pragma once
// The screen shown once, when the player has won all ten eggs: the ten eggs (twinkling) over its background,
// three fireworks and a collect button. The prize (the player's level x 5000 coins) is owed from the commit
// that completes the hunt (owePrize) and Collect pays what is owed at the press, once (nothing when the next
// launch paid it): the prize label rises and fades, the screen fades, and 30 coins fly to the
// balance; when the last coin lands the screen tells the board machine (when the lobby is not running) and
// removes itself. Further presses do nothing.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class EasterEggCollectionCompleted : public ModalLayer {
public:
    static constexpr const char* kFolder = "Others/Easter/EggCollectionCompleted/";
    static constexpr int kPrizePerLevel = 5000;
    static constexpr int kCoins = 30;
    static constexpr int kCollectTag = 231843;
    // The hunt's prize in the owed prizes.
    static constexpr const char* kPrizeId = "easterEggHunt.completion";
    static constexpr const char* kCoinImage = "Others/SelectThemeScreen/collectCoin";
    static constexpr const char* kCoinSound = "Sound/StageSelect/coin_collect.mp3";

    // Autoreleased; nullptr when the background does not load (logged).
    static EasterEggCollectionCompleted* create();
    // The pictures it makes sprites of as it opens (its background, button and every egg), for the machine to
    // have decoded ahead.
    static std::vector<std::string> pictures();
    bool init() override;

    // The collect button: pays once.
    void onOK(qx::Ref* sender = nullptr);
    void onTapToClose(qx::Ref* sender) override { onOK(sender); }

    // The prize of a hunt completed now: g_nLevel x 5000 coins.
    static double prize();
    // Owes the prize (OwedPrizes::owe: queued for the caller's next commit, the one that completes the hunt).
    static void owePrize();

    qx::Sprite* getBackground() const { return _background; }
    qx::MenuItem* getCollectButton() const { return _collectButton; }
    const std::vector<qx::Sprite*>& getEggs() const { return _eggs; }
    bool isPaid() const { return _paid; }

protected:
    EasterEggCollectionCompleted() = default;
    ~EasterEggCollectionCompleted() override;

private:
    void launchFireworks();
    void addFirework(const qx::Vec2& at);
    void shootCoinsAtBalance(int count);
    // A landed coin goes with its sound; the last one also closes the screen.
    void removeSprite(qx::Node* coin);
    void removeLayer(qx::Node* coin);

    qx::Sprite* _background = nullptr;
    qx::MenuItem* _collectButton = nullptr;
    std::vector<qx::Sprite*> _eggs;
    bool _paid = false;
    bool _removed = false;
};
