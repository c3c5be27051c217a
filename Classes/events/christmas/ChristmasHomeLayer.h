#pragma once
// The Christmas 2014 home: a decorated tree with the ornament slider along the bottom, the pile of wrapped
// gifts, the player's social-network picture, the gift sign whose play button enters the Christmas workshop
// machine, and the lobby, info and snapshot buttons. The stage factory opens it for "christmas_2014" (through
// ChristmasWorkShopCascadingStage::homeScene) and the workshop comes back to it.
//
// The gifts: from Christmas day 2014 on (local calendar), a tap on the open-gift area pays every gift into the
// coin balance at once, together with the gift count going to 0 in one store commit, and shows the amount; the
// popup's collect plays the gifts leaving the pile. Before Christmas day the tap shows the no-peeking popup.
//
// The snapshot: the tree without the controls and with a logo, shown in a window that shares, saves or closes.
//
// z-orders: background and pile 1, avatar 2..4, gift sign 5, open-gift area 8, effects 9, ornaments 15, menu
// 16, slider 17, raised ornaments 18, flash and dimming 19, friends' gifts and screenshot window 20, info 21,
// first experience, no-peeking, gift win popup and transition cover 22, take-gifts overlay and logo 100.
// Rendering thread only.
//
// Files:
//   ChristmasHomeLayer.cpp            building the screen, the pile, the open-gift area, the avatar, the info
//                                     popup, the first experience, the friends' gifts, play and lobby
//   ChristmasHomeLayerScreenshot.cpp  the snapshot and its window
//   ChristmasHomeLayerGifts.cpp       opening the gifts

#include <string>
#include <vector>

#include "base/Types.h"
#include "nodes/Layer.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class LabelBMFont;
class LayerColor;
class Menu;
class MenuItem;
class MenuItemImage;
class Node;
class RenderTexture;
class Scene;
class Sprite;
}  // namespace qx

class ChristmasFirstExperience;
class ChristmasHomeGiftSliderLayer;
class ModalLayer;

class ChristmasHomeLayer : public qx::Layer {
public:
    static constexpr const char* kTheme = "christmas_2014";
    static constexpr const char* kBellsSound = "christmas_home_bells.mp3";
    static constexpr const char* kFlashSound = "camera-flash.mp3";
    static constexpr const char* kMusic = "christmas_home_theme.mp3";
    static constexpr const char* kTapHereText = "Tap Here";
    static constexpr const char* kOpenGiftsText = "To open your gifts!";
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr int kMaxPileGifts = 13;

    static constexpr int kTransitionZOrder = 22;
    static constexpr int kFriendsGiftsZOrder = 20;
    static constexpr int kScreenshotWindowZOrder = 20;
    static constexpr int kInfoZOrder = 21;
    static constexpr int kPopupZOrder = 22;
    static constexpr int kOverlayZOrder = 100;

    static ChristmasHomeLayer* create();
    // A new scene holding a new home.
    static qx::Scene* scene();
    ~ChristmasHomeLayer() override;
    bool init() override;
    // During the tour, whose screens cover the lobby button, the tour ends; otherwise the platform's exit
    // dialog, and the home stays.
    void keyBackClicked() override;

    // ---- screen (ChristmasHomeLayer.cpp) --------------------------------------------------------------
    void onPlayClicked(qx::Ref* sender = nullptr);
    void onPlay(qx::Node* node = nullptr, void* data = nullptr);
    void onLobbyClicked(qx::Ref* sender = nullptr);
    void exit(qx::Node* node = nullptr, void* data = nullptr);
    void onInfoClicked(qx::Ref* sender = nullptr);
    void showChristmasInfoLayer();
    void setBtnInfoEnabled();
    void showFirstUserExperience();
    void onFirstExperienceClose();
    void onFacebookGiftsAvailable();
    void onGiftReceiveRemove();
    void updateGiftsSprite(int n);
    void updateOpenGiftArea();
    static int getGiftDisplayByGiftCount(int n);
    void onGiftSliderToggle();
    void setMenuButtonsState(bool enabled);
    void darkenScreen(bool dark);
    void loadFacebookImage();
    void didLoginToFacebook(qx::Ref* object = nullptr);
    void loadAvatarImage(const std::string& address);
    void setAvatarTexture(qx::Ref* object);
    void preloadLoadingManager();
    void removeSceneCache();

    // ---- snapshot (ChristmasHomeLayerScreenshot.cpp) --------------------------------------------------
    void onScreenShot(qx::Ref* sender = nullptr);
    void makeUIVisible(bool visible);
    void takeScreenShotAndPresentIt();
    void showScreenShotPopOut(qx::Sprite* sprite);
    void onPressedCancelScreenShot(qx::Ref* sender = nullptr);
    void onPressedUploadScreenShotToFacebook(qx::Ref* sender = nullptr);
    void onPressedSaveImageToDevice(qx::Ref* sender = nullptr);
    void onScreenshotPopupClosed();
    void closeScreenShotScreen();

    // ---- gift opening (ChristmasHomeLayerGifts.cpp) ---------------------------------------------------
    void onOpenGifts(qx::Ref* sender = nullptr);
    void showNoPeekingLayer();
    void displayGiftWinPoup(double amount);
    // The pictures of the popup the gifts' opening shows at its tap, which the home holds decoded while open.
    static std::vector<std::string> giftWinPictures();
    // The snapshot's window, buttons and logo (ChristmasHomeLayerScreenshot.cpp).
    static std::vector<std::string> screenshotPictures();
    // The gifts' pile of n gifts (1 to kMaxPileGifts).
    static std::string giftPilePicture(int n);
    void onDisplayGiftPopupRemove(qx::Ref* sender = nullptr);
    void runTakeGiftsAnimation(int n);
    void onTakeSingleGift(qx::Node* sprite);
    void hideSprite(qx::Node* sprite);
    void onTakeAnimationEnd(qx::Node* sprite);
    void openGifts();
    void addToBalanceAndSave(double amount);

