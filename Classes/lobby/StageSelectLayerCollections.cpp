// The lobby's side of the collections and super cards: the collection-zone button, the badge on it that
// counts the super cards the player has not looked at yet, and the items the server grants.

#include <algorithm>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/Actions.h"
#include "collections/Collection.h"
#include "collections/CollectionLobby.h"
#include "collections/Collections.h"
#include "collections/CollectionsTable.h"
#include "collections/SuperCardsBookLayer.h"
#include "collections/SuperCardsManager.h"
#include "collections/SuperCardsTools.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItem.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "platform/FileUtils.h"
#include "renderer/ScreenOpening.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderShine.h"

using namespace qx;

namespace {

constexpr const char* kSuperCardsFeature = "super_cards";

}  // namespace

void StageSelectLayer::onCollectionUpdateEvent(Ref* object) {
    auto* grant = dynamic_cast<Dictionary*>(object);
    if (!grant) {
        SmartLogger::log("StageSelectLayer::onCollectionUpdateEvent - no grant dictionary");
        return;
    }
    const std::vector<std::string> tags = Collections::getAllCollectionTags();
    for (const DictElement& entry : *grant) {
        const std::string& tag = entry.getStrKey();
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) continue;
        SmartLogger::log("containsCollection");
        auto* items = dynamic_cast<Array*>(entry.getObject());
        Collection* collection = Collections::getCollectionByTag(tag);
        if (!items || !collection) continue;
        const std::vector<std::string> listed = collection->getCollectionItemsArray();
        for (Ref* element : *items) {
            auto* record = dynamic_cast<Dictionary*>(element);
            auto* item = record ? dynamic_cast<String*>(record->objectForKey("collection_item")) : nullptr;
            auto* quantity = record ? dynamic_cast<Integer*>(record->objectForKey("item_quantity")) : nullptr;
            if (!item || !quantity) {
                SmartLogger::log(
                    "StageSelectLayer::onCollectionUpdateEvent - %s: an entry without an item and a "
                    "quantity is skipped",
                    tag.c_str());
                continue;
            }
            const std::string& name = item->getString();
            if (std::find(listed.begin(), listed.end(), name) == listed.end()) continue;
            if (collection->getCollectionTag() == CollectionsTable::kSuperCardsTag &&
                !SuperCardsTools::isCardCollected(name)) {
                AppSettings::setIsSeenSuperCard(name, false);
                updateUnseenSuperCardsCount();
            }
            if (quantity->getValue() > 0) {
                // The server's quantity is what the player is given: the collection's own two-argument add
                // takes its integer as a report flag and would credit a grant of several as one.
                AppSettings::addItemToCollection(tag, name, quantity->getValue(), true, false);
                collection->refreshCollection();
            }
        }
    }
}

void StageSelectLayer::updateUnseenSuperCardsCount(Ref* object) {
    (void)object;
    FeatureDownloadManager* features = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    if (features && features->shouldDownloadPackage(kSuperCardsFeature)) return;
    if (!_collectionZoneButton) return;
    if (auto* old = dynamic_cast<Sprite*>(_collectionZoneButton->getChildByTag(kUnseenCardsBadgeTag))) {
        old->removeFromParentAndCleanup(true);
    }
    const int unseen = SuperCardsTools::getNumberOfUnseenCards();
    if (unseen < 1) return;

    VelloraShaderShine* badge = CollectionLobby::createUnseenCardsBadge(unseen);
    if (!badge) {
        // The package claims to be there but its picture is not: it is damaged, and goes so that it is
        // downloaded again.
        const std::string folder = FileUtils::getInstance()->getWritablePath() + "featureAssets" +
                                   Tools::getDeviceSuffix() + "/" + kSuperCardsFeature;
        SmartLogger::log("StageSelectLayer::updateUnseenSuperCardsCount - the super cards package is damaged");
        Tools::deleteRecursive(folder);
        return;
    }
    const Size button = _collectionZoneButton->getContentSize();
    badge->setPosition(Vec2(0.9f * button.width, 0.9f * button.height));
    _collectionZoneButton->addChild(badge, 0, kUnseenCardsBadgeTag);
}

void StageSelectLayer::onFeatureDownloadFinished(Ref* object) {
    auto* tag = dynamic_cast<String*>(object);
    if (!tag || tag->getString() != kSuperCardsFeature) return;
    // The badge's pictures came with the package just unpacked: decoded on the workers, the badge is placed
    // the frame after.
    openScreenWhenDecoded(this, CollectionLobby::unseenCardsBadgePictures(), [this] { updateUnseenSuperCardsCount(); });
}

void StageSelectLayer::onCollectionZonePressed(Ref* sender) {
    (void)sender;
    AnalyticX::reportQXEvent("SUPER_CARDS_CARD_COLLECTION_BUTTON_PRESSED");
    SmartLogger::log("user entered Collection Lobby");
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // Built the frame after its pictures are decoded.
    openScreenWhenDecoded(this, CollectionLobby::pictures(), [this] {
        CollectionLobby* collections = CollectionLobby::create();
        if (!collections) return;
        collections->setPositionX(-Tools::getLeftMargin());
        addChild(collections, kCollectionLobbyZOrder);
    });
}

void StageSelectLayer::onSuperCardsPressed() {
    if (!SuperCardsManager::isSuperCardsFeatureAvailable()) return;
    SmartLogger::log("user entered Super Cards Zone");
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // Built the frame after its pictures are decoded.
    openScreenWhenDecoded(this, SuperCardsBookLayer::pictures(), [this] {
        SuperCardsBookLayer* book = SuperCardsBookLayer::create();
        if (!book) {
            SmartLogger::log("StageSelectLayer::onSuperCardsPressed - the super-card book cannot be built");
            return;
        }
        addChild(book, kCollectionLobbyZOrder);
    });
}

bool StageSelectLayer::isSuperCardsFirstTimeExperienceSeen() {
    return AppSettings::getDidSeenSuperCardsFirstTimeExperience();
}
