#pragma once
// The World Cup machine's trophy gallery: the cups of "worldCupCollection" the player has won, each at its
// fixed place (the first five cups in the lower row, the other five above; cups not won leave their place
// empty), with buttons to play the World Cup machine, to go back and to open the information screen. See
// CollectionGalleryLayer for the listeners, the play and back buttons and the hidden start-over. A player
// without a cup finds the information screen open on top.
//
// Opened by the lobby's collection zone (play leads to the machine through the continue listener) and by the
// World Cup machine itself, after showOnlyBackButton(). Made by create(), or constructed and init()ed by the
// opener and autoreleased when init succeeds. Rendering thread only.

#include <string>
#include <vector>

#include "tools/CollectionGalleryLayer.h"

class Collection;

class WorldCupGallery : public CollectionGalleryLayer {
public:
    static constexpr int kBackTag = 231823;
    static constexpr int kContinueTag = 231824;
    static constexpr int kInfoTag = 231836;
    static constexpr const char* kCollectionTag = "worldCupCollection";
    static constexpr const char* kMachine = "goaltime";
    static constexpr const char* kFolder = "Others/Collections/WorldCup/Gallery/";
    static constexpr const char* kCupsFolder = "Others/Collections/WorldCup/Cups/";
    static constexpr int kCupCount = 10;

    // Autoreleased; nullptr when it cannot be built (logged).
    static WorldCupGallery* create();
    // The pictures the gallery opens with (its buttons, the cups won, and the information screen it opens
    // over itself while none is), for its opener to have decoded first (openScreenWhenDecoded).
    static std::vector<std::string> pictures();
    WorldCupGallery() = default;
    ~WorldCupGallery() override;
    bool init() override;

    // Only the back button, at the middle of the gallery's width (the play button hidden and disabled).
    void showOnlyBackButton();

    // Reports the way to the machine, then as the pattern's play button.
    void onPlayMachine(qx::Ref* sender = nullptr) override;
    // Click, and the information screen over the gallery, the frame after its pictures are decoded.
    void onInfo(qx::Ref* sender = nullptr);
    // The information screen over the gallery, at once.
    void showInfo();
    // Empties the cup collection and closes, calling no listener.
    void onReset(qx::Ref* sender = nullptr);

    // Where the cup of position `index` (0 to 9) stands (its bottom centre) in a window of `size`.
    static qx::Vec2 cupPosition(int index, const qx::Size& size);
    // The cup sprites by position: set only for won cups.
    const std::vector<qx::Sprite*>& getCups() const { return _cups; }
    const std::vector<std::string>& getCupTags() const { return _tags; }

private:
    void loadCups();

    Collection* _collection = nullptr;
    std::vector<std::string> _tags;
    std::vector<qx::Sprite*> _cups;
};
