#pragma once
// Find hidden collection items (the dragon eggs) while playing: the item shows on a spin with a chance of one
// in collectionItemAppearanceOdds, and the dragon-eggs manager reports it found. Items are keyed by the
// collection tag and the item's symbol text joined by "_", valued "true" once found; found items stay found
// through a reset.

#include <new>
#include <string>

#include "adventure/AdventureModeChallenge.h"

class AdventureModeFindItemChallenge : public AdventureModeChallenge {
public:
    static AdventureModeFindItemChallenge* create() {
        return qx::createWith(new (std::nothrow) AdventureModeFindItemChallenge());
    }
    ~AdventureModeFindItemChallenge() override;

    qx::Dictionary* serializeProgressToDictionary() const override;
    void deserializeProgressFromDictionary(qx::Dictionary* progress) override;
    void handleEvent(AdventureModeChallengeEventType type, qx::Dictionary* event) override;
    void updateChallengeTarget(qx::Dictionary* changes) override;
    void setChallengeDefinitionsFromDictionary(qx::Dictionary* definition) override;
    bool init() override;
    // Found items out of all items; no items reads 100.
    float getProgressPercentage() const override;

    // Every item is found (also when there are none).
    bool didFindAllItems() const;
    int getNumberOfItemsFound() const;
    // Sets the item "true" when the challenge lists it (the dragon-eggs manager, as it adds the item).
    void setItemFound(const std::string& itemKey);
    bool isItemFound(const std::string& itemKey) const;

    AdventureModeChallengeEventType getEventType() const { return _eventType; }
    // Item key -> "true" / "false"; owned by the challenge.
    qx::Dictionary* getItemsFound() const { return _itemsFound; }
    const std::string& getCollectionTag() const { return _collectionTag; }
    int getCollectionItemAppearanceOdds() const { return _collectionItemAppearanceOdds; }

protected:
    AdventureModeFindItemChallenge() = default;

private:
    int itemCount() const;

    AdventureModeChallengeEventType _eventType = AdventureModeChallengeEventTypeCollectionItem;
    qx::Dictionary* _itemsFound = nullptr;
    int _collectionItemAppearanceOdds = 0;
    std::string _collectionTag;
};
