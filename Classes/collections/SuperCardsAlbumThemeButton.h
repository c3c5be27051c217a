#pragma once
// One album's cover on a page of the super-card book: the cover art (a tappable item in a menu of its own at
// priority -259), the banner with the cards held against the album's 8, and the new mark while the player
// holds a card of the album not looked at yet. A tap on the cover (kCoverTag) calls the owner's selector with
// the button and the album name (an engine text object) and hides the new mark. Pictures and fonts of the
// feature "super_cards": <album>_album_theme, "QX_Cards_Album-progress-banner", "QX_Cards_New-Indication",
// "SuperCardsFont". Game thread only; the owner outlives its covers.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "nodes/Node.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class SuperCardsAlbumThemeButton : public qx::Node {
public:
    static constexpr int kCoverTag = 2212301;
    // The count is always read against 8: an album's banner says 3/8 whatever its catalogue lists.
    static constexpr int kCardsPerAlbum = 8;

    // The pictures of an album's cover button: the cover, the progress banner, the new-cards mark and the count's
    // font pages.
    static std::vector<std::string> pictures(const std::string& albumName);
    static SuperCardsAlbumThemeButton* createWithAlbumName(const std::string& name, qx::Ref* target,
                                                           qx::SEL_CallFuncND selector);
    bool initWithAlbumName(const std::string& name, qx::Ref* target, qx::SEL_CallFuncND selector);

    void initUI();
    void openAlbum(qx::Ref* sender = nullptr);
    void setNewIndication();

    const std::string& getAlbumName() const { return _albumName; }
    qx::MenuItem* getCoverItem() const { return _coverItem; }
    qx::Sprite* getProgressBanner() const { return _progressBanner; }
    qx::LabelBMFont* getCountLabel() const { return _countLabel; }
    qx::Sprite* getNewIndication() const { return _newIndication; }

protected:
    SuperCardsAlbumThemeButton() = default;

private:
    qx::Sprite* _progressBanner = nullptr;
    qx::LabelBMFont* _countLabel = nullptr;
    qx::MenuItem* _coverItem = nullptr;
    qx::Ref* _target = nullptr;
    qx::SEL_CallFuncND _selector = nullptr;
    qx::Sprite* _newIndication = nullptr;
    std::string _albumName;
};
