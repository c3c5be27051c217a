// The inbox manager's message actions: what a press of a row's action button does.
//
// A press asks the server whether the message can still be claimed; only the answer for the message whose
// press waits acts, once. Then the message acts by its kind: a gift credits its currencies through the
// wallet's one step, marked collected in the same commit (ClaimedGifts), and flies them into the balance; a single pack
// buys its pack (only the completion of its own promotion id claims it); a sneak peek lends a machine; an open-machine
// message opens one. A machine of the VIP lounge waits for the lounge to arrive first. Every claim is reported
// "CLAIMED" to the server and to analytics, once per message.

#include <cmath>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/ObjectWrapper.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "store/ClaimedGifts.h"
#include "store/inbox/InboxLayer.h"
#include "store/inbox/InboxManager.h"
#include "store/inbox/InboxMessageData.h"
#include "store/inbox/InboxMessageLayer.h"
#include "store/inbox/InboxService.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/promotions/SinglePackPromoPurchaseTools.h"
#include "tools/AnalyticX.h"
#include "tools/BalanceTool.h"
#include "tools/Tools.h"

namespace {

// The events are matched by their text, so each name must stay letter for letter what the poster
// uses; a mismatch would leave a press, a purchase or a lounge wait without its answer.
constexpr const char* kVerificationResponse = "INBOX_MESSAGE_VERIFICATION_RESPONSE";
constexpr const char* kVerificationFailed = "INBOX_MESSAGE_VERIFICATION_PROCESS_FAILED";
constexpr const char* kPurchaseCompleted = "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT";
constexpr const char* kPurchaseCancelled = "PURCHASE_CANCELLED_EVENT";
constexpr const char* kThemeDownloadFinished = "THEME_DOWNLOAD_FINISHED_EVENT";
// InboxMessageLayer::onMessagePressed writes the press position under this same text as a literal
// of its own, so the two must change together; with a differing key the flights would start from
// an older point.
constexpr const char* kShootFromKey = "INBOX_MESSAGE_KEY_SHOOT_FROM_POSITION";
constexpr const char* kVipLounge = "vip_lounge";
constexpr float kFlightSeconds = 1.5f;

qx::NotificationCenter* notifications() {
    return qx::NotificationCenter::getInstance();
}

// The text carried by a notification. A null object, or one that is not a qx::String, gives an
// empty string, which the callers compare like any other id.
std::string textOf(qx::Ref* object) {
    auto* text = dynamic_cast<qx::String*>(object);
    return text ? text->getString() : std::string();
}

// A message's amount as the whole count the wallet takes: cut towards 0; anything not a finite amount of 0
// or more counts 0.
int64_t wholeAmount(double amount) {
    int64_t count = 0;
    return Wallet::wholeCountOf(amount, count) ? count : 0;
}

// Both the real credit and the flight amounts go through this one cut, so the number shown flying
// is the number paid. A record with 10.9 coins pays 10 and flies 10, provided the wallet accepts
// the amount.
Wallet::Credit creditOf(const InboxMessageData* record) {
    Wallet::Credit credit;
    credit.coins = static_cast<double>(wholeAmount(record->coins));
    credit.gems = wholeAmount(record->gems);
    credit.blackDiamonds = wholeAmount(record->blackDiamonds);
    return credit;
}

bool isPositive(const Wallet::Credit& credit) {
    return credit.coins > 0.0 || credit.gems > 0 || credit.blackDiamonds > 0;
}

// Builds the argument that actOnMachine reads back, so the two keys must match there. The strings
// are copied into new objects, which lets a caller clear its own copies afterwards.
qx::Dictionary* actionDictionary(const std::string& theme, const std::string& promoid) {
    qx::Dictionary* dictionary = qx::Dictionary::create();
    dictionary->setObject(qx::String::create(theme), "themeTag");
    dictionary->setObject(qx::String::create(promoid), "promoid");
    return dictionary;
}

// One event shape serves all the claim kinds. The amounts come in as ready objects because a gift
// passes decimals while the other kinds pass plain zeros.
void reportClaimedEvent(const std::string& promoid, const char* offerType, qx::Ref* coins, qx::Ref* gems,
                        qx::Ref* blackDiamonds) {
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(promoid), "promo_id");
    parameters->setObject(qx::String::create(offerType), "offer_type");
    parameters->setObject(coins, "coinswon");
    parameters->setObject(gems, "gemswon");
    parameters->setObject(blackDiamonds, "blackdiamondswon");
    AnalyticX::reportQXEvent("INBOX_MESSAGE_CLAIMED", "parameters", parameters);
}

