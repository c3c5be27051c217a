#pragma once
// The magical chest a re-spin machine may open at the end of a spin: a chest rises from below the screen,
// the player taps it open and finds coins, gems or both, taps Collect and the prize flies to the balances.
// Every picture, the font, the "poof1" burst and the sounds come from the feature package "magical_chest".
//
// The kind and the prize are drawn once, at creation, from the odds service's chest weights and factors
// (one weighted draw over the both, coin and gem weights; weights summing to 0 or less give the coin
// chest). The prize is owed from the tap that opens the chest and shows it (a stop before the collect pays
// it at the next launch) and the collect pays the owed record: coins and whole gems in one credit, nothing
// when a launch paid it already. The responder's collected callback then gets an array [coins, gems] of
// engine Numbers (doubles, so a coin prize beyond a float's whole numbers arrives to the coin) to show; it
// credits nothing. The close callback comes once, from the last arriving coin or gem plus 1 s or 4 s after
// the collect tap, whichever is first; the responder removes the chest. "MAGICAL_CHEST" is reported at
// creation, whether the player later collects or not.
//
// Lifecycle: created (the entrance runs) -> tappable (2.2 s) -> opened (tap on the chest) -> collected (tap
// on Collect) -> closed. Every timed step is an action on the chest or one of its children, so they all stop
// when the responder removes it. Game thread only.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "base/Types.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace qx

class SymbolRatesService;

class MagicalChest : public ModalLayer {
public:
    static constexpr const char* kFeatureTag = "magical_chest";
    // At most this many coins (or gems) fly to the balance.
    static constexpr int kMaxFlyingPrizes = 25;
    // On a coin machine the gem prize is the factor x bet / this, at most kMaxCoinMachineGems.
    static constexpr double kGemsPerBetUnit = 10000.0;
    static constexpr double kMaxCoinMachineGems = 5.0;
    // Seconds from creation until a tap opens the chest.
    static constexpr float kTappableAfter = 2.2f;
    // The side of the chest's tap area and the collect button's width when their pictures are missing.
    static constexpr float kStandInSize = 200.f;

    enum ChestKind { CHEST_BOTH = 0, CHEST_COINS = 1, CHEST_GEMS = 2 };

    // Autoreleased; nullptr when it cannot be built. `position` is accepted and not used for the layout,
    // `currency` the machine's bet currency (0 coins, 1 gems, 2 black diamonds). The odds service is not
    // retained: the machine that owns it removes the chest before it lets it go.
    static MagicalChest* createWithResponder(qx::Ref* responder, qx::SEL_CallFunc closeCallback,
                                             qx::SEL_CallFuncO collectedCallback, const qx::Vec2& position, double bet,
                                             int currency, SymbolRatesService* rates);
    // The pictures the chest shows from its rise to the flight of its prize, for its machine to have decoded
    // on the workers while it is open (a chest comes at a spin's end and is built in that frame).
    static std::vector<std::string> pictures();
    virtual bool initWithResponder(qx::Ref* responder, qx::SEL_CallFunc closeCallback,
                                   qx::SEL_CallFuncO collectedCallback, const qx::Vec2& position, double bet,
                                   int currency, SymbolRatesService* rates);
    ~MagicalChest() override;

    // The prize of a kind: coins and gems for a bet in a currency, with the factors of the odds service.
    struct Factors {
        int coinBoth = 0;
        int gemBoth = 0;
        int coin = 0;
        int gem = 0;
    };
    static void prizeFor(ChestKind kind, int currency, double bet, const Factors& factors, double& coins, double& gems);
    // The kind one draw below the sum of the weights picks; the coin chest when they sum to 0 or less.
    static ChestKind drawKind(int bothWeight, int coinWeight, int gemWeight);

