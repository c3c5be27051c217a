#pragma once
// Super cards won on spins. On a machine that takes part, each spin whose total bet is above the odds'
// minimum has one draw for a pack of four cards (three commons and a rare, or, on the epic odds, two
// commons, a rare and an epic). A winning spin holds its stop, the cards are credited to the player's albums
// at once, and a popup over the machine opens the pack: the pack flies in and pulses, tears open by itself
// or on a tap, and the cards are kicked off the screen one by one. Then one album completed popup follows
// for every album the pack completed (each pays its prize when collected), and the spin goes on.
//
// How the player (and the host's scripted player) uses it, on the machine screen, once a pack has landed
// (the popup, tag kPackPopupTag, child of the stage):
//  - kTearItemTag, the invisible item over the pack: tears it open at once (it also tears by itself);
//  - kKickItemTag, the invisible item over the top card: throws that card off and brings up the next; the
//    last one ends the popup;
//  - kSkipButtonTag, the skip button at the bottom: ends the popup at once;
//  - then SuperCardsAlbumCompletedLayer::kCollectButtonTag on each album completed popup (kAlbumPopupTag).
//
// A stage manager: one shared instance for the life of the process, attached by the stage factory to every
// machine of the super-cards machine list. Every draw goes through RandomSource. An album is drawn with the
// chance of its weight among the eligible albums (VIP albums only on VIP lounge machines); with no weight at
// all no card is drawn. The odds service is made afresh at every reset, so no pack can be won until its reply
// is in. The one hold a pack takes is given back once, when its last popup closes; the repeated stop that
// follows awards nothing. A spin that completes the four VIP suits or drops a VIP collection item wins no
// pack, nor does one whose result wins free spins (its scatters are counted at the stop, which comes before
// the stage evaluates the result), one under another popup of the stage, or a cascading spin that has won.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "collections/SuperCardsTools.h"
#include "renderer/PicturesAhead.h"
#include "stage/StageManager.h"

namespace qx {
class Dictionary;
class Menu;
class MenuItem;
}  // namespace qx

class BaseStage;
class SuperCard;
class SuperCardsRatesService;

class SuperCardsManager : public StageManager {
public:
    static constexpr const char* kFeature = "super_cards";
    static constexpr int kPackPopupTag = 1609181703;
    static constexpr int kShadowTag = 1609181704;
    static constexpr int kGlowTag = 1609181705;
    static constexpr int kRaysTag = 1609181706;
    static constexpr int kTitleTag = 1609181707;
    static constexpr int kPackTopTag = 1609181708;
    static constexpr int kPackBottomTag = 1609181709;
    static constexpr int kSkipButtonTag = 1609181710;
    static constexpr int kPulseActionTag = 1609181711;
    static constexpr int kTearItemTag = 1609181712;
    static constexpr int kKickItemTag = 1609181713;
    static constexpr int kMenuTag = 1609181714;
    static constexpr int kAlbumPopupTag = 1609181715;
    static constexpr int kPopupZOrder = 21;
    static constexpr const char* kSkipEvent = "SUPER_CARDS_CARD_SKIP_BUTTON_PRESSED";
    static constexpr const char* kAlbumCompletedEvent = "SUPER_CARDS_ALBUM_COMPLETED";

    // Rarity -> count, in ascending rarity.
    using Composition = std::map<SUPER_CARDS_CARD_TYPE, int>;
    static Composition normalPack();
    static Composition epicPack();

    static SuperCardsManager* sharedManager();
    static bool doesStageManagerHandleTheme(std::string tag);
    const char* getManagerName() const override { return "SuperCardsManager"; }
    // The feature package "super_cards" is downloaded and present.
    static bool isSuperCardsFeatureAvailable();
    ~SuperCardsManager() override;

    bool init() override;
    void registerStageManager() override;
    void unregisterStageManager(qx::Ref* object = nullptr) override;
    void unregisterOnBaseStage(qx::Ref* object = nullptr);

    void resetManager();
    void onInternetOn(qx::Ref* sender = nullptr);
    void onResultSymbolProcessed(qx::Ref* sender = nullptr);
    void onProcessStopSpin(qx::Ref* sender = nullptr);
    void abortOrFinishCardsWinning(qx::Ref* sender = nullptr);
    // The eligibility test and the draw for a pack; true when this spin wins one.
    bool shouldAddCard();
    // New cards (autoreleased), commons first; an album without a card of the rarity adds none for its draw.
    std::vector<SuperCard*> getRandomCardPackWithCardTypesCount(const Composition& composition);
    // The album drawn from the weights (album -> weight), "" when no album has a weight above 0. Albums are
    // walked in byte order of their names; each is chosen with the chance of its weight.
    static std::string drawAlbum(qx::Dictionary* weights);
    static long long getTotalCardAlbumWeight(qx::Dictionary* weights);

    // The pack popup, built in the frame of the stop that wins it; its pictures (packPictures) are decoded
    // ahead, as the manager joins the machine, and its cards are turned once their pictures (cardPictures) are in.
    void onPackCollectedPopup();
    static std::vector<std::string> packPictures();
    std::vector<std::string> cardPictures() const;
    void rushCardsPackTearing(qx::Ref* sender = nullptr);
    void kickCardAndScaleNextCard(qx::Ref* sender = nullptr);
    void prepareCardBeforeKick(SuperCard* card);
    void onSkipPressed(qx::Ref* sender = nullptr);
    void finishAllAnimations();
    // The prize of an album completed by a pack (the rates', the default without them).
    double albumPrize() const;
    void displayAlbumCompletedPopupsAndRemoveSupercardsCollectedPopupAndContinueSpinning();
    void removeAlbumCompletedPopupAndDisplayNextOne();
    void removeSupercardsCollectedPopup(bool continueSpinning);

    // State a test, the host or a benchmark reads.
    SuperCardsRatesService* getRatesService() const { return m_pRatesService; }
    bool wasEvaluatedThisSpin() const { return m_bEvaluatedThisSpin; }
    bool willSkipNextStop() const { return m_bSkipNextStop; }
    const std::vector<std::string>& getCompletedAlbums() const { return m_completedAlbums; }
    std::vector<SuperCard*> getCards() const;

private:
    SuperCardsManager() = default;

    void registerOnBaseStage();
    // The stage of the attachment while it is still the open one.
    BaseStage* usedStage() const;
    qx::Node* packPopup() const;
    void clearCards();

    void turnCardsWhenDecoded(qx::Node* popup, qx::MenuItem* kick);

    qx::Size m_windowSize;
    // The stage of the attachment; not retained (it detaches the manager when it is cleaned up).
    BaseStage* m_pStage = nullptr;
    SuperCardsRatesService* m_pRatesService = nullptr;
    bool m_bSkipNextStop = false;
    bool m_bVipLoungeMachine = false;
    bool m_bEvaluatedThisSpin = false;
    bool m_bObserving = false;
    // The pack popup's pictures, decoded ahead and kept while the machine is open.
    qx::PicturesAhead m_packPictures;
    // The completed albums' popups, decoded while the pack shows.
    qx::PicturesAhead m_albumPictures;
    std::string m_sSpinEndEvent;
    std::string m_sStopSpinEvent;
    // The pack's cards, one reference each, in draw order.
    std::vector<qx::RefPtr<SuperCard>> m_cards;
    std::vector<std::string> m_completedAlbums;
};
