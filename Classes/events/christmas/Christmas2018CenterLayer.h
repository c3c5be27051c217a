#pragma once
// The gift tree of the Christmas 2018 centre: a room with a decorated tree, a fireplace and a snowy window,
// and up to ten gifts under the tree or hanging on it. A tap on a gift pays it at once through the wallet
// (coins, gems or black diamonds, one commit per gift), shows "+N" rising from it, sends the currency to its
// balance counter and reports the gift to the server. Once the last gift is open a visit-tomorrow frame with
// an animated Santa and a swinging don't-forget sign covers the room and a tap anywhere closes it. Closing
// with gifts left first asks, through a before-exit popup, whether the player wants to stay.
//
// The manager creates it when the lobby Santa is clicked, adds it to the lobby at z-order 18 and is called
// back when it closes. Gift taps and the close button are ignored until the lobby Santa has left (the
// manager's m_didLobbySantaLeave). The gift records are the manager's; an item's user data points at one.
//
// The red and purple light loops start on the green loop's first pass only, so one copy of each runs; the
// don't-forget sign plays its collect sound once from the package.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace qx
class Christmas2018Gift;

class Christmas2018CenterLayer : public ModalLayer {
public:
    static constexpr int kTouchPriority = -262;
    static constexpr int kFireplaceTag = 3335;
    static constexpr int kWindowSnowTag = 333;
    static constexpr int kAnimationFrames = 25;
    // Tags the host's scripted sessions tap by: the close button, the before-exit popup's exit button, and
    // the gift items (the base plus the gift's place in the list, from 1).
    static constexpr int kCloseButtonTag = 1812098;
    static constexpr int kExitButtonTag = 1812099;
    static constexpr int kGiftItemTagBase = 1812100;
    static constexpr const char* kMusic = "christmas_center_music.mp3";
    static constexpr const char* kFont = "christmas_center_gift_award_font";
    static constexpr unsigned int kCoinCounterOptions = 319;
    static constexpr unsigned int kGemCounterOptions = 1595;
    static constexpr unsigned int kBlackDiamondCounterOptions = 6203;

    // Where a gift of a type stands: in the tree's menu (hanging) or the room's, anchor and place as fractions
    // of the parent's size. Types outside 1 to 10 have no slot (nullptr).
    struct Slot {
        bool onTree;
        float anchorX, anchorY;
        float x, y;
    };
    static const Slot* slotForType(int type);

    static Christmas2018CenterLayer* createWithCallbackTarget(qx::Ref* target, qx::SEL_CallFunc selector);
    // The pictures the room makes sprites of as it opens (the gifts the manager holds) and the page of the amount
    // a gift's click shows, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    bool initWithCallbackTarget(qx::Ref* target, qx::SEL_CallFunc selector);
    ~Christmas2018CenterLayer() override;

    void initView();
    void addGiftsAnimations();
    void addFirePlaceParticlesToBg();
    void addWindowSnowParticlesToBg();
    void onGiftClicked(qx::Ref* sender);
    void awardGiftPrizeForGift(Christmas2018Gift* gift, const qx::Vec2& point);
    void shootPurchasedCurrenciesWithPosition(const qx::Vec2& point, double coins, double gems, double blackDiamonds);
    void onCloseButtonClicked(qx::Ref* sender = nullptr);
    // Opened the frame after its pictures (beforeExitPictures) are decoded on the workers.
    void addBeforeExitPopup();
    static std::vector<std::string> beforeExitPictures();
    void removeBeforeExitPopup(qx::Ref* sender = nullptr);
    void onClose(qx::Ref* sender = nullptr);
    void onUserCollectedAllGifts();
    void cacheFrameAnimationOnSprite();
    void runCachedFrameAnimationOnSprite();
    void twistDontForgetSign();
    void setTouchEnabled(bool enabled) override;

    // "+N": the amount cut toward zero and held to the 32-bit range.
    static std::string awardText(double value);

    const std::vector<qx::MenuItemSprite*>& getGiftItems() const { return m_giftItems; }
    qx::Sprite* getBackground() const { return m_background; }
    qx::Sprite* getTree() const { return m_tree; }
    qx::Sprite* getGreenLights() const { return m_greenLights; }
    qx::Sprite* getRedLights() const { return m_redLights; }
    qx::Sprite* getPurpleLights() const { return m_purpleLights; }
    qx::Menu* getBackgroundMenu() const { return m_backgroundMenu; }
    qx::Menu* getTreeMenu() const { return m_treeMenu; }
    qx::Menu* getCloseMenu() const { return m_closeMenu; }
    qx::Sprite* getVisitTomorrowFrame() const { return m_visitTomorrowFrame; }
    qx::Sprite* getDontForgetSign() const { return m_dontForgetSign; }
    ModalLayer* getBeforeExitPopup() const { return m_beforeExitPopup; }
    bool isViewReady() const { return m_isViewReady; }

protected:
    Christmas2018CenterLayer() = default;

private:
    void startLightLoops();
    // The pictures the last gift's click shows.
    static std::vector<std::string> allCollectedPictures();

    qx::Ref* m_target = nullptr;
    qx::SEL_CallFunc m_selector = nullptr;
    qx::Size m_winSize;
    std::vector<qx::MenuItemSprite*> m_giftItems;
    qx::Sprite* m_background = nullptr;
    qx::Sprite* m_tree = nullptr;
    qx::Sprite* m_greenLights = nullptr;
    qx::Sprite* m_redLights = nullptr;
    qx::Sprite* m_purpleLights = nullptr;
    qx::Menu* m_backgroundMenu = nullptr;
    qx::Menu* m_treeMenu = nullptr;
    qx::Menu* m_closeMenu = nullptr;
    qx::Sprite* m_visitTomorrowFrame = nullptr;
    qx::Sprite* m_dontForgetSign = nullptr;
    ModalLayer* m_beforeExitPopup = nullptr;
    bool m_isViewReady = false;
    bool m_redLightsStarted = false;
    bool m_purpleLightsStarted = false;
    bool m_isClosed = false;
    qx::PicturesAhead m_allCollectedPictures;
};
