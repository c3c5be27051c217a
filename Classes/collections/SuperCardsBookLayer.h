#pragma once
// The super-card book: the player's progress over every card, and the covers of the active albums six to a
// page. The player taps a cover (SuperCardsAlbumThemeButton::kCoverTag) to open that album's page
// (SuperCardsAlbumLayer, over the book), the page arrows (kLeftTag, kRightTag; shown only where there is a
// page to turn to, and "2/3" under the covers) to turn the page, the help button (kInfoTag) for the help
// popup (opened by itself the first time the book opens), and the close button (kCloseTag) to leave. An
// album page's close button closes the book too; its back button returns to the covers.
//
// The book is the layout "super_cards_book_layer" of the feature "super_cards"; a layout that cannot be read
// or has no close button gives no book (logged by the opener). The covers are made anew at each page change
// and keep their counts and new marks while the book stays on that page. Game thread only.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

class QxEditor;

class SuperCardsBookLayer : public ModalLayer {
public:
    static constexpr int kCloseTag = 2212304;
    static constexpr int kLeftTag = 2212305;
    static constexpr int kRightTag = 2212306;
    static constexpr int kInfoTag = 2212307;
    static constexpr int kAlbumsPerPage = 6;
    static constexpr int kInfoZOrder = 100;
    static constexpr const char* kLayout = "super_cards_book_layer";

    // Autoreleased; nullptr when the book cannot be built.
    static SuperCardsBookLayer* create();
    // The pictures the book opens with (its layout, the first page's covers, the help at the first visit), for
    // its opener to have decoded first (openScreenWhenDecoded).
    static std::vector<std::string> pictures();
    bool init() override;

    void setPageWithIndex(int page);
    void turnPageLeft(qx::Ref* sender = nullptr);
    void turnPageRight(qx::Ref* sender = nullptr);
    void onInfoPressed(qx::Ref* sender = nullptr);
    // The selector of the covers: the sender is the cover, the data the album name (an engine text object).
    void openAlbum(qx::Node* sender, void* albumName);
    void onClose(qx::Ref* sender = nullptr);
    void backFromAlbum(qx::Ref* object = nullptr);
    void onReturnFromInfoLayer(qx::Ref* object = nullptr);

    // The names of the active albums, in catalogue order.
    const std::vector<std::string>& getItems() const { return _albumNames; }
    int getPageCount() const { return _pageCount; }
    int getCurrentPage() const { return _currentPage; }
    bool isInfoShown() const { return _infoShown; }
    QxEditor* getLayout() const { return _layout; }

    ~SuperCardsBookLayer() override;

protected:
    SuperCardsBookLayer() = default;

private:
    bool initUiItems();
    // Builds the help over the book.
    void showInfo();
    void setAlbums();
    void showPageLabel();

    qx::Size _windowSize;
    std::vector<std::string> _albumNames;
    int _pageCount = 1;
    int _currentPage = 0;
    QxEditor* _layout = nullptr;
    bool _infoShown = false;
};