// Packs and machines send zeros instead of leaving the currency keys out, so the event has the
// same five parameters whatever was claimed.
void reportClaimedWithoutCurrency(const std::string& promoid, const char* offerType) {
    reportClaimedEvent(promoid, offerType, qx::Number::createWithInt(0), qx::Number::createWithInt(0),
                       qx::Number::createWithInt(0));
}

void reportStageEntered(const char* placement, const std::string& promoid) {
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(placement), "placement");
    parameters->setObject(qx::String::create(promoid), "promo_id");
    AnalyticX::reportQXEvent("STAGE_ENTERED_VIA_INBOX", "parameters", parameters);
}

}  // namespace

// ---- the press and its verification ------------------------------------------------------------------

void InboxManager::onMessageClicked(qx::Ref* object) {
    auto* click = dynamic_cast<qx::Dictionary*>(object);
    const std::string promoid = ParseUtils::parseString(click, "promoid");
    if (promoid.empty()) {
        SmartLogger::log("InboxManager::onMessageClicked - a press without a promotion id: nothing verified");
        return;
    }
    // A second press on the same message sends no second request. A press on another message
    // passes this check and takes over verifyingPromoId.
    if (promoid == verifyingPromoId) {
        SmartLogger::log("InboxManager::onMessageClicked - %s is already being verified", promoid.c_str());
        return;
    }
    // The point is kept in a member because the flight starts only after the server's answer. A
    // press without a point leaves the last one in place.
    if (auto* from = dynamic_cast<ObjectWrapper*>(click->objectForKey(kShootFromKey)))
        shootFromPosition = from->getPoint();
    // A press replaces one still waiting: the older answer then acts for nothing.
    verifyingPromoId = promoid;
    // Both observers are in place, and verifyingPromoId is set, before the service is asked, so an
    // answer posted from inside the call would still find its press.
    notifications()->addObserver(this, notification_selector(InboxManager::onVerificationResponse),
                                 kVerificationResponse);
    notifications()->addObserver(this, notification_selector(InboxManager::onVerificationProcessFailed),
                                 kVerificationFailed);
    if (service) service->verifyInboxMessage(promoid);
    setInboxButtonsEnabled(false);
}

// Ends the wait whichever way the answer went: with the id empty, both handlers ignore whatever
// comes later, even if a notification is already on its way.
void InboxManager::stopVerificationWait() {
    verifyingPromoId.clear();
    notifications()->removeObserver(this, kVerificationResponse);
    notifications()->removeObserver(this, kVerificationFailed);
}

