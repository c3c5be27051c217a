/*
 * Assigns capture-free lambdas to the members of the shared DataHooks and NetHooks objects, and
 * hands further ones to EventReports and PackageDownloadHooks. Each lambda looks up its manager,
 * stage or screen at the moment it is called, so nothing is resolved or kept during installation.
 * Several of them turn a missing object into a neutral answer: a default value, an empty optional,
 * a null pointer or no action.
 */
#include "app/InstallLowerLayerHooks.h"

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeSyncService.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "collections/SuperCardsRatesService.h"
#include "data/DataHooks.h"
#include "data/EventReports.h"
#include "machines/reels/PurchaseDependantManager.h"
#include "net/BannerDownloadManager.h"
#include "net/ContentManager.h"
#include "net/NetHooks.h"
#include "net/PackageDownloadHooks.h"
#include "net/TaskManager.h"
#include "social/FacebookManager.h"
#include "stage/BaseStage.h"
#include "stage/SpecialSpinResultController.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/LoadingBar.h"
#include "tools/SoundHelper.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

namespace {

void installDataHooks() {
    DataHooks& hooks = DataHooks::get();
    // Every request sent through this hook goes to the POOL_REQUESTS pool; the caller has no way
    // to choose another one.
    hooks.postURL = [](const std::string& url, const std::string& body, const std::string& tag, qx::Ref* target,
                       qx::SEL_CallFuncO selector) {
        TaskManager::getTaskManager()->postURL(url, body, tag, target, selector, TaskManager::POOL_REQUESTS);
    };
    hooks.shouldDownloadBanner = [](const std::string& tag) {
        ContentManager* content = ContentManager::sharedContentManager();
        BannerDownloadManager* banners = content ? content->getBannerDownloadManager() : nullptr;
        // Without a content manager or a banner manager the answer is true, so a missing manager
        // never suppresses a download.
        return banners ? banners->shouldDownloadBanner(tag) : true;
    };
    hooks.playEffect = [](const std::string& effect) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(effect);
    };
    // The return type is spelled out because the two returns differ: std::nullopt and a multiplier
    // cannot be deduced to one lambda type. An empty optional means no turbo collect event is
    // active, which a caller can tell apart from any real multiplier.
    hooks.turboCollectMultiplier = []() -> std::optional<double> {
        const SpecialTimedEvent* event =
            SpecialTimedEventManager::sharedManager()->getActiveEventOfType(EVENT_TYPE_TURBO_COLLECT);
        if (!event) return std::nullopt;
        return event->getSpecialMultiplier();
    };
    hooks.hasPurchaseBar = [](const std::string& tag) {
        // Uses the static theme check alone and does not ask for the shared manager first.
        return PurchaseDependantManager::doesStageManagerHandleTheme(tag);
    };
    hooks.collectionTags = [] { return Collections::getAllCollectionTags(); };
    // An empty optional means the tag names no collection, while an engaged optional holding an
    // empty vector means a known collection without items.
    hooks.collectionItems = [](const std::string& tag) -> std::optional<std::vector<std::string>> {
        Collection* collection = Collections::getCollectionByTag(tag);
        if (!collection) return std::nullopt;
        return collection->getCollectionItemsArray();
    };
    hooks.defaultAlbumWeights = [] { return SuperCardsRatesService::getDefaultSuperCardsAlbumAppearanceWeight(); };
}

void installNetHooks() {
    NetHooks& hooks = NetHooks::get();
    hooks.unlockedChallenges = [] {
        return AdventureModeChallengeManager::sharedManager()->getAllUnlockedChallengesSerialised();
    };
    // The UUID is returned by value, so the caller's copy does not depend on how long the
    // challenge stays active.
    hooks.activeChallengeId = []() -> std::optional<std::string> {
        AdventureModeChallenge* challenge = AdventureModeChallengeManager::sharedManager()->getActiveChallenge();
        if (!challenge) return std::nullopt;
        return challenge->getUUID();
    };
    hooks.restoreAdventureMaps = [](qx::Array* records) { AdventureModeSyncService::restoreEveryMap(records); };
    // The answer may arrive when no stage is open or the stage has no rates service; it is then
    // dropped, not kept for a later stage.
    hooks.oddsAnswered = [](int status, const std::string& body) {
        BaseStage* stage = BaseStage::Instance();
        SymbolRatesService* odds = stage ? stage->getSymbolRatesService() : nullptr;
        if (odds) odds->responseTryLoadingOddsFromServer(status, body);
    };
    hooks.disableFirstExperienceSpin = [] { SpecialSpinResultController::disableFirstExperienceSpin(); };
    hooks.saveSocialUserData = [](const std::string& detailsText) {
        FacebookManager::getInstance()->saveUserData(detailsText);
    };
    hooks.fetchSocialGifts = [] { FacebookManager::getInstance()->getFacebookGifts(); };
    hooks.socialLogin = [](const std::string& source) { FacebookManager::getInstance()->loginFB(source); };
    hooks.setSocialImagePath = [](const std::string& path) {
        FacebookManager::getInstance()->setFacebookImagePath(path);
    };
    // The bar is already a child of parent when it is returned, so the caller must not add it
    // again. A null result means creation failed and parent was left untouched.
    hooks.showLoadingOverlay = [](qx::Node* parent, int zOrder, int tag, const std::string& text) -> qx::Node* {
        LoadingBar* bar = LoadingBar::create();
        if (!bar) return nullptr;
        parent->addChild(bar, zOrder, tag);
        bar->startLoading();
        bar->addText(text);
        return bar;
    };
}

}  // namespace

void installLowerLayerHooks() {
    installDataHooks();
    installNetHooks();
    // The three senders are filled before the struct is passed to install, so reporting is
    // switched over in one call.
    EventReports::Senders senders;
    senders.text = [](const std::string& eventTag, const std::string& parametersText) {
        AnalyticX::reportQXEvent(eventTag, parametersText);
    };
    senders.dictionary = [](const std::string& eventTag, const std::string& name, qx::Dictionary* parameters) {
        AnalyticX::reportQXEvent(eventTag, name, parameters);
    };
    senders.error = [](const std::string& message) { AnalyticX::reportError(message); };
    EventReports::install(senders);
    PackageDownloadHooks::setThemeDownloadStopped(
        [](const std::string& theme) { Tools::reportThemeDownloadStopped(theme); });
}
