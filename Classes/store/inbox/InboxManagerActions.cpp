// The inbox manager's message actions: what a press of a row's action button does.

#include "store/inbox/InboxManager.h"

void InboxManager::onMessageClicked(qx::Ref*) {}
void InboxManager::onVerificationResponse(qx::Ref*) {}
void InboxManager::onVerificationProcessFailed(qx::Ref*) {}
void InboxManager::removeMessageLoadingBar(const std::string&) {}
void InboxManager::actionGiveGift(InboxMessageData*) {}
void InboxManager::actionSinglePack(SinglePackPromoData*, const std::string&) {}
void InboxManager::actionSinglePackSuccessfullyPurchased(qx::Ref*) {}
void InboxManager::actionSinglePackCancelled(qx::Ref*) {}
void InboxManager::actionSneakPeek(qx::Ref*) {}
void InboxManager::actionOpenMachine(qx::Ref*) {}
void InboxManager::vipLoungeDownloadFinished(qx::Ref*) {}
void InboxManager::vipLoungeDownloadFinishedForOpenMachine(qx::Ref*) {}
void InboxManager::shootCurrency(InboxMessageData*) {}
void InboxManager::onShootCurrencyFinished(qx::Ref*) {}
