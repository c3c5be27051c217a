#pragma once
// The dragon eggs hidden in the machines during an adventure find-item challenge: the seven eggs of the
// "dragonEggsCollection" catalogue, the egg a challenge looks for, its one-in-N chance on each spin, its ride on
// a symbol of the coming result, its flight across a dimmed screen when the reels stop, the find posted to the
// challenge manager ("BASESTAGE_COLLECTION_ITEM_FOUND", event 9), and the reward for the whole set.
//
// A stage manager: created on first use and kept for the life of the process; the stage factory attaches it to
// any machine opened while the adventure mode runs a find-item challenge, and it detaches when the machine is
// left. Draws go through RandomSource. The machine waits from the egg's landing until its flight has ended; the
// flight then gives the wait back, unless the find completed the challenge (its completion popup and the way
// back to the map take the machine over).

#include <string>
#include <vector>

#include "base/Ref.h"
#include "stage/StageManager.h"

namespace qx {
class Sprite;
}  // namespace qx

class AdventureModeChallenge;
class AdventureModeFindItemChallenge;
class BaseStage;

class DragonEggsCollectionManager : public StageManager {
public:
    static constexpr const char* kCollectionTag = "dragonEggsCollection";
    // The package of the eggs' pictures and sound.
    static constexpr const char* kStage = "adventure_world";
    static constexpr const char* kItemFoundEvent = "BASESTAGE_COLLECTION_ITEM_FOUND";
    static constexpr const char* kFoundSound = "dragon_eggs_egg_found.mp3";
    static constexpr double kCompleteWinCap = 100000000.0;
    // The dimmed overlay of the egg's flight on the machine.
    static constexpr int kOverlayTag = 49338101;
    static constexpr int kOverlayZOrder = 101;
    // The global stages of the eggs' chapter, whose rewards make the set's reward.
    static constexpr int kFirstEggStage = 49;
    static constexpr int kLastEggStage = 55;

    static DragonEggsCollectionManager* sharedManager();
    // In the adventure mode while the challenge manager's active challenge is a find-item one; the tag plays
    // no part.
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "DragonEggsCollectionManager"; }
    ~DragonEggsCollectionManager() override;

    bool init() override;
    void registerStageManager() override;
    void unregisterStageManager(qx::Ref* object = nullptr) override;

    // The challenge's first item not found yet: "" when all are found or it is no find-item challenge.
    static std::string firstItemNotFound(const AdventureModeChallenge* challenge);
    // The current item becomes the challenge's first item not found yet; it stays when all are found.
    void setCollectionItemForChallenge(AdventureModeChallenge* challenge);
    void setCollectionItemForCurrentChallenge();
    // The current item joins the collection and is marked found in the challenge.
    void addCurrentItemToCollectionForChallenge(AdventureModeFindItemChallenge* challenge);
    void addCurrentItemToCollectionForCurrentChallenge();
    // That item of the challenge (the find event names it) joins the collection and is marked found.
    void addCurrentItemToCollectionForChallenge(AdventureModeFindItemChallenge* challenge, const std::string& itemKey);

    // Every egg of the catalogue is held (an empty catalogue is complete).
    bool hasFinishedCollection() const;
    // The reward for the set: the challenge rewards of the eggs' chapter (global stages 49 to 55, challenges
    // 0 to 2 of each) times the chapter-complete reward factor, at most kCompleteWinCap.
    double getCollectionCompleteWin() const;
    static double completeWinFor(const std::vector<double>& challengeRewards, double chapterRewardFactor);
    // Posts the find of the current item.
    void notifyEggFound();

    // The spin's notifications.
    void onSpinStart(qx::Ref* object = nullptr);
    void onEggPlaced(qx::Ref* object = nullptr);
    void onEggFound(qx::Ref* object = nullptr);
    // While an egg rides on its symbol: it follows the symbol.
    void update(float dt) override;

    // State a test or the host reads.
    const std::string& getCurrentItem() const { return _currentItem; }
    bool isArmed() const { return _armed; }
    qx::Sprite* getEgg() const { return _egg.get(); }
    qx::Sprite* getCarrierSymbol() const { return _carrier.get(); }
    // The machine waits for the egg's flight.
    bool isHoldingMachine() const { return _holdingMachine; }
    // The events of the open machine: where the egg is placed and where it is found.
    const std::string& getPlacedEvent() const { return _placedEvent; }
    const std::string& getFoundEvent() const { return _foundEvent; }

private:
    DragonEggsCollectionManager() = default;

    // The stage of the attachment while it is still the open one.
    BaseStage* usedStage() const;
    void observe(bool on);
    void dropEgg();
    void flyEgg(BaseStage* stage);
    void endFlight();

    std::string _currentItem;
    bool _armed = false;
    bool _observing = false;
    bool _holdingMachine = false;
    qx::RefPtr<qx::Sprite> _egg;
    qx::RefPtr<qx::Sprite> _carrier;
    std::string _placedEvent;
    std::string _foundEvent;
    // The stage of the attachment; not retained (it detaches the manager when it exits).
    BaseStage* _stage = nullptr;
};
