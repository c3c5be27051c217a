/*
 * Holds the list of inbox messages and keeps the window, the lobby button's count and the icon
 * badge in step with it. Work arrives as notifications and from two repeating timers, which skip
 * their turn outside the lobby. An intake replaces the whole list, while an expiry or a deletion
 * takes out one record through dropMessage(); these paths then rebuild the window's rows and
 * refresh the count. The list owns one reference to each record in it, and the manager owns one to
 * the window, so both outlive their time on screen. The window is made late, once the package is
 * there and its pictures are decoded, so code using it first checks that it exists.
 */
#include "store/inbox/InboxManager.h"

#include <algorithm>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/LobbyScreen.h"
#include "data/Number.h"
#include "data/ObjectWrapper.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "platform/FileUtils.h"
#include "renderer/ScreenOpening.h"
#include "store/ClaimedGifts.h"
#include "store/inbox/InboxLayer.h"
#include "store/inbox/InboxMessageData.h"
#include "store/inbox/InboxMessageLayer.h"
#include "store/inbox/InboxService.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderShine.h"

namespace {

// One tag serves as the download package's name, the promotion placement asked for, and the key
// for finding the feature's pictures, font and folder.
constexpr const char* kFeatureTag = "inbox";
// The lobby inbox button's count of messages stands on this picture.
constexpr const char* kCountBubble = "count_bg";
constexpr int kLobbyPage = 1;
constexpr int kInboxZOrder = 15;

qx::Scheduler* scheduler() {
    return qx::Director::getInstance()->getScheduler();
}

// Null while there is no content manager, so callers test the result before using it.
FeatureDownloadManager* featureDownloads() {
    ContentManager* content = ContentManager::sharedContentManager();
    return content ? content->getFeatureDownloadManager() : nullptr;
}

qx::Dictionary* promoIdParameters(const std::string& promoid) {
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(promoid), "promo_id");
    return parameters;
}

// The bubble's beat: a little smaller, back with a bounce, a rest.
qx::Action* bubbleBeat() {
    // One cycle lasts 0.3 + 0.3 + 1.0 = 1.6 s. The bubble and its label each need an action of
    // their own, hence a new one per call. The label is the bubble's child, so the scales
    // multiply: at the low point the number is drawn at 0.9 * 0.9 = 0.81 of its size.
    return qx::RepeatForever::create(qx::Sequence::create(qx::ScaleTo::create(0.3f, 0.9f),
                                                          qx::EaseBackOut::create(qx::ScaleTo::create(0.3f, 1.0f)),
                                                          qx::DelayTime::create(1.0f)));
}

}  // namespace

InboxManager* InboxManager::sharedManager() {
    // The lambda runs once, on the first call. If init() fails, the null result is kept and later
    // calls return null too. Nothing that init() runs may call sharedManager(), because the static
    // is still being initialised then.
    static InboxManager* instance = [] {
        SmartLogger::log("InboxManager::sharedManager - created");
        auto* manager = new (std::nothrow) InboxManager();
        if (manager && !manager->init()) {
            delete manager;
            manager = nullptr;
        }
        return manager;
    }();
    return instance;
}

bool InboxManager::init() {
    if (!qx::Node::init()) return false;
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(InboxManager::onStageSelectLayerOpened), LobbyScreen::kOpenedEvent);
    center->addObserver(this, notification_selector(InboxManager::onFeatureDownloadFinished),
                        "FEATURE_DOWNLOAD_FINISHED_EVENT");
    center->addObserver(this, notification_selector(InboxManager::onStageSelectInboxPressed),
                        "STAGE_SELECT_INBOX_PRESSED");
    center->addObserver(this, notification_selector(InboxManager::onMessagesReceivedFromService),
                        "INBOX_SERVICE_GOT_MESSAGES");
    center->addObserver(this, notification_selector(InboxManager::onMessageExpired), "INBOX_MESSAGE_TIME_EXPIRED");
    center->addObserver(this, notification_selector(InboxManager::onOpenMachineListReceived),
                        "INBOX_RECEIVED_LIST_OF_OPEN_MACHINES");
    center->addObserver(this, notification_selector(InboxManager::onInternetDisconnected), "INTERNET_OFF_EVENT");
    center->addObserver(this, notification_selector(InboxManager::onInternetConnected), "INTERNET_ON_EVENT");
    service = InboxService::sharedService();
    startInboxPollingTimer();
    return true;
}

