/*
 * Supplies the collections code with one object that builds the World Cup, Valentine and dragon
 * eggs galleries, lists their pictures and reads the adventure progress. installCollectionsHooks
 * hands that object to CollectionGalleries, and calls through that interface then reach the
 * overrides here. Both switches cover the same kinds, so a new kind needs a case in each.
 */
#include "app/InstallCollectionsHooks.h"

#include <string>
#include <vector>

#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/DragonEggsGallery.h"
#include "collections/CollectionGalleries.h"
#include "data/SmartLogger.h"
#include "events/ValentineGallery.h"
#include "events/WorldCupGallery.h"

// A kind that make() or pictures() has no case for does not compile.
#pragma GCC diagnostic error "-Wswitch"

using namespace qx;

namespace {

class InstalledCollectionGalleries final : public CollectionGalleries {
public:
    Node* make(Kind kind, Ref* target, SEL_CallFunc onContinue, SEL_CallFunc onBack) override {
        switch (kind) {
            case kWorldCup: {
                WorldCupGallery* gallery = WorldCupGallery::create();
                if (!gallery) return nullptr;
                gallery->registerListenerOnContinue(target, onContinue);
                gallery->registerListenerOnBack(target, onBack);
                return gallery;
            }
            // The Valentine and dragon eggs galleries have no play-machine or back listener.
            case kValentine:
                return ValentineGallery::create();
            case kDragonEggs:
                return DragonEggsGallery::create();
            // This value has no gallery, so it leaves the switch and shares the log line and the
            // null result with a number outside the enum.
            case kKindCount:
                break;
        }
        SmartLogger::log("CollectionGalleries::make - unknown kind %d", static_cast<int>(kind));
        return nullptr;
    }
    std::vector<std::string> pictures(Kind kind) override {
        switch (kind) {
            case kWorldCup:
                return WorldCupGallery::pictures();
            case kValentine:
                return ValentineGallery::pictures();
            case kDragonEggs:
                return DragonEggsGallery::pictures();
            case kKindCount:
                break;
        }
        return {};
    }
    int unlockedAdventureStageIndex() override {
        return AdventureModeChallengeManager::sharedManager()->getMaxUnlockedStageIndex();
    }
};

}  // namespace

void installCollectionsHooks() {
    // Static because install receives its address: the object has to outlive this call, and a
    // repeated call hands over the same one.
    static InstalledCollectionGalleries galleries;
    CollectionGalleries::install(&galleries);
}
