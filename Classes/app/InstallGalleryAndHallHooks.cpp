/*
 * Fills the tables of functions through which gallery and VIP code reaches classes it is not given
 * directly. Galleries are registered by kind with CollectionGalleries, and the VIP hall, its item
 * counts and its type checks are assigned to the members of the shared VipHooks. The lambdas
 * capture nothing, so they stay valid after the function returns, and they fetch their data when
 * called rather than at installation.
 */
#include "app/InstallGalleryAndHallHooks.h"

#include <optional>
#include <string>

#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/DragonEggsGallery.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "collections/CollectionGalleries.h"
#include "collections/VipCollectionTools.h"
#include "collections/VipLoungeCollectionZoneLayer.h"
#include "events/ValentineGallery.h"
#include "events/WorldCupGallery.h"
#include "vip/VipHooks.h"

using namespace qx;

void installGalleryAndHallHooks() {
    CollectionGalleries::setMaker(CollectionGalleries::kWorldCup,
                                  [](Ref* target, SEL_CallFunc onContinue, SEL_CallFunc onBack) -> Node* {
                                      WorldCupGallery* gallery = WorldCupGallery::create();
                                      // A failed creation is passed on as null before the
                                      // listeners are registered, so the caller has to be ready
                                      // for null.
                                      if (!gallery) return nullptr;
                                      gallery->registerListenerOnContinue(target, onContinue);
                                      gallery->registerListenerOnBack(target, onBack);
                                      return gallery;
                                  });
    // The Valentine and dragon eggs galleries have no play-machine or back listener.
    CollectionGalleries::setMaker(CollectionGalleries::kValentine,
                                  [](Ref*, SEL_CallFunc, SEL_CallFunc) -> Node* { return ValentineGallery::create(); });
    CollectionGalleries::setMaker(CollectionGalleries::kDragonEggs, [](Ref*, SEL_CallFunc, SEL_CallFunc) -> Node* {
        return DragonEggsGallery::create();
    });
    CollectionGalleries::setUnlockedStageReader(
        [] { return AdventureModeChallengeManager::sharedManager()->getMaxUnlockedStageIndex(); });

    VipHooks& vip = VipHooks::get();
    vip.makeCollectionHall = [](Ref* listener, SEL_CallFuncO onLobby) -> Node* {
        VipLoungeCollectionZoneLayer* hall = VipLoungeCollectionZoneLayer::create();
        // The listener is optional: without one the hall is still returned, just with no lobby
        // callback. A hall that could not be created is returned as null.
        if (hall && listener) hall->registerListenerOnLobby(listener, onLobby);
        return hall;
    };
    vip.collectionHallPictures = [] { return VipLoungeCollectionZoneLayer::pictures(); };
    vip.isCollectionHall = [](const Node* node) {
        // A dynamic_cast of a null pointer gives null, so asking about no node answers false; a
        // class derived from the hall answers true.
        return dynamic_cast<const VipLoungeCollectionZoneLayer*>(node) != nullptr;
    };
    vip.isVideoPoker = [](const Node* node) { return dynamic_cast<const VideoPokerLayer*>(node) != nullptr; };
    vip.isVipCollectionCompleted = [] { return VipCollectionTools::isVipCollectionCompleted(); };
    vip.collectedVipItemCount = [] { return VipCollectionTools::getNumberOfCollectedVipCollectionItems(); };
    vip.totalVipItemCount = [] { return VipCollectionTools::getTotalNumOfVipCollectionItems(); };
    vip.nextUncollectedVipItem = []() -> std::optional<std::string> {
        const std::string tag = VipCollectionTools::getNextUncollectedVipItemTag();
        // The tag is checked against the existing items, so a result that names none of them, as
        // may happen when nothing is left to collect, becomes no value instead of an unusable tag.
        if (!VipCollectionTools::isVipItemTagExist(tag)) return std::nullopt;
        return tag;
    };
    vip.addVipItem = [](const std::string& tag) { return VipCollectionTools::addVipCollectionItem(tag); };
    vip.dueCompletionCelebration = [] {
        VipCollectionTools::setDoesNeedToShowVipCollectionCompletionCelebration(true);
    };
}