// Observers and timers go first, so nothing can call into the manager while its records and window
// are being given back. The service is merely pointed to; no reference to it was taken here.
InboxManager::~InboxManager() {
    qx::NotificationCenter::getInstance()->removeAllObservers(this);
    stopInboxPollingTimer();
    onMessagesClearedByService();
    if (inboxLayer) inboxLayer->release();
}

// Both conditions matter: callers dereference LobbyScreen::current() straight after a true answer,
// and the page number alone does not show that a lobby object exists.
bool InboxManager::isLobbyCurrent() {
    return g_nPageState == kLobbyPage && LobbyScreen::current() != nullptr;
}

// ---- polls -------------------------------------------------------------------------------------------

void InboxManager::startInboxPollingTimer() {
    SmartLogger::log("startInboxPollingTimer");
    // Makes a repeated start a restart: the old schedules go and both intervals count from zero
    // again.
    stopInboxPollingTimer();
    scheduler()->scheduleSelector(schedule_selector(InboxManager::pollInboxMessages), this, kPollInterval, false);
    scheduler()->scheduleSelector(schedule_selector(InboxManager::pollOpenMachines), this, kPollInterval, false);
}

void InboxManager::stopInboxPollingTimer() {
    SmartLogger::log("stopInboxPollingTimer");
    scheduler()->unscheduleSelector(schedule_selector(InboxManager::pollInboxMessages), this);
    scheduler()->unscheduleSelector(schedule_selector(InboxManager::pollOpenMachines), this);
}

void InboxManager::pollInboxMessages(float) {
    // The timer keeps running on other pages and the turn is dropped, not postponed, so after a
    // return to the lobby the next poll can be up to 300 s away.
    if (g_nPageState != kLobbyPage) return;
    SmartLogger::log("InboxManager::pollInboxMessages");
    PromotionsManager::getPromotionsManager()->getPromoByPlacement(kFeatureTag);
}

void InboxManager::pollOpenMachines(float) {
    if (g_nPageState != kLobbyPage) return;
    SmartLogger::log("InboxManager::pollOpenMachines");
    if (service) service->pollCurrentOpenMachines();
}

// ---- availability, lobby button, count ---------------------------------------------------------------

bool InboxManager::isInboxFeatureAvailable() {
    FeatureDownloadManager* downloads = featureDownloads();
    // A package still to be fetched or on its way counts as unavailable even if its folder exists,
    // since that folder may hold an older or partial copy. Without a download manager the folder
    // alone decides.
    if (downloads &&
        (downloads->shouldDownloadPackage(kFeatureTag) || downloads->isCurrentlyDownloadingPackage(kFeatureTag)))
        return false;
    return qx::FileUtils::getInstance()->isDirectoryExist(Tools::getAssetsPathByFeature(kFeatureTag));
}

void InboxManager::registerManager() {
    if (isLobbyCurrent()) LobbyScreen::current()->setInboxButtonState(true);
    // Held, not only preloaded: the lobby's purge as it finishes entering comes after its opening notice, and
    // would let go of preloads no node shows yet (the rows' coupon, the empty list's indication, the download
    // bar), to be decoded again at the next intake or opening of the inbox.
    const std::vector<std::string> names = pictures();
    // Lobby openings with an unchanged package stop at this comparison and decode nothing. When
    // the names differ, the old pictures are let go before the new ones are held.
    if (names != _heldPictures) {
        _picturesAhead.letGo();
        _picturesAhead.decode(names);
        _heldPictures = names;
    }
    if (_windowRegistered) return;
    // Set before decoding starts, not when the window is ready, so a second call in between cannot
    // queue another window.
    _windowRegistered = true;
    // Captured by the callback, so the manager stays alive until the decoding has finished and the
    // callback has run.
    qx::RefPtr<InboxManager> keep(this);
    qx::openScreenWhenDecoded(nullptr, names, [this, keep] {
        if (inboxLayer) return;
        inboxLayer = InboxLayer::create();
        if (!inboxLayer) return;
        // The manager's own reference, given back in the destructor. A closed window has no parent
        // to hold it, so without this it would be destroyed between openings.
        inboxLayer->retain();
        inboxLayer->close();
        // The messages that came while the pictures were decoding.
        rebuildWindowList();
    });
    qx::NotificationCenter::getInstance()->addObserver(this, notification_selector(InboxManager::onMessageRemove),
                                                       "INBOX_MESSAGE_CLOSED_EVENT");
}

