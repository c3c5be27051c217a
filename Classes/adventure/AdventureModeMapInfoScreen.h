#pragma once
// The adventure map's help: six explanation pages, one at a time, over the map (the map's info button adds it
// at z-order 6). The player pages with the arrows (kLeftArrowTag, kRightArrowTag), with the row of page dots
// (kFirstDotTag + page index) or by swiping across the screen more than 60 points (one page per touch: a swipe
// to the left shows the next page, to the right the previous one); the close button (kCloseTag) removes the
// screen. The left arrow is hidden on the first page, the right arrow on the last.
//
// Touches: the screen's own catch-all handler (priority -259, swallowing) takes the swipes; its blocker stays
// on screen but claims nothing, and the button menus, also at -259, register after the screen and are asked
// first, so a touch that begins on a button is the button's. The map opens it once its first page, buttons and
// dots (pictures()) are decoded; the screen holds every page decoded from its build, so a turn decodes none.
// Rendering thread only.

#include <string>
#include <vector>

#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class Array;
class Menu;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace qx

class AdventureModeMapInfoScreen : public ModalLayer {
public:
    static constexpr int kCloseTag = 23123001;
    static constexpr int kLeftArrowTag = 23123002;
    static constexpr int kRightArrowTag = 23123003;
    static constexpr int kMarkerTag = 23123004;
    // The dot of page i is tagged kFirstDotTag + i.
    static constexpr int kFirstDotTag = 23123010;
    static constexpr int kMenuPriority = -259;
    static constexpr float kSwipeDistance = 60.f;
    static constexpr float kDotSpacing = 25.f;
    static constexpr const char* kStage = "adventure_world";

    static AdventureModeMapInfoScreen* create();
    // The pictures its build shows: the first page, the buttons and the dots.
    static std::vector<std::string> pictures();
    bool init() override;
    ~AdventureModeMapInfoScreen() override;

    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;

    void onClose(qx::Ref* sender);
    void swipeLeft(qx::Ref* sender);
    void swipeRight(qx::Ref* sender);
    void pageIndecatorPressed(qx::Ref* sender);
    // Shows page index; an index outside the list changes nothing.
    void setPage(int index);
    void setDots();
    void setActiveDotForIndex(int index);
    void AddScaleAnimationToArrow(qx::MenuItem* item);

    int getCurrentPage() const { return _currentPage; }
    int getPageCount() const { return _pageCount; }
    const std::vector<std::string>& getPageNames() const { return _pageNames; }
    qx::Sprite* getPopup() const { return _popup; }
    qx::MenuItem* getCloseButton() const { return _closeButton; }
    qx::MenuItem* getLeftArrow() const { return _leftArrow; }
    qx::MenuItem* getRightArrow() const { return _rightArrow; }
    qx::MenuItem* getMarker() const { return _marker; }
    qx::Array* getDots() const { return _dots; }
    // The path of a page's picture ("" outside the list).
    std::string pagePicture(int index) const;

protected:
    AdventureModeMapInfoScreen() = default;

private:
    void initMembers();
    void initGraphics();

    std::vector<std::string> _pageNames;
    int _currentPage = 0;
    int _pageCount = 0;
    qx::Vec2 _touchStart;
    qx::Vec2 _touchCurrent;
    bool _swiped = false;
    qx::Sprite* _popup = nullptr;
    qx::MenuItem* _closeButton = nullptr;
    qx::MenuItem* _leftArrow = nullptr;
    qx::MenuItem* _rightArrow = nullptr;
    // Retained.
    qx::Array* _dots = nullptr;
    qx::MenuItem* _marker = nullptr;
    // Every page, held decoded while the screen is up.
    qx::PicturesAhead _pagesAhead;
};
