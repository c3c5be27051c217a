#pragma once
// The rotating Santa show, a VIP lounge surprise: Santa flies in on his sledge, throws three gifts and the
// player picks one; the picked gift shows the free spins won (fixed before the show starts), the other two
// show decoy numbers. A win screen follows; its Play button calls the responder (the stage) and closes the
// show. Every touch on the machine is swallowed while the show runs.
//
// Timeline from runSantaEvent: Santa arrives over 7 s (speech at 5 s), the gifts land at 7, 8 and 9 s, the
// caption and the gift buttons come at 13 s; the pick has no time limit; the reveal takes about 4.65 s.
// Art, sounds and animations are the VIP lounge's ("vip_lounge").

#include "base/Selectors.h"
#include "base/Types.h"
#include "nodes/Layer.h"

namespace qx {
class Layer;
class Menu;
class Ref;
class SkeletonAnimation;
class Sprite;
}  // namespace qx

class RotatingSantaLayer : public qx::Layer {
public:
    static constexpr int kBlueLidTag = 900701;
    static constexpr int kOrangeLidTag = 900702;
    static constexpr int kYellowLidTag = 900703;
    static constexpr int kBlueButtonTag = 900801;
    static constexpr int kOrangeButtonTag = 900802;
    static constexpr int kYellowButtonTag = 900803;
    static constexpr int kBlueBackTag = 900901;
    static constexpr int kOrangeBackTag = 900902;
    static constexpr int kYellowBackTag = 900903;
    static constexpr const char* kStage = "vip_lounge";

    static RotatingSantaLayer* create();
    bool init() override;
    ~RotatingSantaLayer() override;
    void initLoad();

    // Starts the show; the layer must already be on the stage. `selector` runs on `target` when the player
    // leaves the win screen.
    void runSantaEvent(int freeSpins, qx::Ref* target, qx::SEL_CallFunc selector);

    void blockInput();
    void initSpineCharacter();
    void runSantaThrowGifts();
    void giftBlue();
    void giftOrange();
    void giftYellow();
    void pickYourGift();
    void pickAGiftButtons();
    void onGiftPicked(qx::Ref* sender);
    void hideBoxesAndContinue();
    void showYouWonScreen();
    void endRotatingSantaDisplay(qx::Ref* sender = nullptr);
    void moveGift(qx::Sprite* gift);
    void moveGiftBlue(float dt = 0.f);
    void moveGiftOrange(float dt = 0.f);
    void moveGiftYellow(float dt = 0.f);
    void scalePickGiftsText(float dt = 0.f);
    // A decoy number: the whole part of a random float from 20 to 40.
    int getRandomWinValue();
    void doNothing(qx::Ref* = nullptr) {}
    void removeSceneCache() {}

    int getFreeSpinsWon() const { return m_nFreeSpinsWon; }
    qx::Menu* getGiftMenu() const { return m_pGiftMenu; }
    qx::Layer* getInputBlocker() const { return m_pInputBlocker; }
    qx::Sprite* getGift(int buttonTag) const;
    // The number shown in a gift's coin after the pick; -1 before.
    int getShownNumber(int buttonTag) const;
    qx::Node* getWinScreen() const { return m_pWinScreen; }

protected:
    RotatingSantaLayer() = default;
    qx::Sprite* makeGift(const char* colour, int lidTag, int backTag, const qx::Vec2& start, const qx::Vec2& high,
                         const qx::Vec2& rest, qx::SEL_SCHEDULE bob);
    void removeGiftsAndShowScreen();
    void removeRevealCoins();

    int m_nFreeSpinsWon = 0;
    qx::Size m_sizeWindow;
    qx::Layer* m_pInputBlocker = nullptr;
    qx::SkeletonAnimation* m_pSantaSkeleton = nullptr;
    // Santa's node: the skeleton, or an empty node when the skeleton is missing.
    qx::Node* m_pSantaNode = nullptr;
    qx::Sprite* m_pGiftBlue = nullptr;
    qx::Sprite* m_pGiftOrange = nullptr;
    qx::Sprite* m_pGiftYellow = nullptr;
    qx::Sprite* m_pPickGiftText = nullptr;
    qx::Menu* m_pGiftMenu = nullptr;
    unsigned int m_nMusicEffectId = 0;
    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFunc m_pfnResponderSelector = nullptr;
    qx::Node* m_pWinScreen = nullptr;
    int m_nShownNumbers[3] = {-1, -1, -1};
    qx::Node* m_pRevealCoins[3] = {};
    bool m_bEnded = false;
};