std::vector<std::string> InboxManager::pictures() {
    std::vector<std::string> names = InboxLayer::pictures();
    // The bubble and its shine belong to the lobby button, not the window, so InboxLayer's list
    // lacks them; updateInboxMessagesCount() draws with both.
    names.push_back(Tools::imageNameByFeatureTag(kCountBubble, kFeatureTag));
    names.push_back(VelloraShaderShine::kShineTextureFile);
    return names;
}

void InboxManager::updateInboxFeatureState() {
    const bool available = isInboxFeatureAvailable();
    if (available) registerManager();
    if (isLobbyCurrent()) LobbyScreen::current()->setInboxButtonState(available);
    updateInboxMessagesCount();
}

void InboxManager::updateInboxButtonState(bool enabled) {
    if (isLobbyCurrent()) LobbyScreen::current()->setInboxButtonState(enabled);
}

void InboxManager::updateInboxMessagesCount() {
    FeatureDownloadManager* downloads = featureDownloads();
    // Returning here leaves the old bubble and the icon badge untouched;
    // updateApplicationIconBadgeNumber() sets the badge without these conditions.
    if (!isInboxFeatureAvailable() || !isLobbyCurrent() || (downloads && downloads->shouldDownloadPackage(kFeatureTag)))
        return;
    qx::MenuItem* button = LobbyScreen::current()->getInboxBtn();
    const int count = static_cast<int>(messages.size());
    if (button) {
        // The bubble is replaced rather than edited: the old one goes first, and a count of 0
        // simply adds no new one.
        if (dynamic_cast<qx::Sprite*>(button->getChildByTag(kCountBubbleTag)))
            button->removeChildByTag(kCountBubbleTag);
        VelloraShaderShine* bubble =
            count > 0 ? VelloraShaderShine::create(Tools::imageNameByFeatureTag(kCountBubble, kFeatureTag)) : nullptr;
        if (bubble) {
            const qx::Size& size = button->getContentSize();
            // Near the button's upper right corner: on a 100 by 80 button the bubble stands at
            // (90, 72).
            bubble->setPosition(qx::Vec2(size.width * 0.9f, size.height * 0.9f));
            bubble->setTag(kCountBubbleTag);
            bubble->setTimeScaleFactor(1.2f);
            bubble->setRepeatDelay(2.2f);
            button->addChild(bubble);
            qx::LabelBMFont* label = qx::LabelBMFont::create(
                std::to_string(count),
                Tools::fontNameByFeatureWithFeatureWithNoCache("SuperCardsFontSmall", kFeatureTag), 0.f,
                qx::TextHAlignment::CENTER);
            if (label) {
                const qx::Size& bubbleSize = bubble->getContentSize();
                label->setPosition(qx::Vec2(bubbleSize.width * 0.55f, bubbleSize.height * 0.55f));
                bubble->addChild(label);
                label->runAction(bubbleBeat());
            }
            bubble->runAction(bubbleBeat());
        }
    }
    Tools::setBadgeNumber(count);
}

void InboxManager::updateApplicationIconBadgeNumber() {
    Tools::setBadgeNumber(static_cast<int>(messages.size()));
}

void InboxManager::reportInboxOpened() {
    int gifts = 0;
    std::string ids;
    // Three messages with ids 11, 12 and 13, the first of them a gift, give gift_count 1 and
    // promo_id_list "11,12,13".
    for (InboxMessageData* record : messages) {
        if (record->promoType == "GIFT") ++gifts;
        if (!ids.empty()) ids += ",";
        ids += record->promoid;
    }
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::Number::createWithInt(gifts), "gift_count");
    parameters->setObject(qx::String::create(ids), "promo_id_list");
    AnalyticX::reportQXEvent("INBOX_OPENED", "parameters", parameters);
}

bool InboxManager::isInboxOpened() const {
    return inboxLayer && inboxLayer->isInboxOpened();
}

void InboxManager::setInboxButtonsEnabled(bool enabled) {
    if (inboxLayer) inboxLayer->setInboxButtonsEnabled(enabled);
}

void InboxManager::rebuildWindowList() {
    // Before there is a window this does nothing; the callback in registerManager() catches up
    // with the list as it stands then.
    if (inboxLayer) inboxLayer->updateMessagesList(messages);
}

// ---- notifications -----------------------------------------------------------------------------------

