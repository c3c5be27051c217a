#pragma once
// The numbers that decide how super cards are won on spins: the one-in-N odds of a pack, the total bet a
// spin must exceed, the one-in-N odds of an epic card, the prize of a completed album (in the bet currency of
// the machine: black diamonds on a black-diamond machine, coins otherwise) and the appearance weight of each
// album. A service starts from defaults fixed by the bet currency of the machine open when it is made, and
// from the album weights kept in the player data store (else the catalogue's), and asks
// "getsupercardsrates.php" for the machine's values.
//
// A reply turns packs on (isRatesLoaded) only when it carries valid pack odds, minimum bet, prize and epic
// odds; each valid value is taken on its own, a missing, mistyped or out-of-range one keeps the value in
// force (logged). Odds are whole numbers from 1; the minimum bet and the prize are positive numbers.
// Weights merge into the map: only an album that already has a weight other than 0 changes, and only to a
// positive weight; a name not yet in the map joins it with 0. The map is a dictionary: a weight set again
// moves its album to the end, and the album draw walks the map in that order. The merged map is stored.
// Game thread only.

#include <rapidjson/fwd.h>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}  // namespace qx

class SuperCardsRatesService : public qx::Ref {
public:
    static constexpr const char* kEndpoint = "getsupercardsrates.php";
    static constexpr const char* kReplyTag = "poll_server_for_super_cards_rates";
    static constexpr int kDefaultPackAppearanceOdds = 2147483647;

    // Autoreleased; the current instance from now on (the caller keeps a reference).
    static SuperCardsRatesService* create();
    // The current instance; made as create() makes one when there is none.
    static SuperCardsRatesService* Instance();
    ~SuperCardsRatesService() override;

    bool init();
    void loadRates();
    // Sets each album of the stored (or catalogue) weights; albums in the map and not there stay.
    void loadDefaultSuperCardAlbumWeights();
    // Turns packs off until a reply with all four numbers.
    void pollServer();
    void responsePollServer(qx::Ref* reply);

    // A copy (autoreleased) of album name -> Integer weight, in the map's order.
    qx::Dictionary* getCardAlbumAppearanceWeightDict() const;
    void setcardAlbumAppearanceWeightDict(qx::Dictionary* weights);

    // The defaults for the machine open now.
    static int getDefaultSuperCardsPackAppearanceOdds();
    static double getDefaultSuperCardsMinimumTotalBetForEligibility();
    static int getDefaultOddsForEpicCard();
    static double getDefaultSuperCardsAlbumCompletionPrize();
    // The catalogue's weights (autoreleased); the player data store falls back on them.
    static qx::Dictionary* getDefaultSuperCardsAlbumAppearanceWeight();

    qx::Dictionary* cardAlbumAppearanceWeightDict = nullptr;
    int superCardsPackAppearanceOdds = kDefaultPackAppearanceOdds;
    double superCardsMinimumTotalBetForEligibility = 0.0;
    int oddsForEpicCard = 0;
    double superCardsAlbumCompletionPrize = 0.0;
    bool isRatesLoaded = false;

protected:
    SuperCardsRatesService() = default;

private:
    void mergeWeights(const rapidjson::Value& replyWeights);
};