void InboxManager::onVerificationResponse(qx::Ref* object) {
    auto* answer = dynamic_cast<qx::Dictionary*>(object);
    // This is a copy from the answer and not a reference to verifyingPromoId, which
    // stopVerificationWait empties before the id is used again below.
    const std::string promoid = ParseUtils::parseString(answer, "promoid");
    if (verifyingPromoId.empty() || promoid != verifyingPromoId) {
        SmartLogger::log("InboxManager::onVerificationResponse - an answer for '%s' no press waits for: ignored",
                         promoid.substr(0, 60).c_str());
        return;
    }
    // The wait ends before the message acts, so a repeated answer for the same id finds nothing
    // waiting and cannot run the action twice.
    stopVerificationWait();
    // With an empty list there is no record to act on, but the buttons that the press switched off
    // must still come back.
    if (messages.empty()) {
        setInboxButtonsEnabled(true);
        return;
    }
    // A false status means the server no longer grants the message, so it leaves the list without
    // any reward or report.
    if (!ParseUtils::parseBool(answer, "status")) {
        Tools::dispAlertViewMessage("This message was already claimed or expired.", "Oops!", "");
        messageRemove(promoid);
        setInboxButtonsEnabled(true);
        return;
    }
    // The action keeps the record alive while the message leaves the list.
    qx::RefPtr<InboxMessageData> record(getMessageData(promoid));
    if (record) {
        removeMessageLoadingBar(promoid);
        // A reference into the record's own string. It stays valid while the actions remove the
        // message, because the RefPtr above holds the record until this block ends.
        const std::string& type = record->promoType;
        if (type == "GIFT") {
            actionGiveGift(record.get());
        } else if (type == "SINGLE") {
            // The offer belongs to the record, and the record is held by the RefPtr for the length
            // of this call.
            actionSinglePack(record->singlePackOffer, promoid);
        } else if (type == "SNEAK_PEEK") {
            actionSneakPeek(actionDictionary(record->theme, promoid));
        } else if (type == "OPEN_MACHINE") {
            actionOpenMachine(actionDictionary(record->theme, promoid));
        }
    }
    // Reached for an unknown type and for a record that has left the list as well: nothing is
    // claimed then, yet the inbox can be used again.
    setInboxButtonsEnabled(true);
}

void InboxManager::onVerificationProcessFailed(qx::Ref* object) {
    const std::string promoid = textOf(object);
    // A failure may come without an id, and then it counts for the press that waits. With A
    // waiting, a failure for A or with empty text is taken, and one for B is ignored.
    if (verifyingPromoId.empty() || (!promoid.empty() && promoid != verifyingPromoId)) {
        SmartLogger::log("InboxManager::onVerificationProcessFailed - no press waits for '%s': ignored",
                         promoid.substr(0, 60).c_str());
        return;
    }
    stopVerificationWait();
    Tools::dispAlertViewMessage("An error occurred, please try again.", "Error in connection!", "");
    rebuildWindowList();
    setInboxButtonsEnabled(true);
}

// The row is found by promotion id, since the manager works with records and not with rows. Null
// rows and rows without a record are passed over.
void InboxManager::removeMessageLoadingBar(const std::string& promoid) {
    if (!inboxLayer) return;
    for (InboxMessageLayer* row : inboxLayer->getMessageLayers()) {
        InboxMessageData* record = row ? row->getMessageData() : nullptr;
        if (record && record->promoid == promoid) row->removeLoadingBar();
    }
}

// ---- gift ----------------------------------------------------------------------------------------------

void InboxManager::actionGiveGift(InboxMessageData* record) {
    if (!record) return;
    // Removing the message may drop the list's hold on the record, but its amounts are still read
    // for the analytics event after that.
    qx::RefPtr<InboxMessageData> kept(record);
    const std::string promoid = record->promoid;
    // Membership in the list is the first guard against paying twice: once messageRemove has run,
    // a repeated call ends here.
    if (!getMessageData(promoid)) {
        SmartLogger::log("InboxManager::actionGiveGift - the gift %s is no longer in the inbox: nothing credited",
                         promoid.c_str());
        return;
    }
    // A gift whose amounts all cut to 0 is still claimed and reported; only the flight is left
    // out.
    const Wallet::Credit credit = creditOf(record);
    const bool currency = isPositive(credit);
    if (ClaimedGifts::isClaimed(ClaimedGifts::kInboxGift, promoid)) {
        // Collected in an earlier run that stopped before the server heard of it: it is told again, and paid
        // nothing.
        SmartLogger::log("InboxManager::actionGiveGift - the gift %s was collected before: nothing credited",
                         promoid.c_str());
        // The server is told again here because the mark in ClaimedGifts survives a run, while the
        // report of that run may not have been sent.
        if (service) service->reportInboxMessageAction(promoid, "CLAIMED");
        messageRemove(promoid);
        return;
    }
    // The credit and the mark that the gift is collected land in one commit, before the server is told.
    if (!ClaimedGifts::claim(ClaimedGifts::kInboxGift, promoid, credit, "InboxManager::actionGiveGift")) {
        SmartLogger::log("InboxManager::actionGiveGift - the gift %s could not be credited: it stays in the inbox",
                         promoid.c_str());
        return;
    }
    if (service) service->reportInboxMessageAction(promoid, "CLAIMED");
    // This has to follow the claim, as shootCurrency works out the starting balances by
    // subtracting the credit from balances that already include it.
    if (currency) shootCurrency(record);
    messageRemove(promoid);
    // The event carries the record's amounts as they were read, before the cut to whole counts.
    reportClaimedEvent(promoid, "GIFT", qx::Number::create(record->coins), qx::Number::create(record->gems),
                       qx::Number::create(record->blackDiamonds));
    SmartLogger::log("backing up data after collecting inbox gift");
    // The backup comes last, so that it is taken with the credit and the collected mark already in
    // place.
    if (BackupManager* backup = BackupManager::sharedManager()) backup->backupUserData("inbox_gift_claim", true);
}

