/*
 * Connects the hook interfaces of the player data to the managers that do the work: requests,
 * banners, sounds, timed events, collections and analytics. The two hook classes keep no state and
 * look their manager up on each call, so installing them early does not fix which manager is used.
 * The application itself is installed separately and can be withdrawn again.
 */
#include "app/InstallDataHooks.h"

#include "app/GameApplication.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "collections/SuperCardsRatesService.h"
#include "data/AppServices.h"
#include "data/DataHooks.h"
#include "data/EventReports.h"
#include "machines/reels/PurchaseDependantManager.h"
#include "net/BannerDownloadManager.h"
#include "net/ContentManager.h"
#include "net/TaskManager.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"

namespace {

class GameDataHooks : public DataHooks {
public:
    void post(const std::string& url, const std::string& body, const std::string& tag, qx::Ref* target,
              qx::SEL_CallFuncO selector) override {
        TaskManager::getTaskManager()->postURL(url, body, tag, target, selector, TaskManager::POOL_REQUESTS);
    }

    bool bannerMissing(const std::string& tag) override {
        ContentManager* content = ContentManager::sharedContentManager();
        BannerDownloadManager* banners = content ? content->getBannerDownloadManager() : nullptr;
        // Without a content or banner manager the banner counts as missing, since nothing can say
        // that it is already there.
        return banners ? banners->shouldDownloadBanner(tag) : true;
    }

    void playEffect(const std::string& effect) override {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(effect);
    }

    std::optional<double> turboCollectMultiplier() override {
        const SpecialTimedEvent* event =
            SpecialTimedEventManager::sharedManager()->getActiveEventOfType(EVENT_TYPE_TURBO_COLLECT);
        // No value means that no turbo collect event is running, which the caller can tell apart
        // from any multiplier an event may carry.
        if (!event) return std::nullopt;
        return event->getSpecialMultiplier();
    }

    bool hasPurchaseBar(const std::string& tag) override {
        return PurchaseDependantManager::doesStageManagerHandleTheme(tag);
    }

    std::vector<std::string> collectionTags() override { return Collections::getAllCollectionTags(); }

    std::optional<std::vector<std::string>> collectionItems(const std::string& tag) override {
        Collection* collection = Collections::getCollectionByTag(tag);
        // An unknown tag gives no value, while a known collection without items gives an empty
        // list.
        if (!collection) return std::nullopt;
        return collection->getCollectionItemsArray();
    }

    qx::Dictionary* defaultAlbumWeights() override {
        return SuperCardsRatesService::getDefaultSuperCardsAlbumAppearanceWeight();
    }
};

class GameEventReports : public EventReports {
public:
    using EventReports::reportQXEvent;

    void reportQXEvent(const std::string& eventTag, const std::string& parametersText) override {
        AnalyticX::reportQXEvent(eventTag, parametersText);
    }

    void reportQXEvent(const std::string& eventTag, const std::string& name, qx::Dictionary* parameters) override {
        AnalyticX::reportQXEvent(eventTag, name, parameters);
    }

    void reportError(const std::string& message) override { AnalyticX::reportError(message); }
};

}  // namespace

void installDataHooks() {
    // Both objects are static because the interfaces are given their addresses, which must stay
    // valid after this function returns.
    static GameDataHooks hooks;
    static GameEventReports reports;
    DataHooks::install(&hooks);
    EventReports::install(&reports);
}

void installAppServices(GameApplication* app) {
    AppServices::install(app);
}

void uninstallAppServices(GameApplication* app) {
    // Compared by address, so an application that goes away withdraws just itself; if another one
    // has been installed in the meantime, that one stays.
    if (&AppServices::get() == app) AppServices::install(nullptr);
}
