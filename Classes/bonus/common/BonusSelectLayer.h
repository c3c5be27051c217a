#pragma once
// The bonus chooser the machine opens when a spin wins a bonus: two or three closed chests on a shelf, the
// quick chest, the classic chest and, on a machine with a bonus of its own, the themed chest. A tap on the
// quick or classic chest opens it and shows the icons of its games one after another, a fresh one every
// 0.1 s, until the player presses stop; one more is drawn then, and that is the bonus. The themed chest
// gives the machine's own game at once. The game's pictures are asked of the decode workers as the choice is
// fixed; 3.0 s later, in the frame after they are all in (openScreenWhenDecoded), the chooser hands the bonus
// kind to its responder (an engine Integer), or, without one, to the machine that added it
// (BaseStage::removeBonusBoxedLayer). The chooser never removes itself; the receiver does.
//
// Quick list: 6, 9, then 10, 26, 2 when their packages are on the device. Classic list: 0, 1, 3, 4, 5, then
// 11, 12, 13, 25, 27, 28, 14 when theirs are. Themed kinds: 29 on the Christmas machine, 8 on the VIP lounge
// machines (createChooser offers that chest only with the lounge's package on the device), 7 on the VIP
// machines, 23 on "kronos_mystery", 15 on the other machines with a bonus of their own; -1 without a themed
// chest. The draws go through the game's RandomSource. On the Christmas machine the themed chest's 29 goes
// to that machine's own bonus screen (ChristmasBaseStage), never to a responder.
//
// The royal jackpot box: on the royal jackpot machine, with its package on the device, a fourth chest below
// the row shows the four jackpots (grand, mega, minor, mini) at the machine's bet; the tiers the line bet
// does not reach show empty with their minimum total bet. It can be picked (kind 24) only while the line
// bet reaches the mini minimum; below it the box is locked. The first time a player ever sees it an
// information popup explains it (once per player).

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class BonusSelectLayer : public ModalLayer {
public:
    static constexpr float kCycleStep = 0.1f;
    static constexpr float kHandOffDelay = 3.0f;
    // Node tags of what a player taps, for a scripted player (tap-node TAG).
    static constexpr int kQuickChestTag = 7001;
    static constexpr int kClassicChestTag = 7002;
    static constexpr int kThemedChestTag = 7003;
    static constexpr int kStopButtonTag = 7004;
    static constexpr int kRoyalChestTag = 7005;
    static constexpr int kRoyalInfoButtonTag = 7006;

    // Decodes the plain chooser's pictures on the texture cache's worker, so that the frame that opens it finds
    // them (a machine calls it when it loads), with the themed chest, caption and icon of the open machine's bonus.
    static void preloadPictures();
    static BonusSelectLayer* create();
    // Made with the chests set out: the themed bonus of the tag among them, or none; nullptr when it cannot be made.
    static BonusSelectLayer* createChooser(bool themed, const std::string& tag);
    bool init() override;
    ~BonusSelectLayer() override;

    virtual void initWithThemedBonus(const std::string& tag);
    virtual void initWithoutThemedBonus();
    void registerResponder(qx::Ref* target, qx::SEL_CallFuncO selector);

    // The themed chest's kind; -1 without a themed chest.
    virtual int getThemedBonus() const;
    // The chest picture of a themed tag ("" for none).
    static std::string getThemedBonusChestName(const std::string& tag);
    // The icon of a bonus kind in "Others/BonusSelectBoxes/" ("" for a kind without one).
    static std::string getBonusIconNameByBonus(int kind);

    // The chests and the stop button.
    void onQuickBonusSelected(qx::Ref* sender = nullptr);
    void onClassicBonusSelected(qx::Ref* sender = nullptr);
    void onThemedBonusSelected(qx::Ref* sender = nullptr);
    void stopSelection(qx::Ref* sender = nullptr);

    // A pick made past the chests (the debug menu): fixes the kind and hands it on at once. The first pick
    // counts; a pick after a chest was taken is ignored.
    virtual void selectBonus(int kind);
#ifdef QX_DEBUG_TOOLS
    // Builds with the debug tools only: the debug menu's skip of the bonus.
    virtual void onDebugSkip(qx::Ref* sender = nullptr);
#endif

    bool hasPicked() const {
        return m_bPicked;
    }
    bool isSelected() const {
        return m_bSelected;
    }
    bool isStopped() const {
        return m_bStopped;
    }
    bool hasThemedChest() const {
        return m_bHasThemedChest;
    }
    // The kind on show (during the cycle) or chosen.
    int getBonusNumber() const {
        return m_nBonusNumber;
    }
    const std::vector<int>& getQuickList() const {
        return m_vQuickList;
    }
    const std::vector<int>& getClassicList() const {
        return m_vClassicList;
    }
    qx::MenuItem* getQuickChestItem() const {
        return m_pQuickChestItem;
    }
    qx::MenuItem* getClassicChestItem() const {
        return m_pClassicChestItem;
    }
    qx::MenuItem* getThemedChestItem() const {
        return m_pThemedChestItem;
    }
    qx::MenuItem* getStopButton() const {
        return m_pStopButton;
    }

    // The royal jackpot box.
    static constexpr int kRoyalJackpotBonusKind = 24;
    static constexpr const char* kRoyalFeature = "royal_jackpot_bonus";
    static constexpr const char* kRoyalFootnote = "*MUST MEET MINIMAL BETS TO QUALIFY";
    // Node tags within the screen: the box, its parts, and a tier's row (kRoyalRowTag + tier, tiers as in
    // RoyalJackpotBonusTools) with its amount and "MIN BET: " labels.
    static constexpr int kRoyalBoxTag = 7101;
    static constexpr int kRoyalLidTag = 7102;
    static constexpr int kRoyalLockTag = 7103;
    static constexpr int kRoyalShineTag = 7104;
    static constexpr int kRoyalFootnoteTag = 7105;
    static constexpr int kRoyalRowTag = 7110;
    static constexpr int kRoyalAmountTag = 7120;
    static constexpr int kRoyalMinBetTag = 7121;
    void addRoyalJackpotBonus(bool inPopup);
    void showRoyalJackpotBonusInfoPopup();
    void removeRoyalJackpotBonusInfoPopup(qx::Ref* sender = nullptr);
    void onRoyalJackpotBonusSelected(qx::Ref* sender = nullptr);
    void fadeOutRoyalJackpotBonusBox();
    bool isRoyalChestPresent() const {
        return m_bRoyalChestPresent;
    }
    bool doesRoyalBetQualify() const {
        return m_bRoyalBetQualifies;
    }
    qx::MenuItem* getRoyalChestItem() const {
        return m_pRoyalChestItem;
    }
    qx::Sprite* getRoyalBox() const {
        return m_pRoyalBox;
    }
    // The icon on show on a chest (the cycle's, or the themed chest's once picked).
    qx::Sprite* getBonusIcon() const {
        return m_pBonusIcon;
    }
    ModalLayer* getRoyalInfoPopup() const {
        return m_pRoyalInfoPopup;
    }
    qx::MenuItem* getRoyalInfoPopupButton() const {
        return m_pRoyalInfoButton;
    }

protected:
    BonusSelectLayer() = default;

    void initLoad();
    void initViewWithHeightFactor(float factor);
    void addDownloadedBonuses();
    void addStopButtonForChest(qx::MenuItem* chest);
    void showInstructionSparkOnStopButton();
    void fadeOutChest(qx::MenuItem* item, qx::Sprite* chest, qx::Sprite* text);
    void doQuickBonus();
    void doClassicBonus();
    void doThemedBonus();
    void quickBonusBlock();
    void classicBonusBlock();
    // One draw of the cycle from the list, shown on the chest; then the next step or the fixing.
    void cycleBlock(const std::vector<int>& list, qx::MenuItem* chest, bool quick);
    void goBonus();
    void enterBonus();
    // The chest picture of the themed tag, "Closed" or "Open".
    std::string themedChestImage(const std::string& prefix) const {
        return themedChestImage(prefix, m_sThemedTag);
    }
    static std::string themedChestImage(const std::string& prefix, const std::string& tag);
    // The caption under the themed chest of a tag.
    static std::string themedCaptionImage(const std::string& tag);
    // The icon the themed chest of a tag shows once tapped (the VIP machines' and the lounge's), or "".
    static std::string themedIconImage(const std::string& tag);
    // What the chooser shows once a chest is tapped: the open chests, the stop button and the games' icons.
    std::vector<std::string> laterPictures() const;

    // The royal jackpot box's pictures at the open machine's line bet (with its info popup's while not seen yet),
    // or none where the box is not offered.
    static std::vector<std::string> royalBoxPictures();
    // The box on its parent (the screen, or the popup's dark layer); returns it.
    qx::Sprite* buildRoyalJackpotBox(qx::Node* parent, int depth, bool inPopup);

    qx::Size m_sizeWindow;
    ModalLayer* m_pRoyalInfoPopup = nullptr;
    qx::Node* m_pRoyalInfoLayer = nullptr;
    qx::MenuItem* m_pRoyalInfoButton = nullptr;
    qx::MenuItem* m_pRoyalChestItem = nullptr;
    qx::Sprite* m_pRoyalBox = nullptr;
    bool m_bRoyalChestPresent = false;
    bool m_bRoyalBetQualifies = false;
    float m_fHeightFactor = 0.08f;
    qx::Sprite* m_pBackground = nullptr;
    qx::Sprite* m_pShelf = nullptr;
    qx::Sprite* m_pBonusIcon = nullptr;
    // The pictures of laterPictures, asked for as the chooser is built and kept while it lives (the icons come
    // and go as they cycle).
    qx::PicturesAhead m_picturesAhead;
    qx::Menu* m_pChestMenu = nullptr;
    qx::MenuItem* m_pQuickChestItem = nullptr;
    qx::MenuItem* m_pClassicChestItem = nullptr;
    qx::MenuItem* m_pThemedChestItem = nullptr;
    qx::MenuItem* m_pStopButton = nullptr;
    qx::Sprite* m_pQuickChest = nullptr;
    qx::Sprite* m_pClassicChest = nullptr;
    qx::Sprite* m_pThemedChest = nullptr;
    qx::Sprite* m_pQuickText = nullptr;
    qx::Sprite* m_pClassicText = nullptr;
    qx::Sprite* m_pThemedText = nullptr;
    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFuncO m_pfnResponderSelector = nullptr;
    bool m_bSelected = false;
    bool m_bStopped = false;
    bool m_bHasThemedChest = false;
    bool m_bPicked = false;
    bool m_bSparkleShown = false;
    std::string m_sThemedTag;
    int m_nBonusNumber = 0;
    std::vector<int> m_vQuickList;
    std::vector<int> m_vClassicList;
};
