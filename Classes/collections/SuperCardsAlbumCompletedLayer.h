#pragma once
// The popup that celebrates a super-card album completed by a pack and pays its prize: the album's stamp
// lands on the board with the prize, and the player (or the host's scripted player) taps the collect button,
// tag kCollectButtonTag. The tap pays the prize once, flies it to the balance of the machine below (a slot
// stage's or a match-any machine's balance label), and 2 s later hands back to the opener through its
// callback (the opener then removes the popup, tag kTag); without a callback the popup removes itself.
//
// The prize is in the bet currency of the machine open when the popup is made: black diamonds on a
// black-diamond machine (its album prize is a black-diamond amount), coins on every other. It is paid through
// the wallet's one step. Pictures and font of the feature "super_cards". Game thread only; the opener
// outlives the popup.

#include <string>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class SuperCardsAlbumCompletedLayer : public ModalLayer {
public:
    static constexpr int kTag = 1609181715;
    static constexpr int kCollectButtonTag = 1609181716;
    static constexpr const char* kFeature = "super_cards";
    static constexpr float kHandBackDelay = 2.f;
    static constexpr int kFlyingCoins = 30;

    // The pictures it makes sprites of as it opens for an album, for its opener to have decoded ahead.
    static std::vector<std::string> pictures(const std::string& albumName);
    static SuperCardsAlbumCompletedLayer* createWithWinningAmount(double amount, const std::string& albumName,
                                                                  qx::Ref* target, qx::SEL_CallFunc selector);
    bool initWithWinningAmount(double amount, const std::string& albumName, qx::Ref* target, qx::SEL_CallFunc selector);

    void initUiItems();
    // The collect button.
    void onClose(qx::Ref* sender = nullptr);
    void performOnClose();

    double getWinningAmount() const { return _winningAmount; }
    bool paysBlackDiamonds() const { return _paysBlackDiamonds; }
    qx::MenuItem* getCollectButton() const { return _collectButton; }
    qx::LabelBMFont* getAmountLabel() const { return _amountLabel; }

protected:
    SuperCardsAlbumCompletedLayer() = default;

private:
    void pay();
    qx::Vec2 balancePosition() const;

    qx::Size _windowSize;
    double _winningAmount = 0.0;
    bool _paysBlackDiamonds = false;
    std::string _albumName;
    qx::Node* _shadow = nullptr;
    qx::Sprite* _background = nullptr;
    qx::Sprite* _winBox = nullptr;
    qx::MenuItem* _collectButton = nullptr;
    qx::LabelBMFont* _amountLabel = nullptr;
    qx::Ref* _target = nullptr;
    qx::SEL_CallFunc _selector = nullptr;
};