// ---- single pack ---------------------------------------------------------------------------------------

void InboxManager::actionSinglePack(SinglePackPromoData* offer, const std::string& promoid) {
    if (!offer || promoid.empty()) {
        SmartLogger::log("InboxManager::actionSinglePack - message %s holds no pack: nothing bought", promoid.c_str());
        return;
    }
    // The id is noted and the observers are added before the purchase starts, so that a completion
    // or cancellation posted during the call is recognised.
    purchasingPromoId = promoid;
    notifications()->addObserver(this, notification_selector(InboxManager::actionSinglePackSuccessfullyPurchased),
                                 kPurchaseCompleted);
    notifications()->addObserver(this, notification_selector(InboxManager::actionSinglePackCancelled),
                                 kPurchaseCancelled);
    // When the purchase does not start, the wait ends at once; otherwise a later completion or
    // cancellation from elsewhere would meet an inbox that still waits.
    if (!SinglePackPromoPurchaseTools::purchaseItemFromPromo(offer, "Inbox Promo offer")) stopPurchaseWait();
}

void InboxManager::stopPurchaseWait() {
    purchasingPromoId.clear();
    notifications()->removeObserver(this, kPurchaseCompleted);
    notifications()->removeObserver(this, kPurchaseCancelled);
}

// The completion carries the promotion id as its text. Comparing it with purchasingPromoId keeps a
// pack bought elsewhere from claiming this message.
void InboxManager::actionSinglePackSuccessfullyPurchased(qx::Ref* object) {
    const std::string promoid = textOf(object);
    if (purchasingPromoId.empty() || promoid != purchasingPromoId) {
        // Another purchase completed meanwhile (a store pack, another offer): not the inbox's.
        SmartLogger::log("InboxManager::actionSinglePackSuccessfullyPurchased - '%s' is not the inbox's purchase",
                         promoid.substr(0, 60).c_str());
        return;
    }
    // Clears purchasingPromoId first, so a second completion with the same id is turned away
    // above. The local promoid is a copy and stays usable.
    stopPurchaseWait();
    // The record may have left the inbox while the purchase ran. Then there are no amounts to fly,
    // but the message is still reported as claimed below.
    if (InboxMessageData* record = getMessageData(promoid)) {
        qx::RefPtr<InboxMessageData> kept(record);
        shootCurrency(record);
    }
    messageRemove(promoid);
    if (service) service->reportInboxMessageAction(promoid, "CLAIMED");
    reportClaimedWithoutCurrency(promoid, "SINGLE");
}

void InboxManager::actionSinglePackCancelled(qx::Ref*) {
    // The cancellation names no purchase, so it is taken for the one that waits, and ignored when
    // none does.
    if (purchasingPromoId.empty()) return;
    SmartLogger::log("InboxManager::actionSinglePackCancelled - %s stays in the inbox", purchasingPromoId.c_str());
    stopPurchaseWait();
}

// ---- machines ------------------------------------------------------------------------------------------