void InboxManager::onStageSelectLayerOpened(qx::Ref*) {
    const bool available = isInboxFeatureAvailable();
    if (available) {
        registerManager();
        // Asked at once on entering the lobby, so the unlocked machines need not wait for the next
        // timer turn.
        if (service) service->pollCurrentOpenMachines();
    }
    if (isLobbyCurrent()) LobbyScreen::current()->setInboxButtonState(available);
    updateInboxMessagesCount();
}

void InboxManager::onFeatureDownloadFinished(qx::Ref* featureTag) {
    auto* tag = dynamic_cast<qx::String*>(featureTag);
    // The notification carries the name of the finished package; those of other features are
    // ignored.
    if (!tag || tag->getString() != kFeatureTag) return;
    // The feature downloader hears the same notification and may hear it after the inbox: until then its
    // entry still says the package is on its way, and the button would stay off. The entry goes back to
    // idle here, as the downloader itself does for a finished package.
    if (FeatureDownloadManager* downloads = featureDownloads()) downloads->setProgressBarToZero(kFeatureTag);
    if (isLobbyCurrent()) PromotionsManager::getPromotionsManager()->getPromoByPlacement(kFeatureTag);
    updateInboxFeatureState();
}

void InboxManager::onStageSelectInboxPressed(qx::Ref*) {
    SmartLogger::log("InboxManager::onStageSelectInboxPressed");
    if (!isLobbyCurrent()) return;
    if (inboxLayer) {
        rebuildWindowList();
        LobbyScreen* lobby = LobbyScreen::current();
        // The window may still hang on an earlier lobby's node. It is detached without cleanup,
        // which keeps its actions and schedules, and then added to the current lobby; a node must
        // have no parent when it is added.
        if (inboxLayer->getParent() != lobby->asNode()) {
            inboxLayer->removeFromParentAndCleanup(false);
            lobby->asNode()->addChild(inboxLayer, kInboxZOrder);
        }
        inboxLayer->onVisibleStateChange(true);
    }
    // Reported even if the window is not ready yet and nothing could be shown.
    reportInboxOpened();
}

void InboxManager::onMessagesReceivedFromService(qx::Ref* object) {
    auto* wrapper = dynamic_cast<ObjectWrapper*>(object);
    if (!wrapper) return;
    while (!messages.empty()) dropMessage(messages.size() - 1);
    // Each record arrives with a reference that this loop must either keep, by storing the record,
    // or release. The previous list was emptied above, so the hand-over replaces it and is not
    // merged into it.
    for (qx::Ref* element : wrapper->getObjects()) {
        auto* record = dynamic_cast<InboxMessageData*>(element);
        if (!record) continue;
        record->isWithThemeDownloadProgressBar =
            record->promoType == "SNEAK_PEEK" || record->promoType == "OPEN_MACHINE";
        // Set before the record is accepted, so a press on its row leads to onMessageClicked().
        record->clickTarget = this;
        record->clickSelector = callfuncO_selector(InboxManager::onMessageClicked);
        // Messages that open a machine are kept only if that theme's banner assets are available;
        // other kinds pass without this test.
        const bool acceptable =
            !record->isWithThemeDownloadProgressBar || AppSettings::getBannerAssetsAvailable(record->theme);
        const bool removed =
            std::find(removedPromoIds.begin(), removedPromoIds.end(), record->promoid) != removedPromoIds.end();
        // A gift collected in a run that stopped before the server heard of it: the server is told again.
        const bool claimed =
            record->promoType == "GIFT" && ClaimedGifts::isClaimed(ClaimedGifts::kInboxGift, record->promoid);
        if (claimed) {
            SmartLogger::log("InboxManager::onMessagesReceivedFromService - the gift %s was collected before",
                             record->promoid.c_str());
            if (service) service->reportInboxMessageAction(record->promoid, "CLAIMED");
        }
        // The lookup also drops duplicates within one hand-over, the first one winning: ids A, B,
        // A leave A and B. If B was deleted earlier in this run, only A stays.
        if (acceptable && !removed && !claimed && !getMessageData(record->promoid)) {
            messages.push_back(record);  // takes over the hand-over's reference
        } else {
            record->stopTick();
            record->release();
        }
    }
    rebuildWindowList();
    updateInboxMessagesCount();
}