    void onChestClick(qx::Ref* sender = nullptr);
    void onCollectClick(qx::Ref* sender = nullptr);
    void showChestWithBoth();
    void showChestWithCoins();
    void showChestWithGems();
    void dispRewardLabel(double amount);
    void dispRewardSecondaryLabel(double amount);
    void shootCoinsAtBalance(int count);
    void shootGemsAtBalance(int count);
    void removeSprite(qx::Node* sprite);
    void removeLayer(qx::Node* sprite);
    void removeLayerOnDelay(qx::Ref* sender = nullptr);
    // low + (high - low) x (a random 31-bit value / 2^31).
    static float randomFloatBetween(float low, float high);
    void shootCoinOnDelay(qx::Ref*) {}
    void shootCoinAt(bool) {}

    ChestKind getKind() const;
    double getCoins() const { return m_dCoins; }
    double getGems() const { return m_dGems; }
    double getBet() const { return m_dBet; }
    int getCurrency() const { return m_nCurrency; }
    bool isOpened() const { return m_bOpened; }
    bool isCollected() const { return m_bCollected; }
    bool isTappable() const { return m_bTappable; }
    // The invisible item over the closed chest and the Collect button (for the scripted player and tests).
    qx::MenuItem* getChestItem() const { return m_pChestItem; }
    qx::MenuItem* getCollectButton() const { return m_pCollectButton; }
    qx::LabelBMFont* getPrimaryLabel() const { return m_pPrimaryLabel; }
    qx::LabelBMFont* getSecondaryLabel() const { return m_pSecondaryLabel; }
    // Coins and gems on their way to the balance now.
    int flyingPrizeCount() const { return m_nFlying; }
    const qx::Vec2& getOpenChestPoint() const { return m_openChestPoint; }

protected:
    MagicalChest() = default;

    // A picture of the package, or an empty sprite of no size when the package lacks it (logged), so the
    // layout and the fades go on.
    static qx::Sprite* featureSprite(const std::string& name);
    static void playFeatureSound(const char* name);
    void buildPieces();
    void drawKindAndPrize();
    void reportChest();
    void startEntrance();
    // Lays the icon and label (and, for the both chest, the second pair) out as one row on the title.
    void layOutRow(qx::Sprite* title, bool both);
    void shootAtBalance(int count, bool gems);

    qx::Sprite* m_pBackground = nullptr;
    qx::Sprite* m_pTitle = nullptr;
    qx::Sprite* m_pBigTitle = nullptr;
    qx::Sprite* m_pOpenText = nullptr;
    qx::Sprite* m_pClosedChest = nullptr;
    qx::Sprite* m_pChestGems = nullptr;
    qx::Sprite* m_pChestCoins = nullptr;
    qx::Sprite* m_pChestBoth = nullptr;
    qx::Sprite* m_pPlatform = nullptr;
    qx::Sprite* m_pCoinIcon = nullptr;
    qx::Sprite* m_pGemIcon = nullptr;
    qx::MenuItem* m_pCollectButton = nullptr;
    qx::MenuItem* m_pChestItem = nullptr;
    qx::LabelBMFont* m_pPrimaryLabel = nullptr;
    qx::LabelBMFont* m_pSecondaryLabel = nullptr;
    double m_dCoins = 0.0;
    double m_dGems = 0.0;
    std::string m_sPrizeId;
    bool m_bOpened = false;
    bool m_bCollected = false;
    bool m_bTappable = false;
    bool m_bGemChest = false;
    bool m_bCoinChest = false;
    bool m_bBothChest = false;
    int m_nBothChestOdds = 0;
    int m_nCoinChestOdds = 0;
    int m_nGemChestOdds = 0;
    int m_nCoinBothFactor = 0;
    int m_nGemBothFactor = 0;
    int m_nCoinFactor = 0;
    int m_nGemFactor = 0;
    qx::Node* m_pBackdrop = nullptr;
    qx::Ref* m_pResponder = nullptr;
    qx::SEL_CallFunc m_pfnClose = nullptr;
    qx::SEL_CallFuncO m_pfnCollected = nullptr;
    qx::Vec2 m_coinTargetPoint;
    qx::Vec2 m_openChestPoint;
    SymbolRatesService* m_pRates = nullptr;
    double m_dBet = 0.0;
    int m_nCurrency = 0;
    int m_nFlying = 0;
};
