#pragma once
// The lobby's promo carousel: a menu item the size of one promo page that shows featured promotions as pages
// sliding sideways inside a clip strip, advances by itself every 4 s, marks the current page with indicator
// dots, and, for a promotion of a machine that is still downloading, shows the download's progress and then
// a play button.
//
// Movement: locked (no swipes, no automatic moves) while it has fewer than two pages. With two or more, the
// automatic movement starts 1 s after an unlock and moves every 4 s; a swipe restarts it 4 s later. A move
// lays the pages out in a row from the current one, slides each by one page width in 0.5 s and makes the
// next (or previous) page current. Moving away from the built-in default promo removes it.
//
// Observes the theme downloader's progress and finished notifications until it is destroyed.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "menus/MenuItemImage.h"

namespace qx {
class Menu;
class MenuItem;
class ProgressTimer;
class Sprite;
}  // namespace qx

class LobbyFeaturedPromoData;
class MainLobbyPromoSelectionScrollLayer;

class MainLobbyPromoSelectionItem : public qx::MenuItemImage {
public:
    static constexpr float kAutomaticInterval = 4.f;
    static constexpr float kUnlockDelay = 1.f;
    static constexpr float kSwipeRestartDelay = 4.f;
    static constexpr float kMoveDuration = 0.5f;
    static constexpr float kPageScale = 0.81f;

    static MainLobbyPromoSelectionItem* createWithNormalImage(const std::string& normalImage,
                                                              const std::string& selectedImage, qx::Ref* target,
                                                              qx::SEL_MenuHandler selector);
    static MainLobbyPromoSelectionItem* createWithNormalImage(const std::string& normalImage,
                                                              const std::string& selectedImage,
                                                              const std::string& disabledImage, qx::Ref* target,
                                                              qx::SEL_MenuHandler selector);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, qx::Ref* target, qx::SEL_MenuHandler selector);
    ~MainLobbyPromoSelectionItem() override;

    void activate() override;

    // With the promo's own sale sprite (an empty page when it has none yet).
    void addThemePromo(LobbyFeaturedPromoData* promo);
    void addThemePromo(LobbyFeaturedPromoData* promo, qx::Sprite* sprite);

    // The selector receives a string object holding the current promo's machine tag.
    void setOnOpenMachineSelector(qx::Ref* target, qx::SEL_CallFuncO selector);
    void onOpenMachine(qx::Ref* sender = nullptr);

    LobbyFeaturedPromoData* getCurrentPromoItem() const;
    bool isCurrentPromoDisplayed(LobbyFeaturedPromoData* promo) const;

    void swipeItemsLeft();
    void swipeItemsRight();
    void moveItemsLeft(float dt = 0.f);
    void moveItemsRight(float dt = 0.f);
    void lockMovement();
    void unlockMovement();
    void scheduleAutomaticMovement(float dt = 0.f);

    void setScrollIndicatorsVisible(bool visible);
    void removePromoItemAtIndex(int index);
    void adjustIndicatorPositions();
    void adjustWhiteIndicatorPosition();

    void loadDownloadProgressBars(const std::string& machineTag);
    void setProgressBarPercentage(float percent);
    // The theme downloader's progress dictionary ("themeTag", "percent").
    void downloadProgressChanged(qx::Ref* object);
    // The finished machine's tag (a string object).
    void themeDownloadFinished(qx::Ref* object);

    // ---- state, for the lobby and tests ----------------------------------------------------------
    int getCurrentIndex() const { return _currentIndex; }
    bool isMovementLocked() const { return _movementLocked; }
    bool isDefaultPresent() const { return _defaultPresent; }
    int getDefaultIndex() const { return _defaultIndex; }
    size_t getPromoCount() const { return _promos.size(); }
    const std::vector<LobbyFeaturedPromoData*>& getPromos() const { return _promos; }
    const std::vector<qx::Sprite*>& getPages() const { return _pages; }
    const std::vector<qx::Sprite*>& getDots() const { return _dots; }
    qx::Sprite* getWhiteDot() const { return _whiteDot; }
    MainLobbyPromoSelectionScrollLayer* getClipLayer() const { return _clipLayer; }
    qx::Sprite* getProgressBase() const { return _progressBase; }
    qx::Sprite* getProgressFrame() const { return _progressFrame; }
    qx::ProgressTimer* getProgressFill() const { return _progressFill; }
    qx::MenuItem* getPlayButton() const { return _playButton; }

protected:
    MainLobbyPromoSelectionItem() = default;

private:
    void updateAfterMove(qx::Node* page);
    void stopMovement();
    std::string currentMachineTag() const;
    float pageWidth() const;

    std::vector<LobbyFeaturedPromoData*> _promos;
    std::vector<qx::Sprite*> _pages;
    std::vector<qx::Sprite*> _dots;
    int _currentIndex = 0;
    bool _movementLocked = false;
    bool _defaultPresent = false;
    int _defaultIndex = -1;
    MainLobbyPromoSelectionScrollLayer* _clipLayer = nullptr;
    qx::Sprite* _whiteDot = nullptr;
    qx::Sprite* _progressBase = nullptr;
    qx::Sprite* _progressFrame = nullptr;
    qx::ProgressTimer* _progressFill = nullptr;
    qx::MenuItem* _playButton = nullptr;
    qx::Menu* _playMenu = nullptr;
    qx::Ref* _openMachineTarget = nullptr;
    qx::SEL_CallFuncO _openMachineSelector = nullptr;
    bool _observing = false;
};
