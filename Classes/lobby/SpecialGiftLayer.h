#pragma once
// The special gift the server granted: the amounts of the pending gift (net/PendingGift.h) and its text,
// and a collect button that credits them and flies the currencies to the balance bar. The lobby opens it
// and removes it (StageSelectLayer::removeSpecialGiftLayer) once the collect animation has ended, whatever
// page is up then; a popup outside a lobby removes itself.
//
// The gift is owed (kPendingGiftId) from the reply that granted it, or from the popup's showing when no reply
// owed it, and paid exactly once: at the collect press, or, when the popup goes away without one, at its
// destruction; a gift the next launch paid is not paid again. Collected is set at the press before anything is
// credited, so a second press, or a touch landing together with the button's, pays, posts and removes nothing more.
// Whatever way it goes, a popup that is destroyed clears g_fSpecialGift and g_fSpecialGiftDisp, so a later gift or sale
// is not held back by a popup that is gone. Rendering thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

// True while the special-gift popup is up (set by the popup itself).
extern bool g_fSpecialGiftDisp;

class SpecialGiftLayer : public ModalLayer {
public:
    static constexpr int kTouchPriority = -260;
    static constexpr float kCollectAnimationSeconds = 3.5f;
    static constexpr const char* kCollectSound = "Sound/AllSound/buycoins.mp3";
    // The balance popup's display options per currency.
    static constexpr unsigned kCoinFlightOptions = 511;
    static constexpr unsigned kGemFlightOptions = 1787;
    static constexpr unsigned kBlackDiamondFlightOptions = 6395;

    static SpecialGiftLayer* create();
    // Has the texture cache's worker decode the popup's pictures ahead (the lobby asks at entry when a gift
    // waits), so that the frame that opens it only builds nodes.
    static void preloadPictures();
    // The pictures the popup shows (its background, button, the three currencies' marks and its fonts' pages), for
    // its opener to have decoded first (openScreenWhenDecoded).
    static std::vector<std::string> pictures();
    bool init() override;
    ~SpecialGiftLayer() override;

    void registerWithTouchDispatcher() override;
    void onCollect(qx::Ref* sender);
    void onCurrencyAnimationEnded();
    void removeSceneCache();

    int64_t getCoins() const { return coins; }
    int64_t getGems() const { return gems; }
    int64_t getBlackDiamonds() const { return blackDiamonds; }
    bool isCollected() const { return collected; }
    int getCurrencyCount() const { return currencyCount; }
    qx::Sprite* getBackground() const { return background; }
    // The amount labels top to bottom (nullptr past the shown ones) and the icon of each.
    qx::LabelBMFont* getAmountLabel(int index) const;
    qx::Sprite* getAmountIcon(int index) const;
    qx::LabelBMFont* getGiftTextLabel() const { return giftTextLabel; }
    qx::MenuItem* getCollectButton() const { return collectButton; }

protected:
    SpecialGiftLayer() = default;

private:
    void initLoad();
    void addAmountLabel(int index, int64_t amount, const char* icon, float x, float y);
    void creditGift(const char* source);

    int64_t coins = 0;
    int64_t gems = 0;
    int64_t blackDiamonds = 0;
    bool collected = false;
    bool credited = false;
    qx::Sprite* background = nullptr;
    qx::LabelBMFont* amountLabels[3] = {};
    qx::Sprite* amountIcons[3] = {};
    int currencyCount = 0;
    qx::LabelBMFont* giftTextLabel = nullptr;
    qx::MenuItem* collectButton = nullptr;
};
