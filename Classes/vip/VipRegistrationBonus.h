#pragma once
// The VIP lounge's registration bonus screen: four rewards on a board (coins, offers, the collect bonus, the
// vault) and a claim button. The lounge opens it when a player registers (the social network's login, a
// verified e-mail address) or comes in connected and unregistered.
//
// How the player (and the host's scripted player) uses it: the screen is the modal layer tagged
// kScreenTag on the lounge; its menu (tag kMenuTag on the board) holds the claim button (kClaimTag) and the
// close button (kCloseTag), and both claim. The claim pays at once: the coin bonus by level, an hour off the
// hourly collect and the registered flag land in one commit of the wallet's step, before anything is
// shown; then a 16 s show plays (each reward comes to the centre, its text pops, the coins fly to the balance,
// the collect bonus to the collect button, offers and vault fade) and the screen removes itself. The show
// only shows: a game ended during it has already been paid. A claim the store cannot commit pays nothing,
// leaves the player unregistered and keeps the screen and its buttons, so the player may claim again.
//
// The lounge is busy (its grid's touches off) from the screen's opening until 13.2 s into the show; a second
// opening while the screen or its show is up, or once the player is registered, does nothing. Rendering
// thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "nodes/Node.h"

namespace qx {
class FiniteTimeAction;
class Layer;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx
class ComponentUIStagesManager;
class ModalLayer;

class VipRegistrationBonus : public qx::Node {
public:
    static constexpr int kScreenTag = 231314;
    static constexpr int kScreenZOrder = 5;
    static constexpr int kMenuTag = 8;
    static constexpr int kClaimTag = 231371;
    static constexpr int kCloseTag = 231372;
    // The board's children: the four rewards' icons, then their texts.
    static constexpr int kCoinsIconTag = 0;
    static constexpr int kRewards = 4;
    static constexpr int kFirstTextTag = 4;
    static constexpr int kCollectBonusSeconds = 3600;
    static constexpr float kShowSeconds = 16.f;
    static constexpr float kTouchesBackSeconds = 13.2f;
    static constexpr const char* kStage = "vip_lounge";
    static constexpr const char* kClaimedEvent = "QXANALYTIC_VIP_REGISTER_BONUS_CLAIMED";

    // The lounge's nodes the show flies to (held while the block lives; either may be missing).
    struct Nodes {
        qx::Node* balanceBackground = nullptr;
        qx::Node* collectButton = nullptr;
        // Its swipes are off during the show (may be missing).
        ComponentUIStagesManager* grid = nullptr;
    };

    // Added to the lounge by this call. The lounge's steps: disableTouches (its grid's touches off, busy
    // set) and enableTouches (the reverse). Nothing (logged) without the lounge or a step.
    static VipRegistrationBonus* createWithLounge(qx::Layer* lounge, const Nodes& nodes,
                                                  qx::SEL_CallFunc disableTouches, qx::SEL_CallFunc enableTouches);
    ~VipRegistrationBonus() override;

    // The first variant's rewards sit at half the board's height, the second's at 0.45 of it.
    void presentBonusOnRegistryScreen(bool firstVariant);
    // The pictures the variant's screen makes sprites of, for its opener to have decoded first.
    static std::vector<std::string> pictures(bool firstVariant);
    // Both buttons' selector. True when it paid.
    bool claim();
    void onRegistrationBonusClaimed(qx::Ref* = nullptr) { claim(); }
    void removeRegistrationBonusScreen();

    // The coin bonus for a player's level.
    static int64_t getRegistrationBonusAmount(int level);
    static qx::ParticleSystemQuad* createBubbleDropParticle();
    static qx::ParticleSystemQuad* createBubbleImplosionParticle();

    bool isShown() const { return m_isShown; }
    bool isClaimed() const { return m_isClaimed; }
    ModalLayer* getScreen() const { return m_screen; }
    qx::Sprite* getBoard() const { return m_board; }
    // The second layer the show plays on, once claimed.
    ModalLayer* getShowLayer() const { return m_showLayer; }

private:
    VipRegistrationBonus() = default;
    bool pay();
    void playShow();
    void bringForward(qx::Node* node, bool withBubbles);
    void popText(qx::Node* text);
    void announce(qx::Node* text);
    // A node moved onto the show layer eased to the centre while it grows to 1.1.
    qx::FiniteTimeAction* toCentre() const;
    qx::Vec2 showPointOf(qx::Node* node) const;
    void leaveBubblesBehind(qx::Node* icon);
    void stopBubbles(qx::Node* icon);
    // A reward brought forward, eased to the centre, held 1.5 s, then faded out.
    void fadeAtCentre(qx::Node* icon, float fadeSeconds);
    void playEffect(const char* name);
    void enableLounge();

    qx::Layer* m_lounge = nullptr;
    Nodes m_nodes;
    qx::SEL_CallFunc m_disableTouches = nullptr;
    qx::SEL_CallFunc m_enableTouches = nullptr;
    bool m_isShown = false;
    bool m_isClaimed = false;
    // The lounge's touches and swipes were given back (13.2 s into the show): the screen's removal then
    // leaves them as they are, since the player may have left for a machine meanwhile.
    bool m_isLoungeGivenBack = true;
    ModalLayer* m_screen = nullptr;
    qx::Sprite* m_board = nullptr;
    ModalLayer* m_showLayer = nullptr;
};