    // ---- what tests and the host look at --------------------------------------------------------------
    qx::MenuItem* getPlayButton() const { return playButton; }
    qx::MenuItem* getPlayTapArea() const { return playTapArea; }
    qx::MenuItem* getLobbyButton() const { return lobbyButton; }
    qx::MenuItem* getInfoButton() const { return infoButton; }
    qx::MenuItem* getSnapshotButton() const { return snapshotButton; }
    qx::MenuItem* getOpenGiftItem() const { return openGiftItem; }
    qx::Sprite* getGiftPile() const { return giftPile; }
    int getGiftPileNumber() const { return giftPileNumber; }
    qx::Sprite* getOpenGiftPlate() const { return openGiftPlate; }
    qx::LabelBMFont* getFirstLabel() const { return firstLabel; }
    qx::LabelBMFont* getSecondLabel() const { return secondLabel; }
    qx::Sprite* getAvatarPhoto() const { return avatarPhoto; }
    qx::LayerColor* getDimmingLayer() const { return dimmingLayer; }
    ChristmasHomeGiftSliderLayer* getSlider() const { return slider; }
    ChristmasFirstExperience* getFirstExperience() const { return firstExperience; }
    bool isFirstExperienceRunning() const { return firstExperienceRunning; }
    qx::Sprite* getScreenshotWindow() const { return screenshotWindow; }
    qx::MenuItem* getSaveButton() const { return saveButton; }
    qx::Menu* getScreenshotMenu() const { return screenshotMenu; }
    qx::RenderTexture* getCapturedTexture() const { return capturedTexture; }
    ModalLayer* getGiftWinPopup() const { return giftWinPopup; }
    ModalLayer* getTakeGiftsOverlay() const { return takeGiftsOverlay; }
    int getGiftsInAnimation() const { return giftsInAnimation; }
    double getBalanceBeforeOpening() const { return balanceBeforeOpening; }

protected:
    ChristmasHomeLayer();

private:
    void initLoad();
    void loadMenuItems();
    void loadGiftSliderLayer();
    void addEffect(const char* name, const qx::Vec2& position, bool doubleStartSize);
    void reportGiftUpdate();
    void refreshOpenGiftArea(float dt);
    void startLabelPulse();
    void stopLabelPulse();
    void setSliderToggleEnabled(bool enabled);
    void releaseCapturedTexture();
    void fadeOutScreenshotWindow();
    // Pays the gifts and empties the count in one store commit; false (logged, nothing changed) when the
    // store refuses it.
    bool creditGifts(double value);

    qx::Size winSize;
    qx::Size avatarSize;
    qx::Sprite* background = nullptr;
    qx::Sprite* giftPile = nullptr;
    int giftPileNumber = 0;
    qx::Sprite* avatarFrame = nullptr;
    qx::Sprite* avatarPhoto = nullptr;
    qx::Sprite* avatarGlass = nullptr;
    qx::Sprite* giftSign = nullptr;
    qx::Sprite* openGiftPlate = nullptr;
    qx::LabelBMFont* firstLabel = nullptr;
    qx::LabelBMFont* secondLabel = nullptr;
    float firstLabelBaseScale = 0.75f;
    float secondLabelBaseScale = 0.5f;
    qx::MenuItem* playTapArea = nullptr;
    qx::MenuItem* playButton = nullptr;
    qx::MenuItem* lobbyButton = nullptr;
    qx::MenuItem* infoButton = nullptr;
    qx::MenuItem* snapshotButton = nullptr;
    qx::MenuItem* openGiftItem = nullptr;
    qx::Menu* menu = nullptr;
    qx::Node* ornamentNode = nullptr;
    qx::Node* raisedOrnamentNode = nullptr;
    qx::LayerColor* flashLayer = nullptr;
    qx::LayerColor* dimmingLayer = nullptr;
    ChristmasHomeGiftSliderLayer* slider = nullptr;
    ChristmasFirstExperience* firstExperience = nullptr;

    bool friendsGiftsShown = false;
    bool firstExperienceRunning = false;
    bool sliderRaised = false;
    // One scene change per visit: a press while the fade runs does nothing.
    bool leaving = false;

    // Snapshot: the texture is retained from the capture until close or share lets it go.
    qx::RenderTexture* capturedTexture = nullptr;
    // The info popup's and the snapshot's pictures, held while the home is open; and while the tour runs,
    // what its end shows (every ornament and the gifts' pile).
    qx::PicturesAhead laterPictures;
    qx::PicturesAhead tourEndPictures;
    // While the friends' gifts are up, the pile they leave; from the info popup's opening to the tour, what
    // the tour's start shows.
    qx::PicturesAhead friendsGiftsPile;
    qx::PicturesAhead tourStartPictures;
    qx::Sprite* pictureSprite = nullptr;
    qx::Sprite* screenshotWindow = nullptr;
    qx::Menu* screenshotMenu = nullptr;
    qx::MenuItem* saveButton = nullptr;
    bool sharing = false;
    bool saved = false;
    bool closing = false;
    // The flash runs: a second snapshot press waits for this one's window.
    bool capturing = false;

    // Gift opening.
    int giftsInAnimation = 0;
    // The gifts the last tap paid, for the take-gifts animation of its collect.
    int openedGiftCount = 0;
    double balanceBeforeOpening = 0.0;
    ModalLayer* giftWinPopup = nullptr;
    ModalLayer* takeGiftsOverlay = nullptr;
};
