#pragma once
// The adventure maps' special areas under test: the dragon-eggs fixture (a 1664x640 window, the "adventure_world"
// package on the device, no egg held) with the other maps' packages, a map opened and idle, a chapter of the wheel
// brought into view (built by the wheel's own streaming), a tap on a node, the egg a find-item challenge looks for,
// and a map that records the gem-lock popups it is asked to open.
//
//   AdventureMapLayer* map = openMap();
//   showChapter(map, 7);
//   tapNode(map->getDragonLairArea(), {30.f, -30.f});

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "AdventureTestMaps.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/DragonEggsCollectionManager.h"
#include "adventure/DragonEggsGallery.h"
#include "base/Director.h"
#include "collections/DragonEggsFixture.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "nodes/Scene.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"

namespace areastest {

// A map whose gem-lock popups are only recorded (the popup itself is the gates' work).
class GemLockRecordingMap : public AdventureMapLayer {
public:
    static GemLockRecordingMap* create(const std::string& mapTag) {
        auto* map = new (std::nothrow) GemLockRecordingMap(mapTag);
        if (map && map->init()) {
            map->autorelease();
            return map;
        }
        delete map;
        return nullptr;
    }
    void dispChapterGemLockedPopup(const std::string& mapChapterTag, int gemPrice) override {
        asked.emplace_back(mapChapterTag, gemPrice);
    }
    std::vector<std::pair<std::string, int>> asked;

private:
    explicit GemLockRecordingMap(const std::string& mapTag) : AdventureMapLayer(mapTag) {}
};

class AreasFixture : public eggstest::DragonEggsFixture {
protected:
    void SetUp() override {
        eggstest::DragonEggsFixture::SetUp();
        for (const char* map : {"adventure_easter", "adventure_halloween", "adventure_space"}) {
            std::string folder = map;
            folder[0] = 'A';
            viptest::installPackage("Images/Big/Stage/" + folder, Tools::getAssetsPathByStage(map));
        }
        AppSettings::setIsMapChapterUnlockedByGems("adventure_space", false);
        AdventureModeChallengeManager::sharedManager()->resetAllFlag();
        adventuretest::markMapTutorialsSeen();
    }
    void TearDown() override {
        AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
        manager->resetAllFlag();
        manager->loadProgressForCurrentMap(AdventureModeChallengeManager::kDefaultMap);
        eggstest::DragonEggsFixture::TearDown();
    }

    // The map of that tag in a scene of its own (a map opened before may have switched scenes), its entry turn
    // over.
    GemLockRecordingMap* openMap(const std::string& mapTag = AdventureMapLayer::kStage) {
        advanceSeconds(1.0);
        scene = qx::Scene::create();
        qx::Director::getInstance()->replaceScene(scene);
        advance();
        GemLockRecordingMap* map = GemLockRecordingMap::create(mapTag);
        if (!map) return nullptr;
        scene->addChild(map);
        advanceSeconds(1.1);
        return map;
    }

    // The wheel turned into the chapter (past its middle going forward, before it going back), frame by frame,
    // until the streaming built it.
    void showChapter(AdventureMapLayer* map, int chapter) {
        float start = 0.f;
        for (int i = 0; i < chapter; ++i) start += map->getChapterWidth(i);
        const float share = chapter < map->getFirstLoadedChapter() ? 0.25f : 0.75f;
        const float rotation = -(start + share * map->getChapterWidth(chapter));
        for (int frame = 0; frame < 40 && !map->getChapterBg(chapter); ++frame) {
            map->getWorld()->setRotation(rotation);
            advance();
        }
        map->getWorld()->setRotation(rotation);
        advance();
    }

    static qx::Vec2 onScreen(qx::Node* node, const qx::Vec2& offset = qx::Vec2::ZERO) {
        return node->getParent()->convertToWorldSpace(node->getPosition() + offset);
    }

    // A tap at the node's place (moved by the offset in its parent's space, off a stage that lies over it).
    void tapNode(qx::Node* node, const qx::Vec2& offset = qx::Vec2::ZERO) {
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->getParent(), nullptr);
        tap(onScreen(node, offset));
    }

    // The dragon-eggs manager's current egg becomes that egg (1 to 7), as a find-item challenge sets it.
    static void lookForEgg(int number) {
        qx::Dictionary* definition = qx::Dictionary::create();
        definition->setObject(qx::String::create("findItem"), "challengeType");
        definition->setObject(qx::String::create("EGG-FLIGHT"), "UUID");
        definition->setObject(qx::String::create(DragonEggsCollectionManager::kCollectionTag), "collectionTag");
        qx::Array* symbols = qx::Array::create();
        symbols->addObject(qx::String::create("dragonEggsCollectionItem0" + std::to_string(number)));
        definition->setObject(symbols, "symbols");
        AdventureModeChallenge* challenge = AdventureModeChallenge::parseChallengeInfoDictionary(definition);
        ASSERT_NE(challenge, nullptr);
        challenge->autorelease();
        DragonEggsCollectionManager::sharedManager()->setCollectionItemForChallenge(challenge);
        ASSERT_EQ(DragonEggsCollectionManager::sharedManager()->getCurrentItem(),
                  DragonEggsGallery::eggItemTag(number));
    }

    static void holdEggs(int count) {
        for (int i = 1; i <= count; ++i)
            AppSettings::addItemToCollection(DragonEggsCollectionManager::kCollectionTag,
                                             DragonEggsGallery::eggItemTag(i));
    }

    static DragonEggsGallery* galleryOn(qx::Node* map) {
        for (qx::Node* child : map->getChildren()) {
            if (auto* gallery = dynamic_cast<DragonEggsGallery*>(child)) return gallery;
        }
        return nullptr;
    }
};

}  // namespace areastest