bool InboxManager::claimMachineMessage(const std::string& promoid, const char* offerType) {
    // The list itself records whether a machine message was claimed: the first claim removes it,
    // so a second call for the same id returns false and reports nothing.
    if (!getMessageData(promoid)) {
        SmartLogger::log("InboxManager - %s was claimed before or is no longer in the inbox: not claimed again",
                         promoid.c_str());
        return false;
    }
    messageRemove(promoid);
    if (service) service->reportInboxMessageAction(promoid, "CLAIMED");
    // The window closes because a stage is opened next. The layer pointer is still used after
    // this, by openStage in actOnMachine and waitForVipLounge.
    if (inboxLayer) {
        inboxLayer->close();
        inboxLayer->onVisibleStateChange(false);
    }
    reportClaimedWithoutCurrency(promoid, offerType);
    return true;
}

// Opens the lounge in place of the machine and remembers the machine for later. The selector
// decides whether the stored message resumes as a sneak peek or as an open machine, as the stored
// theme and id do not tell the two apart.
void InboxManager::waitForVipLounge(const std::string& theme, const std::string& promoid,
                                    qx::SEL_Notification selector) {
    // The lounge is unlocked just for the openStage call below, and the grant is taken back before
    // this method returns.
    AppSettings::setSneakPeekUnlockGranted(kVipLounge, true);
    pendingThemeTag = theme;
    pendingPromoId = promoid;
    // One waiting action: a second one takes the place of the first.
    notifications()->removeObserver(this, kThemeDownloadFinished);
    notifications()->addObserver(this, selector, kThemeDownloadFinished);
    if (inboxLayer) Tools::openStage(kVipLounge, inboxLayer);
    AppSettings::setSneakPeekUnlockGranted(kVipLounge, false);
}

// Runs up to twice for one message. If a lounge machine is on the device but the lounge is not,
// the first pass claims the message and waits. When the lounge arrives, the second pass finds the
// message gone, claims nothing and opens the machine.
void InboxManager::actOnMachine(qx::Ref* object, bool sneakPeek) {
    auto* action = dynamic_cast<qx::Dictionary*>(object);
    const std::string theme = ParseUtils::parseString(action, "themeTag");
    const std::string promoid = ParseUtils::parseString(action, "promoid");
    if (theme.empty()) {
        SmartLogger::log("InboxManager - message %s names no machine: not claimed", promoid.c_str());
        return;
    }
    // Read once before openStage, so the claim above and the stage event below rest on the same
    // answer. A machine not yet on the device is neither claimed nor reported as entered.
    const bool downloaded = Tools::isThemeDownloaded(theme);
    if (downloaded && !promoid.empty()) claimMachineMessage(promoid, sneakPeek ? "SNEAK_PEEK" : "OPEN_MACHINE");
    // The lounge is checked after the claim and before the machine's own stage, so no lounge
    // machine is opened while the lounge is missing.
    if (AppSettings::isVipLoungeTheme(theme) && !Tools::isThemeDownloaded(kVipLounge)) {
        waitForVipLounge(theme, promoid,
                         sneakPeek ? notification_selector(InboxManager::vipLoungeDownloadFinished)
                                   : notification_selector(InboxManager::vipLoungeDownloadFinishedForOpenMachine));
        return;
    }
    // A sneak peek is granted for this entry only: a machine not on the device starts its download instead,
    // and the message stays with its download bar. An open machine needs no grant: it is on the list of
    // machines the inbox's promotions unlock.
    if (sneakPeek) AppSettings::setSneakPeekUnlockGranted(theme, true);
    if (inboxLayer) Tools::openStage(theme, inboxLayer);
    if (sneakPeek) AppSettings::setSneakPeekUnlockGranted(theme, false);
    if (downloaded) reportStageEntered(sneakPeek ? "sneak_peak" : "open_machine", promoid);
}

void InboxManager::actionSneakPeek(qx::Ref* object) {
    actOnMachine(object, true);
}

void InboxManager::actionOpenMachine(qx::Ref* object) {
    actOnMachine(object, false);
}

// Shared by the two lounge handlers, which differ only in the action they pass as a member
// function pointer.
void InboxManager::runPendingLoungeAction(qx::Ref* text, void (InboxManager::*action)(qx::Ref*)) {
    // The finish event is posted for other themes too; those leave the wait untouched.
    if (textOf(text) != kVipLounge) return;
    // Without a message id there is nothing to resume, so the observer is dropped and the stored
    // theme is not opened.
    if (pendingPromoId.empty()) {
        notifications()->removeObserver(this, kThemeDownloadFinished);
        return;
    }
    // Taken before the action runs: the action may wait for the lounge again.
    qx::Dictionary* pending = actionDictionary(pendingThemeTag, pendingPromoId);
    pendingPromoId.clear();
    notifications()->removeObserver(this, kThemeDownloadFinished);
    (this->*action)(pending);
}

