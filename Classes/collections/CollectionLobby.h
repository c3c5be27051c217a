#pragma once
// The collection lobby: the screen the lobby's collections button opens over the lobby, with two doors. The
// player taps the super-cards door (kSuperCardsTag) for the super-card book, the trophies door
// (kTrophiesTag) for the collection zone, the help button (kInfoTag) for a picture that explains the
// collections (CollectionLobbyInfoScreen, closed by its own close button), and the close button (kCloseTag)
// to return to the lobby. The super-cards door stays disabled, under its grey overlay, until the feature
// "super_cards" is on the device; while it is enabled it carries a badge with the number of cards not looked
// at yet (tag kUnseenCardsBadgeTag), counted again whenever an album page of the book is left. Game thread
// only.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class VelloraShaderShine;

class CollectionLobby : public ModalLayer {
public:
    static constexpr int kSuperCardsTag = 2212401;
    static constexpr int kTrophiesTag = 2212402;
    static constexpr int kInfoTag = 2212403;
    static constexpr int kCloseTag = 2212404;
    // The same tag as the lobby's own badge of unseen cards.
    static constexpr int kUnseenCardsBadgeTag = 1611032053;
    static constexpr int kChildZOrder = 17;

    static CollectionLobby* create();
    bool init() override;
    // The pictures the screen opens with, for its opener to have decoded first (openScreenWhenDecoded).
    static std::vector<std::string> pictures();

    void onSuperCards(qx::Ref* sender = nullptr);
    void onTrophies(qx::Ref* sender = nullptr);
    void onInfo(qx::Ref* sender = nullptr);
    void onClose(qx::Ref* sender = nullptr);
    void updateSeenCardIndication(qx::Ref* object = nullptr);

    // The pulsing badge of unseen super cards with the count on it (also the lobby's); nothing when the
    // package's badge picture cannot be loaded.
    static VelloraShaderShine* createUnseenCardsBadge(int unseen);
    // The badge's pictures: its own (the super cards package's), its shine's band and its count's font pages.
    static std::vector<std::string> unseenCardsBadgePictures();

    qx::MenuItem* getSuperCardsItem() const { return _superCardsItem; }
    qx::MenuItem* getInfoItem() const { return _infoItem; }
    qx::Sprite* getDisabledOverlay() const { return _superCardsDisabled; }

    ~CollectionLobby() override;

protected:
    CollectionLobby() = default;

private:
    void stopObservingAlbums();

    qx::Sprite* _background = nullptr;
    qx::Sprite* _superCardsDisabled = nullptr;
    qx::MenuItem* _infoItem = nullptr;
    qx::MenuItem* _superCardsItem = nullptr;
    qx::MenuItem* _trophiesItem = nullptr;
    qx::MenuItem* _closeItem = nullptr;
    qx::Menu* _menu = nullptr;
};
