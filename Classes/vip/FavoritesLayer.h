#pragma once
// The favourites popup of one machine: the machine's picture beside a star; each star press toggles the
// machine in the stored favourites at once and shows a short fading message; close and OK close it through
// the responder (the lobby removes it), or the popup removes itself when it has none. A popup whose frame
// picture is missing closes itself the same way on its first frame.
//
// The favourites are JSON object text in the key-value store: member name = theme tag, value = the date
// string of when it became a favourite. Machines of the VIP lounge go into "StagesFavoritesHistoryVip",
// every other machine into "StagesFavoritesHistory". A stored text that is not a JSON object reads as no
// favourites and is replaced by an object at the next write. Each write is flushed.
//
// Opening the popup writes the state it shows once (the star's state is stored whenever it is drawn).

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace qx

class FavoritesLayer : public ModalLayer {
public:
    static constexpr const char* kFavoritesKey = "StagesFavoritesHistory";
    static constexpr const char* kVipFavoritesKey = "StagesFavoritesHistoryVip";
    static constexpr int kTouchPriority = -260;

    // responder and closeSelector may be absent.
    static FavoritesLayer* createWithResponder(qx::Ref* responder, qx::SEL_CallFunc closeSelector,
                                               const std::string& themeTag);
    bool initWithResponder(qx::Ref* responder, qx::SEL_CallFunc closeSelector, const std::string& themeTag);
    // The pictures the popup of that machine opens with, for its opener to have decoded first.
    static std::vector<std::string> pictures(const std::string& themeTag);

    // Into the list of the tag's kind with the current date, unless it is there already (the first date stays).
    static void AddStageToFavorites(const std::string& tag);
    // Out of the VIP list (VIP-lounge machines) and then out of the ordinary list (every machine); each
    // visited list is written back, and a tag missing from it is logged.
    static void RemoveStageFromFavorites(const std::string& tag);
    // In either list with a non-null value, whatever the machine's kind.
    static bool isStageInFavorites(const std::string& tag);
    bool isStageInFavorites() const { return isStageInFavorites(_themeTag); }

    void loadUi();
    void updateStar();
    void starPressed(qx::Ref* sender);
    void close(qx::Ref* sender = nullptr);

    const std::string& getThemeTag() const { return _themeTag; }
    bool isInFavorites() const { return _inFavorites; }
    bool isClosing() const { return _closing; }
    qx::Sprite* getFrame() const { return _frame; }
    qx::MenuItemImage* getFilledStar() const { return _filledStar; }
    qx::MenuItemImage* getEmptyStar() const { return _emptyStar; }
    qx::MenuItemImage* getCloseButton() const { return _closeButton; }
    qx::MenuItemImage* getOkButton() const { return _okButton; }
    // The confirmation message on screen, else nullptr.
    qx::LabelBMFont* getMessage() const { return _message; }

protected:
    FavoritesLayer() = default;

private:
    std::string imageName(const std::string& name) const;
    void onMessageDone();

    qx::Ref* _responder = nullptr;
    qx::SEL_CallFunc _closeSelector = nullptr;
    std::string _themeTag;
    bool _vipLoungeMachine = false;
    bool _vipLoungeEntry = false;
    bool _adventureWorld = false;
    bool _inFavorites = false;
    bool _closing = false;
    qx::Sprite* _frame = nullptr;
    qx::Node* _background = nullptr;
    qx::Menu* _menu = nullptr;
    qx::MenuItemImage* _closeButton = nullptr;
    qx::MenuItemImage* _okButton = nullptr;
    qx::MenuItemImage* _filledStar = nullptr;
    qx::MenuItemImage* _emptyStar = nullptr;
    qx::Sprite* _addLabel = nullptr;
    qx::Sprite* _removeLabel = nullptr;
    qx::LabelBMFont* _message = nullptr;
};