void InboxManager::vipLoungeDownloadFinished(qx::Ref* text) {
    runPendingLoungeAction(text, &InboxManager::actionSneakPeek);
}

void InboxManager::vipLoungeDownloadFinishedForOpenMachine(qx::Ref* text) {
    runPendingLoungeAction(text, &InboxManager::actionOpenMachine);
}

// ---- flying currency -----------------------------------------------------------------------------------

void InboxManager::shootCurrency(InboxMessageData* record) {
    // The flights are drawn on the inbox layer, so without an open window there is nothing to
    // show. The credit does not depend on this method.
    if (!record || !inboxLayer || !inboxLayer->isInboxOpened()) return;
    const Wallet::Credit credit = creditOf(record);
    if (!isPositive(credit)) return;
    // The window has to stay open while currencies fly on it. The button returns through
    // onShootCurrencyFinished, or at the end of this method if no flight started.
    inboxLayer->setButtonCloseEnabled(false);
    const qx::Size screen = qx::Director::getInstance()->getWinSize();
    qx::Node* parent = inboxLayer->getParent();
    // Turns fractions of the screen into a world position, so the targets keep their place on any
    // resolution. On a 1000 by 600 screen, 0.17 and 0.93 give the point 170, 558 before the
    // parent's conversion.
    auto target = [&](float x, float y) {
        const qx::Vec2 point(screen.width * x, screen.height * y);
        return parent ? parent->convertToWorldSpace(point) : point;
    };
    struct Flight {
        bool shown;
        qx::Vec2 target;
        double coinsBefore;
        long long gemsBefore;
        long long blackDiamondsBefore;
        unsigned int options;
    };
    // Each flight changes one currency and passes the same value before and after for the other
    // two. The globals already include the credit: with 1500 coins now and 500 won, the coin
    // flight counts from 1000 to 1500.
    const Flight flights[] = {
        {credit.coins > 0.0, target(0.17f, 0.93f), g_rMyBalance - credit.coins, g_rMyGems, g_rMyBlackDiamonds, 319},
        {credit.gems > 0, target(0.14f, 0.93f), g_rMyBalance, g_rMyGems - credit.gems, g_rMyBlackDiamonds, 1595},
        {credit.blackDiamonds > 0, target(0.6f, 0.93f), g_rMyBalance, g_rMyGems,
         g_rMyBlackDiamonds - credit.blackDiamonds, 6203},
    };
    for (const Flight& flight : flights) {
        if (!flight.shown) continue;
        // Only a flight that was really shown is counted, since only that one is expected to call
        // back. Counting a refused one would keep the close button off.
        if (BalanceTool::showAsChildOfNode(inboxLayer, flight.target, shootFromPosition, kFlightSeconds,
                                           flight.coinsBefore, g_rMyBalance, flight.gemsBefore, g_rMyGems,
                                           flight.blackDiamondsBefore, g_rMyBlackDiamonds, flight.options, this,
                                           callfunc_selector(InboxManager::onBalanceToolClosed))) {
            ++flyingCurrencies;
        }
    }
    if (flyingCurrencies == 0) inboxLayer->setButtonCloseEnabled(true);
}

void InboxManager::onBalanceToolClosed() {
    onShootCurrencyFinished();
}

void InboxManager::onShootCurrencyFinished(qx::Ref*) {
    // The close button comes back once the last of the flights has landed.
    if (flyingCurrencies > 0) --flyingCurrencies;
    // With coins and gems won the count is 2: the first landing makes it 1 and the button stays
    // off, the second makes it 0 and the button returns. The layer may be gone by then, hence the
    // check.
    if (flyingCurrencies == 0 && inboxLayer) inboxLayer->setButtonCloseEnabled(true);
}
