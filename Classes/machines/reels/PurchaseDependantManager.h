#pragma once
// The purchase-dependent bar: a bar beside the reels of some machines that the player fills by buying
// currency; its steps grant bonuses on that machine (a win multiplier, extra free spins per award or extra
// re-spins) for as long as the fill stays there. The machines and their bars are package data,
// "PurchaseBarDefinitions.plist": one entry per theme tag, read once.
// A stage manager: created on first use and kept for the life of the process. While attached it puts the
// bar and its tooltip on the stage, asks the server for the fill ("getpurchasebarprogress.php") when it
// attaches, on every tenth spin start, after a purchase and on coming back online, and hands the bonus of
// the step reached to the stage.

#include <map>
#include <string>

#include "stage/StageManager.h"

namespace qx {
class Integer;
class Node;
}  // namespace qx

class BaseStage;
class PurchaseBarBonusInfo;
class PurchaseDependantBar;
class PurchaseDependentTooltip;

class PurchaseDependantManager : public StageManager {
public:
    static constexpr int kStoreLayerTag = 27091858;
    static constexpr int kStoreZOrder = 23;
    static constexpr int kStoreBackdropZOrder = 22;
    static constexpr int kTooltipZOrder = 22;
    static constexpr int kBarZOrder = 6;
    static constexpr int kPollEverySpins = 10;
    static constexpr const char* kDefinitionsFile = "PurchaseBarDefinitions.plist";
    static constexpr const char* kProgressEndpoint = "getpurchasebarprogress.php";
    static constexpr const char* kProgressReplyTag = "POLL_SERVER_FOR_PURCHASE_BAR_PROGRESS";
    static constexpr const char* kStoreSource = "purchase_bar_tooltip";

    static PurchaseDependantManager* sharedManager();
    // True when the definitions give the tag a bar of a known bonus type.
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "PurchaseDependantManager"; }
    ~PurchaseDependantManager() override;
    bool init() override;

    void registerStageManager() override;
    void unregisterStageManager(qx::Ref* object = nullptr) override;
    bool isAttached() const { return m_nRegistered != 0; }

    // PurchaseBarBonusInfo::NO_BAR when the tag has no entry.
    int getBonusTypeForStage(const std::string& tag) const;
    PurchaseBarBonusInfo* getBonusInfoByStageTag(const std::string& tag) const;
    size_t getDefinitionCount() const { return m_mDefinitions.size(); }

    void pollServerForPurchaseBarProgress();
    // Applies to the machine the manager is attached to now.
    void responseServerForPurchaseBarProgress(qx::Ref* reply);
    void updateBarProgressPercentage(float progress);
    void grantBonusForCurrentProgress();
    int getCurrentStepReached() const;
    float getProgress() const { return m_fProgress; }
    int getSpinCounter() const { return m_nSpinCounter; }

    void onSpinStarted(qx::Ref* = nullptr);
    void onPurchase(qx::Ref* = nullptr);
    void onBecomeOffline(qx::Ref* = nullptr);
    void onBecomeOnline(qx::Ref* = nullptr);
    void onWonFreeSpinsPopup(qx::Ref* = nullptr);
    void onDisplayTooltipNotification(qx::Ref* state);
    void onStoreOpen(qx::Ref* = nullptr);

    void openCoinStore(bool gems);
    void onOpenStore(qx::Ref* = nullptr);
    void onOpenGemStore(qx::Ref* = nullptr);
    void removeStore(bool keepBackdrop);
    // The store's closed callback (a Bool object: whether it closes to switch stores, keeping the backdrop).
    void onStoreClosed(qx::Ref* switching);
    void onFailedToOpenStore(qx::Ref* = nullptr);
    void onFailedToOpenStoreGems(qx::Ref* = nullptr);
    void onPurchaseDependantRegistered();

    BaseStage* usedLayer() const;
    void setTouchEnabled(bool enabled);

    PurchaseDependantBar* getBar() const { return m_pBar; }
    PurchaseDependentTooltip* getTooltip() const { return m_pTooltip; }
    qx::Node* getStoreBackdrop() const { return m_pStoreBackdrop; }
    PurchaseBarBonusInfo* getCurrentInfo() const { return m_pCurrentInfo; }

    // The reply of a poll made during an attachment that has ended is dropped: another machine may be open.
    bool isCurrentAttachment(int attachment) const { return isAttached() && attachment == m_nAttachment; }

private:
    PurchaseDependantManager();
    void parsePurchaseBarDefinitionsFile();
    void registerOnBaseStage();
    void stopObserving();
    void failedToOpenStore(const char* currency);
    static int stepsReached(const PurchaseBarBonusInfo* info, float progress);

    int m_nRegistered = 0;
    int m_nSpinCounter = 0;
    float m_fProgress = 0.f;
    qx::Node* m_pStoreBackdrop = nullptr;
    PurchaseDependantBar* m_pBar = nullptr;
    PurchaseDependentTooltip* m_pTooltip = nullptr;
    PurchaseBarBonusInfo* m_pCurrentInfo = nullptr;
    std::map<std::string, PurchaseBarBonusInfo*> m_mDefinitions;
    // Counts attachments, so a reply knows whether the machine it was asked for is still the open one.
    int m_nAttachment = 0;
};
