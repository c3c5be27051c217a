#pragma once
// The inbox: the timed messages the player can see, kept in the order the inbox service hands them over.
// It polls the server for the "inbox" placement and the open machines every 300 s while the lobby is the
// current page, keeps the lobby's inbox button (its state and its count bubble, tag kCountBubbleTag) and
// the application icon badge up to date, opens its window (InboxLayer, made once and kept closed) over the
// lobby at the lobby's inbox button, rebuilding the window's rows at every change of the list, and removes
// messages that expire ("EXPIRED" reported) or that the player deletes ("DELETED" reported; a deleted message
// other than a single pack stays out for the run).
// Created at launch and kept for the life of the process; never attached to a machine. Game thread only.
//
// The class is split over files:
//   InboxManager.cpp         the polls, the lobby button and count, the badge, the window and the removals
//   InboxManagerActions.cpp  what a press of a row's action button does

#include <cstdint>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "base/Types.h"
#include "renderer/PicturesAhead.h"
#include "stage/StageManager.h"

class InboxLayer;
class InboxMessageData;
class InboxService;
class SinglePackPromoData;

class InboxManager : public StageManager {
public:
    static constexpr int kCountBubbleTag = 125302635;
    static constexpr float kPollInterval = 300.f;

    static InboxManager* sharedManager();
    bool init() override;
    ~InboxManager() override;
    const char* getManagerName() const override { return "InboxManager"; }

    // ---- polls -----------------------------------------------------------------------------------
    void startInboxPollingTimer();
    void stopInboxPollingTimer();
    void pollInboxMessages(float dt = 0.f);
    void pollOpenMachines(float dt = 0.f);

    // ---- availability, lobby button, count -------------------------------------------------------
    static bool isInboxFeatureAvailable();
    // Makes the window once the package is there, the frame after its and its rows' pictures are decoded; called
    // again (a lobby opened, the package downloaded anew), holds those of the package there now.
    void registerManager();
    // The pictures the window, its rows and the lobby button's count show, decoded ahead and held while the
    // manager lives, through the lobby's purge too (the window is kept for every opening and its rows are built
    // again at every intake and every opening, over whatever screen is up).
    static std::vector<std::string> pictures();
    void updateInboxFeatureState();
    void updateInboxButtonState(bool enabled);
    void updateInboxMessagesCount();
    void updateApplicationIconBadgeNumber();
    void reportInboxOpened();
    void setInboxButtonsEnabled(bool enabled);
    // The window's own answer: true while it is open; false before there is a window.
    bool isInboxOpened() const;
    bool isWindowRegistered() const { return _windowRegistered; }

    // ---- notifications ---------------------------------------------------------------------------
    void onStageSelectLayerOpened(qx::Ref* object = nullptr);
    void onFeatureDownloadFinished(qx::Ref* featureTag);
    void onStageSelectInboxPressed(qx::Ref* object = nullptr);
    void onMessagesReceivedFromService(qx::Ref* wrapper);
    void onMessageExpired(qx::Ref* record);
    void onOpenMachineListReceived(qx::Ref* object = nullptr);
    void onInternetDisconnected(qx::Ref* object = nullptr);
    void onInternetConnected(qx::Ref* object = nullptr);

    // ---- removal ---------------------------------------------------------------------------------
    void messageRemove(const std::string& promoid);
    void onMessageRemove(qx::Ref* record);

    // ---- message actions (a press of a row's action button) ----------------------------------------
    // The click callback every record gets: verifies the message with the server, then acts by its kind.
    void onMessageClicked(qx::Ref* dictionary);
    void onVerificationResponse(qx::Ref* dictionary);
    void onVerificationProcessFailed(qx::Ref* object = nullptr);
    void removeMessageLoadingBar(const std::string& promoid);
    void actionGiveGift(InboxMessageData* record);
    void actionSinglePack(SinglePackPromoData* offer, const std::string& promoid);
    void actionSinglePackSuccessfullyPurchased(qx::Ref* text);
    void actionSinglePackCancelled(qx::Ref* object = nullptr);
    void actionSneakPeek(qx::Ref* dictionary);
    void actionOpenMachine(qx::Ref* dictionary);
    void vipLoungeDownloadFinished(qx::Ref* text);
    void vipLoungeDownloadFinishedForOpenMachine(qx::Ref* text);
    void shootCurrency(InboxMessageData* record);
    void onShootCurrencyFinished(qx::Ref* object = nullptr);
    // The message whose press waits for the server's verification; "" when none does. Only its answer (or
    // its failure) acts, once.
    const std::string& getVerifyingPromoId() const { return verifyingPromoId; }
    // The single-pack message whose purchase is under way; "" when none is. Only a completion of that
    // promotion id claims it.
    const std::string& getPurchasingPromoId() const { return purchasingPromoId; }

    // The inbox window, created by the first registerManager(); none before.
    InboxLayer* getInboxLayer() const { return inboxLayer; }

    InboxMessageData* getMessageData(const std::string& promoid) const;
    bool isInboxMessageDataExists(InboxMessageData* record) const;
    void onMessagesClearedByService();
    void verifyInboxMessage(const std::string& promoid);

    const std::vector<InboxMessageData*>& getMessages() const { return messages; }
    const std::vector<std::string>& getRemovedPromoIds() const { return removedPromoIds; }

    std::string pendingThemeTag;
    std::string pendingPromoId;
    qx::Vec2 shootFromPosition;

private:
    InboxManager() = default;
    // The record leaves the list: its tick stopped, its reference given back.
    void dropMessage(size_t index);
    void rebuildWindowList();
    static bool isLobbyCurrent();

    // ---- message actions (InboxManagerActions.cpp) -------------------------------------------------
    // The claim of a message that opens a machine: only while the message is still in the list, so a
    // second run of the action (the VIP lounge arriving) claims and reports nothing again.
    bool claimMachineMessage(const std::string& promoid, const char* offerType);
    // A sneak peek (the machine lent for one entry) or an open machine (unlocked by the inbox).
    void actOnMachine(qx::Ref* action, bool sneakPeek);
    // Starts the VIP lounge for a machine of the lounge; the action runs again when the lounge arrives.
    void waitForVipLounge(const std::string& theme, const std::string& promoid, qx::SEL_Notification selector);
    void runPendingLoungeAction(qx::Ref* text, void (InboxManager::*action)(qx::Ref*));
    void stopVerificationWait();
    void stopPurchaseWait();
    void onBalanceToolClosed();

    std::string verifyingPromoId;
    std::string purchasingPromoId;
    int flyingCurrencies = 0;

    std::vector<InboxMessageData*> messages;
    std::vector<std::string> removedPromoIds;
    InboxService* service = nullptr;
    InboxLayer* inboxLayer = nullptr;
    bool _windowRegistered = false;
    // pictures(), held from the first registerManager() on; the names held, to follow a new package.
    qx::PicturesAhead _picturesAhead;
    std::vector<std::string> _heldPictures;
};
