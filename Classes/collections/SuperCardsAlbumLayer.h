#pragma once
// One album's page in the super-card book: the album's cover and prize notice, and its cards in their slots,
// face up when held, with the copies held and the new mark on the cards the player sees for the first time
// (which marks them seen; their sparkles run one after another and the new-cards sound plays once, 1 s in).
// The player taps a held card to see it enlarged, the back button (kBackTag) to return to the book's covers,
// or the close button (kCloseTag) to leave the book: the page goes and posts "SUPER_CARDS_ALBUM_BACK_EVENT"
// or "SUPER_CARDS_ALBUM_CLOSE_EVENT". The page is the layout "supercards_album_layer" of the feature
// "super_cards"; a layout without its close and back buttons gives no page (logged). Game thread only.

#include <initializer_list>
#include <string>
#include <vector>

#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

class QxEditor;

class SuperCardsAlbumLayer : public ModalLayer {
public:
    static constexpr int kCloseTag = 2212302;
    static constexpr int kBackTag = 2212303;
    static constexpr const char* kCloseEvent = "SUPER_CARDS_ALBUM_CLOSE_EVENT";
    static constexpr const char* kBackEvent = "SUPER_CARDS_ALBUM_BACK_EVENT";
    static constexpr const char* kLayout = "supercards_album_layer";
    static constexpr float kCardScale = 0.7f;
    static constexpr float kNewCardsSoundDelay = 1.f;

    // Autoreleased; nullptr when the page cannot be built.
    // The pictures an album's page opens with (its layout, cover and cards, and the enlarged card's close button),
    // for its opener to have decoded first.
    static std::vector<std::string> pictures(const std::string& albumName);
    static SuperCardsAlbumLayer* createWithAlbumName(const std::string& name);
    bool initWithAlbumName(const std::string& name);

    void onClose(qx::Ref* sender = nullptr);
    void onBack(qx::Ref* sender = nullptr);

    // What the book and its pages share: a layout of the feature centred on the window and added to the
    // popup at z order 1, retained for the caller; nothing (logged) when it cannot be read or lacks one of
    // the buttons that leave it. And the sound of every page turn and move between them.
    static QxEditor* addCentredLayout(ModalLayer* popup, const char* layout,
                                      std::initializer_list<const char*> buttons);
    static void playNavigationSound();

    const std::string& getAlbumName() const { return _albumName; }
    QxEditor* getLayout() const { return _layout; }

    ~SuperCardsAlbumLayer() override;

protected:
    SuperCardsAlbumLayer() = default;

private:
    bool initUiItems();
    void setCards();
    void playNewCardsSound();
    void leave(const char* event);

    qx::Size _windowSize;
    std::string _albumName;
    QxEditor* _layout = nullptr;
    qx::PicturesAhead _enlargedCardPictures;
};
