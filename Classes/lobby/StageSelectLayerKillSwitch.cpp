// The server's two stops: the kill switch (the forced-update popup) and the lock of one player's game.

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "lobby/ForceUpdatePopup.h"
#include "lobby/StageSelectLayer.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "store/VelloraLockLayer.h"
#include "store/inbox/InboxManager.h"
#include "tools/PopupEntrance.h"

using namespace qx;

namespace {

// Covers the lobby with a popup or a lock layer when the stored server state asks for it. For the
// kill switch, the popup is built from the stored record, and its button leads to
// handleKillSwitchAction, which reads that record again to choose where to send the player. The
// game lock handler works both ways, adding or removing its layer to match the stored flag. Each
// keeps its layer in a member, so repeated notifications don't stack copies.
constexpr const char* kToolsClass = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kDefaultLockMessage =
    "Your game has experienced a technical issue, please contact support for assistance";

}  // namespace

void StageSelectLayer::displayAppForceClosePopup(Ref* object) {
    (void)object;
    NotificationCenter* center = NotificationCenter::getInstance();
    // Drops every observer the lobby registered, including those from initLoad, so notifications
    // no longer change the lobby behind the popup.
    center->removeAllObservers(this);
    center->removeAllObservers(InboxManager::sharedManager());
    if (_forceClosePopup) return;

    Dictionary* record = AppSettings::getDictionaryForKey(kKillSwitchKey);
    SmartLogger::log("StageSelectLayer::displayAppForceClosePopup - record %s", record ? "stored" : "missing");
    ForceUpdatePopup* popup =
        ForceUpdatePopup::createWithRecord(record, [this](Ref* sender) { handleKillSwitchAction(sender); });
    if (!popup) return;
    addChild(popup, kForceClosePopupZOrder);
    // Set only after success, so a failed creation can be tried again by the next call.
    _forceClosePopup = popup;
}

void StageSelectLayer::handleKillSwitchAction(Ref* sender) {
    (void)sender;
    Dictionary* record = AppSettings::getDictionaryForKey(kKillSwitchKey);
    if (!record) {
        SmartLogger::log("StageSelectLayer::handleKillSwitchAction - no kill switch record");
        return;
    }
    // The store wins if both flags are set; with neither, the tap does nothing.
    if (ParseUtils::parseBool(record, "should_redirect_to_app_store")) {
        JniHelper::callStaticVoidMethod(kToolsClass, "openPlayStore", "()V");
        if (JniHelper::lastCallFailed()) SmartLogger::log("---JNI METHOD NOT FOUND---");
    } else if (ParseUtils::parseBool(record, "should_redirect_to_contact_us_page")) {
        SmartLogger::log("StageSelectLayer::handleKillSwitchAction - feedback screen");
        AppServices::get().showFeedbackScreen(this);
    }
}

void StageSelectLayer::handleVelloraGameLock(Ref* object) {
    (void)object;
    KeyValueStore* store = KeyValueStore::getInstance();
    // Stored before the lock layer is created, so a message exists by then. One already stored is
    // kept.
    if (!AppSettings::keyExists(kGameLockMessageKey)) {
        store->setStringForKey(kGameLockMessageKey, kDefaultLockMessage);
        store->flush();
    }
    // A missing flag counts as not locked.
    const bool locked = AppSettings::keyExists(kGameLockedKey) && store->getBoolForKey(kGameLockedKey, false);
    if (locked) {
        if (gameLockLayer) return;
        SmartLogger::log("Vellora Lock Screen displayed");
        VelloraLockLayer* lock = VelloraLockLayer::create();
        if (!lock) return;
        addChild(lock, kGameLockZOrder);
        PopupEntrance::run(lock);
        gameLockLayer = lock;
        return;
    }
    // The lock was lifted, so the layer goes and its pointer is cleared, letting a later lock show
    // again.
    if (gameLockLayer) {
        gameLockLayer->removeFromParentAndCleanup(true);
        gameLockLayer = nullptr;
    }
}