void InboxManager::onMessageExpired(qx::Ref* object) {
    // Compares addresses without touching the object, so a record that has already left the list
    // is ignored and its expiry is not reported again.
    auto found = std::find(messages.begin(), messages.end(), object);
    if (found == messages.end()) return;
    InboxMessageData* record = *found;
    // Both reports read the id from the record, so they come before dropMessage(), which may
    // destroy it. The id is not added to removedPromoIds, so a later hand-over can bring the
    // message back.
    if (service) service->reportInboxMessageAction(record->promoid, "EXPIRED");
    AnalyticX::reportQXEvent("INBOX_MESSAGE_EXPIRED", "parameters", promoIdParameters(record->promoid));
    dropMessage(static_cast<size_t>(found - messages.begin()));
    rebuildWindowList();
    updateInboxMessagesCount();
}

void InboxManager::onOpenMachineListReceived(qx::Ref*) {
    if (service) AppSettings::setPromoUnlockedMachines(service->getOpenMachineTags());
    if (isLobbyCurrent()) LobbyScreen::current()->resetUnlockedIndicationOnStageBanners();
}

void InboxManager::onInternetDisconnected(qx::Ref*) {
    if (!isInboxOpened()) return;
    Tools::dispAlertViewMessage("An error occurred, please try again.", "Connection Error!", "");
    for (InboxMessageLayer* row : inboxLayer->getMessageLayers()) {
        row->setMessageButtonEnable(false);
        row->setCloseButtonEnable(false);
        // A row still waiting on a press would otherwise keep its loading bar while the connection
        // is down.
        row->removeLoadingBar();
    }
}

void InboxManager::onInternetConnected(qx::Ref*) {
    if (!isInboxOpened()) return;
    for (InboxMessageLayer* row : inboxLayer->getMessageLayers()) {
        row->setMessageButtonEnable(true);
        row->setCloseButtonEnable(true);
    }
}

// ---- removal -----------------------------------------------------------------------------------------

void InboxManager::dropMessage(size_t index) {
    // The index must be valid. The pointer is taken before the erase, and after the release the
    // record may be gone, so callers read what they need from it first or hold a reference. The
    // order of the other messages is kept.
    InboxMessageData* record = messages[index];
    messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(index));
    record->stopTick();
    record->release();
}

// Removes by id without telling the server or analytics, unlike onMessageRemove(), which reports a
// deletion.
void InboxManager::messageRemove(const std::string& promoid) {
    auto found = std::find_if(messages.begin(), messages.end(),
                              [&](InboxMessageData* record) { return record->promoid == promoid; });
    if (found != messages.end()) {
        // Noted before the drop, since promoid may refer to the record's own string. A "SINGLE"
        // message is not noted, so the next intake may show it again.
        if ((*found)->promoType != "SINGLE") removedPromoIds.push_back(promoid);
        dropMessage(static_cast<size_t>(found - messages.begin()));
        rebuildWindowList();
        // Outside the lobby this is the step that lowers the badge, because the count update below
        // returns early. In the lobby that update sets the exact number, so going from 4 messages
        // to 3 does not subtract twice.
        Tools::decrementBadgeNumber();
    }
    updateInboxMessagesCount();
}

void InboxManager::onMessageRemove(qx::Ref* object) {
    auto* record = dynamic_cast<InboxMessageData*>(object);
    if (!record) return;
    // Kept alive while it may leave the list.
    qx::RefPtr<InboxMessageData> kept(record);
    const std::string promoid = record->promoid;
    // Sent whether or not the record is still in the list; the removal and the badge change below
    // happen only if it is found.
    if (service) service->reportInboxMessageAction(promoid, "DELETED");
    AnalyticX::reportQXEvent("INBOX_MESSAGE_DELETED", "parameters", promoIdParameters(promoid));
    auto found = std::find(messages.begin(), messages.end(), record);
    if (found != messages.end()) {
        if (record->promoType != "SINGLE") removedPromoIds.push_back(promoid);
        dropMessage(static_cast<size_t>(found - messages.begin()));
        Tools::decrementBadgeNumber();
    }
    rebuildWindowList();
    updateInboxMessagesCount();
}

InboxMessageData* InboxManager::getMessageData(const std::string& promoid) const {
    for (InboxMessageData* record : messages)
        if (record->promoid == promoid) return record;
    return nullptr;
}

bool InboxManager::isInboxMessageDataExists(InboxMessageData* record) const {
    // Compares ids, not addresses: a record replaced by a newer one with the same id still counts
    // as existing. The pointer passed in must still be alive.
    return record && getMessageData(record->promoid) != nullptr;
}

void InboxManager::onMessagesClearedByService() {
    while (!messages.empty()) dropMessage(messages.size() - 1);
}

void InboxManager::verifyInboxMessage(const std::string& promoid) {
    if (service) service->verifyInboxMessage(promoid);
}
