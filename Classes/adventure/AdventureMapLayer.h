#pragma once
// The screen of an adventure map: a wheel of chapters (the world, its centre 1979 points below the screen
// centre) turned by the finger. The player drags left to turn it forward (towards later chapters), taps a
// stage (AdventureMapStage, the child with tag 0 to 6 of a chapter picture) to open its challenge window, and
// taps a gate (tag -2 on a chapter picture) to see what opens it. A tap is a touch that turned the wheel by
// 1 degree or less and began and ended on the same element. Chapters are built only around the one in view
// (at most four at a time, one a frame) while their pictures are preloaded one chapter ahead.
//
// The world map's special areas are invisible touch areas on their chapter pictures: the Easter tree
// (kEasterTreeAreaTag, or its sign kEasterSignAreaTag) on chapter 0 and the haunted house (kHauntedHouseAreaTag,
// kHalloweenSignAreaTag) on chapter 5 zoom into the Easter and Halloween maps; on chapter 6 the spaceship
// (kSpaceshipTag) flies to the space map, and while that map is locked its pedestal (kSpaceshipPedestalTag) and
// gem button (kSpaceshipGemButtonTag) open its gem-lock popup; the dragon lair on chapter 7 (kDragonLairTag, its
// sign kDragonLairSignAreaTag) opens DragonEggsGallery over the map (z 17). On the Halloween map the sign
// kBackToMapSignAreaTag, and on the space map the fixed ship (kSpaceshipTag) or its back sign (kSpaceBackSignTag),
// lead back to the world map. While the gallery is up the map's music is silent; when it goes the map runs the
// entry events an egg's flight held back, or else plays its chapter's tune again.
// Opening the map asks for the offers of "adventure_map_opened"
// (unless a rating prompt is pending); when its entry transition ends, and whenever a single-pack offer
// becomes ready while it is up, it enables the offers' display and shows what is ready over itself (z 21).
// Over the wheel: the top bar (its "+" buttons open the coin, gem and black-diamond stores, its home button
// goes to the lobby) and the bottom menu (its button, kMenuButtonTag, unfolds the lobby, buy, connect and info
// buttons); the tags are below. The back key shows the device's exit dialog. Game thread only.
//
// The class is split over files:
//   AdventureMapLayer.cpp                 making and leaving, the dragon lair, the entry events and the tunes
//   AdventureMapLayerWheel.cpp            the wheel's turn and bounce, the stage slots and the gates
//   AdventureMapLayerTouches.cpp          touches, taps on the map's elements, and the frame's steps
//   AdventureMapLayerChapters.cpp         the map's pictures, building, preloading and removing chapters
//   AdventureMapLayerMenus.cpp            the top bar, the bottom menu, the stores and the sounds
//   AdventureMapLayerDecorations.cpp      the chapters' decorations and their scheduled effects
//   AdventureMapLayerAreas.cpp            the special areas and the switches between maps
//   AdventureMapLayerGates.cpp            gates, unlocks and chapter completion
//   AdventureMapLayerChallenges.cpp       challenge windows and machine downloads
//   AdventureMapLayerFriends.cpp          the social network, friends' and NPC markers, the player's picture
//   AdventureMapLayerFirstExperience.cpp  the first-time experiences

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Selectors.h"
#include "nodes/Layer.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class Action;
class Array;
class Dictionary;
class FiniteTimeAction;
class LabelBMFont;
class MenuItem;
class ParticleSystemQuad;
class ProgressTimer;
class Scene;
class Sprite;
class SpriteFrame;
class String;
class Texture2D;
}  // namespace qx

class AdventureMapFirstExperienceLayer;
class AdventureMapGatePopup;
class AdventureMapStage;
class AdventureModeChallenge;
class AdventureModeChallengeProgressPopup;
class BlackDiamondStoreLayer;
class CoinStoreLayer;
class ModalLayer;

class AdventureMapLayer : public qx::Layer {
public:
    static constexpr int kPromotionZOrder = 21;
    static constexpr int kGalleryZOrder = 17;
    static constexpr int kDragonLairTag = 231395;
    static constexpr const char* kStage = "adventure_world";
    // The wheel: its radius in points, the degrees of one chapter, the stages of one chapter.
    static constexpr float kWorldRadius = 1979.f;
    static constexpr float kWorldCircumference = 12434.424f;
    static constexpr float kChapterDegrees = 40.f;
    static constexpr int kStagesPerChapter = 7;
    // A chapter picture's anchor, in the picture's points; the design width the chapters are laid out for.
    static constexpr float kChapterAnchorX = 568.f;
    static constexpr float kChapterAnchorY = 627.f;
    static constexpr float kDesignWidth = 1136.f;
    static constexpr int kGateTag = -2;
    static constexpr int kWorldRotationActionTag = 1231;
    static constexpr int kMaxLoadedChapters = 4;
    static constexpr float kTapDegrees = 1.f;
    static constexpr float kBounceSeconds = 0.5f;

    // The map of "adventure_world".
    static AdventureMapLayer* create();
    // The map of a tag ("adventure_world", "adventure_halloween", "adventure_space"); nothing when it fails.
    static AdventureMapLayer* createWithTag(const std::string& mapTag);
    // That map alone in a new scene; the tag becomes the challenge manager's current map.
    static qx::Scene* sceneWithTag(const std::string& mapTag);
    bool init() override;
    virtual bool initWith(const std::string& mapTag);
    // The back key closes the window on top: the tutorial (as its skip does), else a stage's challenge window
    // (as its close button does), else the skip-chapters popup; over the bare map, the device's exit dialog.
    void keyBackClicked() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    ~AdventureMapLayer() override;

    // The map on show, or nullptr (also once the map that was on show is gone).
    static AdventureMapLayer* instance();

    // Enables the offers' display and shows what is ready over the map.
    void showReadyPromotions(qx::Ref* object = nullptr);

    // The dragon lair: the gallery of the dragon eggs over the map.
    void onDragonLairPressed(qx::Ref* sender = nullptr);
    void onEnteredDragonEggsGallery(qx::Ref* object = nullptr);
    void onExitedDragonEggsGallery(qx::Ref* object = nullptr);
    virtual void handleSpecialEventsOnEnter();
    // Turns the wheel to the active stage; the map is idle (touches on, tunes following the view) after 1 s.
    virtual void loadPlayerMarkerAfterNoSpecialEventOccur();
    virtual void setPlayerMarker();
    int getPlayerCurrentStage() const { return n_PlayerCurrentStage; }
    // "adventure_map_background_sound_for_chapter_%d.mp3" of the map, looped; nothing for a chapter below 0.
    virtual void playBackgroundTuneForChapter(int chapter);
    void enableBGSound() { b_IsMusicEnabled = true; }
    void disableBGSound() { b_IsMusicEnabled = false; }
    bool isMusicEnabled() const { return b_IsMusicEnabled; }
    int getCurrentChapter() const { return n_CurrentChapter; }
    int getMaxChapterSeen() const { return n_MaxChapterSeen; }
    const std::string& getMapTag() const { return s_MapTag; }
    std::string getMapThemeTag() const { return s_MapTag; }
    static bool isSpecialChapter(const std::string& tag);
    bool isBusy() const { return b_IsBusy; }
    // a + (b - a) x r, r drawn from the game's random source.
    virtual float randomFloatBetween(float a, float b);
    // The testers' adventure menu on the map (debug builds only).
    void addDebugMenuToMap();

    // The map shows the progress again: its pending entry events.
    virtual void restart();
    // Leaving the map: the furthest chapter seen is kept, the wheel and its tunes stop, touches go.
    virtual void exit();

    void enableTouch() { b_IsTouchEnabled = true; }
    void disableTouch() { b_IsTouchEnabled = false; }
    bool isMapTouchEnabled() const { return b_IsTouchEnabled; }
    bool isChallengeWindowPending() const { return b_ChallengeWindowPending; }
    void setChallengeWindowPending(bool pending) { b_ChallengeWindowPending = pending; }
    AdventureMapStage* getSelectedStage() const { return p_SelectedStage; }

    // ---- the wheel (AdventureMapLayerWheel.cpp) ----
    qx::Node* getWorld() const { return p_World; }
    int getChapterCount() const { return n_ChapterCount; }
    float getMinWorldRotation() const { return f_MinWorldRotation; }
    float getMaxWorldRotation() const { return f_MaxWorldRotation; }
    float getRotationSpeed() const { return f_RotationSpeed; }
    float getRotationFriction() const { return f_RotationFriction; }
    float getTouchTravel() const { return f_TouchTravel; }
    bool isTouching() const { return b_IsTouching; }
    // Degrees (the world's rotation) the chapter takes up in the test of the chapter in view.
    virtual float getChapterWidth(int chapter);
    int getCurrentVisibleChapter(float rotation);
    bool isCurrentVisibleChapterViewIsToTheRightFromCenter();
    void rotateWorldBy(float degrees, bool forward);
    void moveWorldBy(float dx, bool forward);
    void bounceWorldBack();
    void onBounceEnd();
    void rotateWorldViewToStage(AdventureMapStage* stage, float seconds);
    float calculateAngleFromStartOnWorld(const qx::Vec2& point, int chapter);
    virtual void rotateStageToFaceCenter(AdventureMapStage* stage, qx::Sprite* chapterBg);

    // ---- stages and gates (AdventureMapLayerWheel.cpp) ----
    virtual AdventureMapStage* createStage();
    // The stage of a slot, the index clamped to the slots; nothing without slots.
    virtual AdventureMapStage* getStage(int index);
    int getStageSlotCount() const;
    AdventureMapStage* getFirstVisibleStage();
    static int getChapterForStage(int index) { return index / kStagesPerChapter; }
    int getStageForChapter(int index) const;
    void markLastStageVisitedByUser(AdventureMapStage* stage);
    int getLastVisitedStageIndex() const { return n_LastVisitedStageIndex; }
    int getLastUnlockedStageNumber() const { return n_LastUnlockedStageNumber; }
    // The gate of a chapter while it is built (kept without a parent after its chapter goes); else nothing.
    qx::Sprite* getGate(int chapter) const;
    // What a gate tap opens: what the chapter after the gate asks for.
    virtual void showGatePopup(qx::Sprite* gate, int chapter);
    void setGateTouched(bool touched) { b_GateTouched = touched; }

    // ---- touches (AdventureMapLayerTouches.cpp) ----
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    void onTouchEnded();
    virtual bool processAnyElementTouch();
    virtual bool processUIElementsTouch();
    bool processStageElementsTouch();
    bool processGateElementsTouch();
    virtual bool processMiscElementsTouch();
    // Touchable buttons of the bars and menus, and of the special areas (tried in this order).
    qx::Array* getUIElements() const { return p_UIElements; }
    qx::Array* getMiscElements() const { return p_MiscElements; }
    // The top bar's home button (kHomeButtonTag), or nothing when its picture is missing.
    qx::Sprite* getHomeButton() const { return p_HomeButton; }
    virtual void onUIElementPressed(qx::Node* element);
    virtual void onMiscElementPressed(qx::Node* element);

    void update(float dt) override;

    // ---- chapters (AdventureMapLayerChapters.cpp) ----
    // The chapter picture (the world's child of that tag), or nothing while it is not built.
    qx::Sprite* getChapterBg(int chapter) const;
    void loadChapter(int chapter);
    qx::Sprite* loadChapterBG(int chapter);
    void loadChapterGate(qx::Dictionary* gate, qx::Sprite* chapterBg, int chapter);
    void loadChapterStages(qx::Array* stages, qx::Sprite* chapterBg, int chapter);
    void asyncLoadChapter(int chapter);
    void loadAsyncSprite(const std::string& path);
    void updateChaptersBackgroundAsyncLoading(float dt);
    void removeChapterFromMemory(int chapter);
    void manageChaptersBackgroundRemoval(bool forward);
    void fixVisibleChaptersZOrder();
    int getFirstLoadedChapter() const { return n_FirstLoadedChapter; }
    int getLastLoadedChapter() const { return n_LastLoadedChapter; }
    int getLoadedChapterCount() const { return n_LoadedChapterCount; }
    int getFirstPreloadedChapter() const { return n_FirstPreloadedChapter; }
    int getLastPreloadedChapter() const { return n_LastPreloadedChapter; }
    // Map assets: the map's own, else the main map's when it has that picture. A picture neither has keeps the
    // map's own name (a map without its package asks for its own pictures, not for main-map ones that never were).
    virtual std::string getMapImageFullPathWithName(const std::string& name);
    virtual qx::Sprite* createMapSpriteWithName(const std::string& name);
    virtual qx::LabelBMFont* createMapFontWithName(const std::string& font, const std::string& text);
    virtual qx::ParticleSystemQuad* createMapParticleSystem(const std::string& name);
    // Decorations of a chapter: each entry of its "effects" built at its point; the layer's timers of a chapter's
    // decorations and signs stop before the chapter leaves memory.
    virtual void addEffects(qx::Dictionary* effects, int chapter, qx::Sprite* chapterBg);
    virtual void stopAllScheduleEffectsForChapter(int chapter);

    // ---- the top bar, the bottom menu, the stores and the sounds (AdventureMapLayerMenus.cpp) ----
    // The buttons the player taps (sprites in getUIElements(), hit by their box, in this order): the menu
    // button, its lobby, buy, connect and info buttons (while the menu is open), the coins, gems and black
    // diamonds "+" of the top bar, its home button.
    static constexpr int kMenuButtonTag = 233101;
    static constexpr int kLobbyButtonTag = 233102;
    static constexpr int kBuyButtonTag = 233103;
    static constexpr int kConnectButtonTag = 233104;
    static constexpr int kInfoButtonTag = 233105;
    static constexpr int kMoreCoinsButtonTag = 233106;
    static constexpr int kMoreGemsButtonTag = 233107;
    static constexpr int kHomeButtonTag = 233108;
    static constexpr int kMoreBlackDiamondsButtonTag = 233109;
    static constexpr int kBarsZOrder = 3;
    static constexpr int kStoreShadowZOrder = 5;
    static constexpr int kStoreZOrder = 6;
    static constexpr int kInfoScreenZOrder = 6;
    static constexpr int kCurrencyFlightZOrder = 12;
    static constexpr float kMenuOpenSeconds = 0.4f;
    static constexpr float kTuneFadeOutSeconds = 0.7f;
    static constexpr float kTuneFadeInSeconds = 1.5f;
    static constexpr const char* kStoreSource = "adventure_map";
    static constexpr int kTuneActionTag = 233110;

    // The bottom menu's arrow: up while the menu is closed, down while it is open.
    static constexpr const char* kMenuArrowUp = "adventure_map_lower_menu_arrow_up";
    static constexpr const char* kMenuArrowDown = "adventure_map_lower_menu_arrow_down";
    void changeArrowMotionOnButtomMenu(bool up);
    void scaleMenuArrowIndicatorUpAndStartMotion(qx::Node* node, void* up);
    void startMenuArrowIndicatorConstantMovement();
    void openMenuAddon();
    void closeMenuAddon();
    void onMenuActionOver();
    // The menu button: opens or closes the menu when no opening or closing runs.
    void onMenuPressed();
    bool isMenuOpen() const { return b_IsMenuOpen; }
    bool isMenuIdle() const { return b_IsMenuIdle; }
    bool isConnectEnabled() const { return b_IsConnectEnabled; }
    // Home and the menu's lobby button: touches off, then the lobby through the loading cover.
    virtual void onHomePressed();
    void onLobbyPressed();
    void exitToLobby(qx::Node* node, void* data);
    void onInfo();

    void dispBalanceLabel();
    void dispGemsLabel();
    void dispBlackDiamondLabel();
    void dispLevelLabel();
    double getShownBalance() const { return d_ShownBalance; }
    double getShownGems() const { return d_ShownGems; }
    double getShownBlackDiamonds() const { return d_ShownBlackDiamonds; }
    int getShownLevel() const { return n_ShownLevel; }
    qx::Sprite* getTopBar() const { return p_TopBar; }
    qx::LabelBMFont* getBalanceLabel() const { return p_BalanceLabel; }
    qx::LabelBMFont* getGemsLabel() const { return p_GemsLabel; }
    qx::LabelBMFont* getBlackDiamondsLabel() const { return p_BlackDiamondsLabel; }
    qx::LabelBMFont* getLevelLabel() const { return p_LevelLabel; }
    qx::Sprite* getMenuBackground() const { return p_MenuBackground; }

    // The stores over the map (touches off while one is up; a shadow under it).
    void onBuy(qx::Ref* sender = nullptr);
    void onBuyGems(qx::Ref* sender = nullptr);
    void onBuyBlackDiamonds();
    void dispCoinStoreLayer();
    void dispBlackDiamondStore();
    // The coin or gem store closed: a Bool object, true when it closes to switch to the other store.
    void removeStore(qx::Ref* keepDimmer);
    void onFailedToOpenStore(qx::Ref* object = nullptr);
    void removeBlackDiamondStore();
    void onFailedToOpenBlackDiamondStore();
    static std::string getPurchaseSource() { return "ADVENTURE_MAP_COIN_STORE"; }
    bool isCoinStoreOpen() const { return b_IsCoinStoreOpen; }
    bool isBlackDiamondStoreOpen() const { return b_IsBlackDiamondStoreOpen; }
    CoinStoreLayer* getCoinStore() const { return p_CoinStore; }
    BlackDiamondStoreLayer* getBlackDiamondStore() const { return p_BlackDiamondStore; }
    qx::Node* getStoreShadow() const;

    // Coins, gems and black diamonds (each when its flag is set) fly from the point (screen space) to their
    // label; the selector is called on the map as each lands.
    virtual void shootCurrencyToBalanceFromPosition(const qx::Vec2& from, qx::SEL_CallFunc selector, bool coins,
                                                    bool gems, bool blackDiamonds);

    // The map's sound effects.
    void playSoundUIStageTouched();
    void playSoundUIMenuItemTouched();
    void playSoundUIMenuLowerOpens();
    void playSoundUIMenuLowerCloses();
    void playSoundGateOpeningBackground();
    void playSoundGateOpeningLock();
    void playSoundGateOpeningDoors();
    void playSoundGateOpeningDoorsSparkles();
    void playSoundChapterCompleteBackground();
    void playSoundChapterCompleteFireworks();
    void playSoundChapterCompleteBalanceAppearance();
    void playSoundChapterCompleteBalanceCollect();
    void playSoundChapterCompleteLetterFlash();
    void playSoundWorldRotation() {}
    void stopSoundWorldRotation() {}
    // The chapter tunes: a change of chapter fades the tune out (kTuneFadeOutSeconds) before the next one
    // fades in (kTuneFadeInSeconds); the first one fades in at once.
    void playBackgroundTuneFadeOutMusic();
    void playBackgroundTuneFadeInMusic();
    int getTuneChapter() const { return n_TuneChapter; }
    // The chapter tunes stop; no tune plays.
    virtual void stopSoundBackgroundMusic();
    void playUnderConstructionTune();
    void stopUnderConstructionTune();

    // ---- decorations (AdventureMapLayerDecorations.cpp) ----
    // The named decoration of the map's catalogue (AdventureMapDecorations) at the point of the chapter's
    // picture; a name the catalogue lacks for this map and chapter builds nothing.
    virtual void addSpecialEffectForChapter(int chapter, qx::Sprite* chapterBg, const std::string& effectName,
                                            const qx::Vec2& pos);
    // Forever: a pause drawn once between the two, then the frames baseName_0 .. baseName_(frameCount - 1)
    // over the duration, after which the sprite shows its own picture again. A frame missing leaves the
    // sprite still (logged) and draws nothing.
    void addAnimationToEffect(qx::Sprite* sprite, const std::string& baseName, int frameCount, float duration,
                              float minPause, float maxPause);
    void addAnimationToEffectCallBlock(qx::Node* node);
    // The frame of a decoration's picture, made once while the map is up; nothing when the picture is missing.
    qx::SpriteFrame* decorationFrame(const std::string& name);
    // An eye-lid cover's three quick blinks a cycle, its four pauses drawn once; hidden at first unless kept.
    void addBlinkingEffect(qx::Sprite* sprite, bool keepVisible);
    // Turns a particle system on the chapter's picture to emit toward the world's centre (the same whatever
    // the world's rotation), then scales it.
    void turnToFaceCentre(qx::Node* system, qx::Sprite* chapterBg, float scaleX = 1.f, float scaleY = 1.f);
    void startCandleGlow(qx::Sprite* sprite);
    void startFloating(qx::Sprite* sprite);
    // One appearance of the llama of world chapter 4 in one of its three holes; it comes again after.
    void popLlamaRandomly();
    // The frames of the first chapter's butterfly, decoded ahead as the world map opens.
    std::vector<std::string> chapter0ButterflyPictures();
    // The butterfly of world chapter 0: one now, then one every interval (both drawn once).
    void runButterflyWithStopForChapter0();
    void buildButterflyWithStopForChapter0();
    // The three butterflies of world chapter 5, each built again after its flight.
    void buildButterfly0WithStopForChapter5();
    void buildButterfly1WithStopForChapter5();
    void buildButterfly2WithStopForChapter5();
    // One comet across chapter 0 of the space map.
    void addCommets();
    static constexpr int kCometCount = 30;
    // A call on the layer after the delay, then `repeat` more every interval, that belongs to the chapter's
    // decorations: it stops when the chapter leaves memory. Scheduling a key again starts it afresh.
    void scheduleForChapter(int chapter, const std::string& key, float delay, const std::function<void()>& call,
                            float interval = 0.f, unsigned int repeat = 0);
    // The layer's timer key of a chapter's call.
    static std::string chapterTimerKey(int chapter, const std::string& key);

    // ---- special areas and map switching (AdventureMapLayerAreas.cpp) ----
    // The touch nodes of the special areas (each also in getMiscElements()).
    static constexpr int kEasterTreeAreaTag = 241101;
    static constexpr int kEasterSignAreaTag = 241102;
    static constexpr int kHauntedHouseAreaTag = 241103;
    static constexpr int kHalloweenSignAreaTag = 241104;
    static constexpr int kDragonLairSignAreaTag = 241105;
    static constexpr int kSpaceshipTag = 241106;
    static constexpr int kSpaceshipPedestalTag = 241107;
    static constexpr int kSpaceshipGemButtonTag = 241108;
    static constexpr int kSpaceBackSignTag = 241109;
    static constexpr int kBackToMapSignAreaTag = 241110;
    static constexpr int kBackSignBlinkActionTag = 241111;
    static constexpr int kHalloweenWelcomeTag = 890;
    static constexpr int kEggCounterTag = 241112;
    static constexpr float kSignBlinkSeconds = 0.7f;
    static constexpr float kZoomFactor = 10.f;
    // The stage the world turns to while the egg flies: the lair's.
    static constexpr int kDragonLairStage = 54;
    // A collection item found by the last challenge: the egg's flight to the dragon lair.
    virtual bool areThereExternalEvents();
    virtual void handleExternalEvents();
    virtual void blinkNeonBackToMapSign();
    // The keys of the signs' blink timers on the layer (stopped with their chapter).
    static constexpr const char* kEasterSignBlinkKey = "blinkEasterNeonSign";
    static constexpr const char* kHalloweenSignBlinkKey = "blinkHalloweenNeonSign";
    static constexpr const char* kDragonLairSignBlinkKey = "blinkDragonLairNeonSign";
    static constexpr const char* kBackToMapSignBlinkKey = "blinkNeonBackToMapSign";
    // The layer zooms into the point (scale to factor, hold, back to 1), then runs the final action.
    void zoomInOnPosition(const qx::Vec2& point, float zoomInTime, float holdTime, float zoomOutTime, float factor,
                          qx::Node* node, qx::FiniteTimeAction* finalAction);
    void blinkEasterNeonSign();
    void blinkHalloweenNeonSign();
    void blinkDragonLairNeonSign();
    // The map switch: a map locked by gems opens its gem-lock popup; else "adventure_halloween",
    // "adventure_easter" and "adventure_space" play their entrance and "adventure_world" the flight back.
    void openMapChapter(std::string tag);
    void onSpaceshipPressed();
    void onSpaceshipPedastalPressed();
    void onBackToMainMapPressed();
    // The transition's call back: data is a string object of the map to open.
    void onBackToMainMenuPressedCallback(qx::Node* node, void* data);
    void enterHauntedHouse();
    void enterEasterTree();
    void enterSpaceship();
    void leaveSpaceship();
    // Scales the layer to factor in zoomInTime so that the screen point reaches the screen centre, holds, scales
    // back in zoomOutTime and runs finalAction (may be nothing). Touches stay off.
    void zoomInOnPositionCallBlock();
    bool isZooming() const { return b_IsZooming; }
    void addEasterBunnyWaveFromTreeAnimation(qx::Sprite* chapterBg, bool afterFirstExperience);
    // The egg found in a stage's challenge flies to the dragon lair; the lair's counter shows the eggs held.
    void displayEggFlyingToDragonLairAnimation(int stage);
    void showEggCollectionLabelForStage(int stage);
    void onHauntedHousePressed();
    void onEasterTreePressed();
    void onZoomEnded(const std::string& tag);
    void onHalloweenWelcomePopupClosed(qx::Ref* sender = nullptr);
    // The space map: the ship fixed on screen with its blinking back sign, and its tune (a looped effect).
    void addSpaceshipOnSpace();
    void playSpaceTune();
    void stopSpaceTune();
    int getSpaceTuneEffect() const { return n_SpaceTuneEffect; }
    qx::Sprite* getEasterTreeArea() const { return p_EasterTreeArea; }
    qx::Sprite* getEasterSignArea() const { return p_EasterSignArea; }
    qx::Sprite* getEasterSign() const { return p_EasterSign; }
    qx::Sprite* getHauntedHouseArea() const { return p_HauntedHouseArea; }
    qx::Sprite* getHalloweenSignArea() const { return p_HalloweenSignArea; }
    qx::Sprite* getHalloweenSign() const { return p_HalloweenSign; }
    qx::Sprite* getDragonLairArea() const { return p_DragonLairArea; }
    qx::Sprite* getDragonLairSignArea() const { return p_DragonLairSignArea; }
    qx::Sprite* getDragonLairSign() const { return p_DragonLairSign; }
    qx::Sprite* getSpaceship() const { return p_Spaceship; }
    qx::Sprite* getSpaceshipPedestal() const { return p_SpaceshipPedestal; }
    qx::Sprite* getSpaceshipGemButton() const { return p_SpaceshipGemButton; }
    qx::Sprite* getBackSignStatic() const { return p_BackSignStatic; }
    qx::Sprite* getBackSignLit() const { return p_BackSignLit; }
    qx::Sprite* getBackToMapSignArea() const { return p_BackToMapSignArea; }
    qx::Sprite* getBackToMapSign() const { return p_BackToMapSign; }
    bool isEnteringSpaceship() const { return b_IsEnteringSpaceship; }
    bool isLeavingSpaceship() const { return b_IsLeavingSpaceship; }
    bool didEggFlightOpenGallery() const { return b_EggFlightOpenedGallery; }

    // ---- gates, unlocks and chapter completion (AdventureMapLayerGates.cpp) ----
    // The chapter gem-lock popup (over the map at kGemLockPopupZOrder): BUY (kGemLockBuyTag) or NO
    // (kGemLockNoTag). The stage-complete tooltip's X: kStageCompleteToolTipCloseTag.
    static constexpr int kGemLockBuyTag = 24120005;
    static constexpr int kGemLockNoTag = 24120006;
    static constexpr int kStageCompleteToolTipCloseTag = 24120007;
    static constexpr int kGemLockPopupZOrder = 17;
    static constexpr int kChapterCompleteBannerZOrder = 2;
    // The challenge manager's server completions: the map is rebuilt once the second stage has opened.
    static constexpr const char* kChallengesCompletedEvent = "ADVENTURE_MODE_CHALLENGE_MANAGER_COMPLETE_CHALLENGES";
    // The timelines' lengths: the chapter unlock hands over to the stage unlock at kChapterUnlockSeconds; the
    // banner credits the chapter's reward at kChapterRewardCreditSeconds and goes at kChapterBannerSeconds.
    static constexpr float kChapterUnlockSeconds = 8.f;
    static constexpr float kStageUnlockSeconds = 5.3f;
    static constexpr float kChapterCompleteTurnSeconds = 1.f;
    static constexpr float kChapterCompleteWaitSeconds = 1.2f;
    static constexpr float kChapterRewardCreditSeconds = 10.3f;
    static constexpr float kChapterBannerSeconds = 12.6f;
    // A new chapter: the gate's counters fly into its lock, the lock breaks and the doors open; then the stage.
    virtual void unlockNewChapter();
    void onNewChapterUnlocked();
    // A new stage: the marker travels to it and its lock shatters. Past the last slot nothing moves, but the
    // map is given back (touches, the flag reset, the tune).
    virtual void unlockNewStage();
    void onNewStageUnlocked();
    void playAnimationLockOpens(qx::Sprite* lock);
    void playAnimationDoorOpens(qx::Sprite* doors);
    // Every challenge of a chapter completed: the banner with its reward, which is owed from the start and
    // credited when the reward reaches the balance (or when the map is left before).
    virtual void completeChapter();
    void performChapterCompleteExperience(int chapter);
    void onChapterComplete(int reward);
    // The gate tap's own steps (the wheel's tap opens the popup itself).
    void onGatePressed(qx::Sprite* gate, int chapter);
    AdventureMapGatePopup* getGatePopup() const;
    qx::Node* getGatePopupContainer() const { return p_GatePopupContainer; }
    // The gate popup has shrunk into its gate: it goes; the touches come back when asked.
    void onGatePopupClosed(AdventureMapGatePopup* popup, bool giveTouchesBack);
    // The gate popup's COMPLETE CHAPTER: false (the gem store opened instead) when the gems are short.
    bool completeChapterWithGems(int chapter, int price);
    virtual void dispChapterGemLockedPopup(const std::string& mapChapterTag, int gemPrice);
    void showStageCompleteToolTip(AdventureMapStage* stage);
    // The tooltip's bubble and its close button's two looks.
    std::vector<std::string> stageCompleteToolTipPictures();
    void buttonXOnStageCompleteTooltipClicked(qx::Ref* sender = nullptr);
    void removeStageCompleteToolTip();
    qx::Sprite* getStageCompleteToolTip() const { return p_StageCompleteToolTip; }
    bool isStageCompleteToolTipShown() const { return b_IsStageCompleteToolTipShown; }
    void onChallengeManagerCompleteChallenges(qx::Ref* object = nullptr);
    qx::Dictionary* getGateParts() const { return p_GateParts; }
    AdventureMapStage* getUnlockFromStage() const { return p_UnlockFromStage; }
    AdventureMapStage* getUnlockToStage() const { return p_UnlockToStage; }

    // ---- challenge windows and downloads (AdventureMapLayerChallenges.cpp) ----
    // A stage's challenge window (the progress popup) over the map. Its PLAY registers it with the map (held
    // until the machine opens, or while the machine's package downloads) and enters the machine through a
    // transition, or first fetches the machine's package with a bar in the window (kDownloadBarBoxTag). A
    // challenge skipped with gems on the map flies its coins to the balance (kSkippedExperienceSeconds with
    // the touches off), then the challenge manager ends the skip and builds the map again.
    static constexpr int kDownloadBarBoxTag = 1;
    static constexpr int kChallengeTransitionZOrder = 5;
    static constexpr float kSkippedExperienceSeconds = 3.5f;
    static constexpr const char* kDownloadProgressEvent = "THEME_DOWNLOAD_PROGRESS_CHANGED";
    static constexpr const char* kDownloadFinishedEvent = "THEME_DOWNLOAD_FINISHED_EVENT";
    static constexpr const char* kDownloadFailedEvent = "THEME_DOWNLOAD_PROGRESS_FAILED";
    virtual void registerPopUpWindow(AdventureModeChallengeProgressPopup* popup);
    AdventureModeChallengeProgressPopup* getPopUpWindow() const { return p_ChallengePopup; }
    // The challenge window open over the map and not closing, registered or not; nullptr without one.
    AdventureModeChallengeProgressPopup* openChallengeWindow() const;
    // The close of the window the tutorial opened ends the tutorial too: its hints pointed at the window.
    void onChallengeWindowClosedWithX();
    void onChallengeWindowClosedWithPlayButton();
    void onSkipChallengeWithNoGemsAttempt();
    void startChallenge();
    void startChallengeCallBlock();
    void exitOnChallenge();
    void moveToChallegeOnStage(AdventureMapStage* stage);
    virtual void showChallengeSkippedExperience(AdventureModeChallenge* challenge, int reward);
    bool isShowingChallengeSkippedExperience() const { return b_ShowingSkippedExperience; }
    void downLoadLockedMachine(const std::string& tag, qx::SEL_CallFunc onFinished, qx::SEL_CallFunc onFailed);
    void addDownloadProgress(const std::string& tag);
    void displayDownloadProgress();
    void loadDownloadProgressBars(qx::Node* parent, const qx::Vec2& position);
    void setProgressBarPercentage(int percent);
    void downloadProgressChanged(qx::Ref* info);
    void downloadProgressChangedMap(const std::map<std::string, int>& downloads);
    void themeDownloadFinished(qx::Ref* tag);
    void downloadFailed(qx::Ref* object = nullptr);
    void onMachineDownloadFailed();
    const std::string& getDownloadingThemeTag() const { return s_DownloadingThemeTag; }
    qx::ProgressTimer* getDownloadProgressBar() const { return p_DownloadProgressBar; }
    // The registered window's bar box, or nothing.
    qx::Node* getDownloadBarBox() const;

    // ---- friends and NPC markers (AdventureMapLayerFriends.cpp) ----
    // Friends of the social network: while the player is logged in the map asks the server where they stand
    // on this map ("facebook/getfacebookfriendstopchallenges.php") and puts their pictures and first names
    // on those stages. On the main map six NPC friends stand around the player's progress; their stages are
    // kept in the store and move only forward, at most once every kNpcRepositionSeconds.
    static constexpr const char* kFriendsEndpoint = "facebook/getfacebookfriendstopchallenges.php";
    static constexpr const char* kFriendsReplyTag = "POLL_FRIEND_FROM_SERVICE";
    static constexpr const char* kAvatarEvent = "facebookAvatar";
    static constexpr const char* kSyncFinishedEvent = "finished_sync_information";
    static constexpr const char* kNpcPositionListKey = "npcPositionList";
    static constexpr const char* kNpcLastRepositionTimeKey = "npcLastRepositionTime";
    static constexpr const char* kFakeFriendsParamsKey = "fakeFriendsParamsFromServer";
    static constexpr int kNpcCount = 6;
    static constexpr int kNpcRepositionSeconds = 1200;

    // The login and logout reactions: the connect button shows the state; a login also shows the player's
    // picture and asks for the friends (once while a request is on its way).
    void didLoginToFacebook(qx::Ref* object = nullptr);
    void didLogoutFromFacebook(qx::Ref* object = nullptr);
    // The connect button: the social-network login, or a message when the device is offline.
    void connectToFB();
    void onFBPressed();
    void toggleFacebookButtonState(bool enabled);
    void pollFriendDataFromServer();
    // The friends reply: replaces the friend list (an empty one for a failed or unreadable reply).
    void responsePollFriendDataFromServer(qx::Ref* reply);
    void loadFriendsImages();
    void addFBFriendsToMap();
    void refreshFBFriendsForChapter(int chapter);
    // The player's own picture: the saved one, else downloaded into the player marker's picture.
    void loadFacebookImage();
    void loadAvatarImage(const std::string& address, qx::Sprite* target);
    void setAvatarTexture(qx::Ref* reply);
    // The server's sync information arrived after a connect from the map: the map opens again.
    void onFinishedFacebookSync(qx::Ref* object = nullptr);
    // The server's fake-friend settings kept in the store: a member missing or of another type keeps its
    // value (logged).
    void pollFakeFriendsDataFromUserPrefs();
    bool shouldAddFakeFriends() const;
    void handleNpc();
    void initNpcFriends();
    void calcNpcFriendsPosition();
    bool shouldAdvanceNpc() const;
    void updateNpcLastRepositionTime();
    std::string getLastNpcUpdatePositionTime() const;
    void placeNpcFriends();
    void refreshNpcForChapter(int chapter);
    bool areNpcFriendsEnabled() const { return b_NpcFriendsEnabled; }
    bool isUsingServerNpcPositions() const { return b_UseServerNpcPositions; }
    int getServerNpcPosition(int npc) const { return npc >= 0 && npc < kNpcCount ? n_ServerNpcPositions[npc] : -1; }
    // The NPCs (AdventureMapNpc) in their table order; an NPC off every stage stands on -1.
    qx::Array* getNpcFriends() const { return p_NpcFriends; }
    // The friends (FacebookFriendData) of the last reply; nothing before the first.
    qx::Array* getFBFriendsCollection() const { return o_FBFriendsCollection; }
    bool isPollingFriends() const { return b_IsPollingFriends; }
    qx::Sprite* getPlayerMarkerImage() const { return p_PlayerMarkerImage; }
    qx::Sprite* getAvatarTarget() const { return p_AvatarTarget; }

    // ---- first-time experiences (AdventureMapLayerFirstExperience.cpp) ----
    // The tutorial over the map (z kFirstExperienceZOrder, see AdventureMapFirstExperienceLayer): touches
    // stay off and promotions stay hidden while it runs; it ends with its skip, its play, the back key or the
    // close of the challenge window it opened. It draws over that window (z 100), whose PLAY and SKIP wait for
    // its screens; when it ends, a window still open has them back.
    static constexpr int kFirstExperienceZOrder = 101;
    // The one-time popup about buying chapters (z kSkipChaptersPopupZOrder): the player taps GOT IT
    // (kSkipChaptersGotItTag) or X (kSkipChaptersCloseTag); either closes it.
    static constexpr int kSkipChaptersPopupZOrder = 17;
    static constexpr int kSkipChaptersPopupTag = 241311;
    static constexpr int kSkipChaptersGotItTag = 241312;
    static constexpr int kSkipChaptersCloseTag = 241313;
    virtual void startFirstTimeExperience();
    virtual void dispSkipChaptersFirstExperience();
    // The tutorial's callbacks: its skip, the stage hint's press, the play hint's press.
    void finishFirstTimeExperience();
    void stagePressedOnFirstExperience();
    void onPlayChallengePressedFromFirstExperience();
    // The two pages after a first challenge on a map other than the main map (the stage unlock calls it).
    void startChallengeCompleteFirstTimeExperience();
    void onFirstChallengeCompleteContinuePressed();
    void startBronzeChallengesForChapterCompleteFirstTimeExperience();
    void onSkipChaptersPopupClosed(qx::Ref* sender = nullptr);
    AdventureMapFirstExperienceLayer* getFirstExperienceLayer() const { return p_FirstExperienceLayer; }
    bool isDuringFirstExperience() const { return b_IsDuringFirstExperience; }

protected:
    AdventureMapLayer() = default;
    explicit AdventureMapLayer(const std::string& mapTag) : s_MapTag(mapTag) {}
    // The map's scene: the layer, made current in the challenge manager; nothing when it fails.
    static qx::Scene* sceneWithLayer(AdventureMapLayer* layer, const std::string& mapTag);
    void initView();
    // The map's layout file ("chapters", ...); an empty dictionary when it is missing.
    qx::Dictionary* readLayout() const;
    qx::Array* readLayoutChapters() const;
    qx::Array* readLayoutChaptersFromFile() const;
    void standUpright(qx::Node* node);
    // Holds these pictures (full paths) decoded while the map is up, so one swapped in later (a sign's other look,
    // the menu arrow's turn) is never decoded again in its frame after the cache's bound let it go; each is asked
    // for once however often its chapter is built.
    void holdPicturesWhileUp(const std::vector<std::string>& pictures);
    // The window of the stage's current challenge comes after the tap's delay or the tutorial's next step: its
    // banner, halo, egg and stage, and the download bar when its machine is not on the device, are held from now.
    void decodeChallengeWindowAhead(AdventureMapStage* stage);
    // The pictures of the download bar a challenge window shows while its machine comes.
    std::vector<std::string> downloadBarPictures();
    // The full paths of these map pictures (names as createMapSpriteWithName takes them).
    std::vector<std::string> mapPicturePaths(const std::vector<std::string>& names);
    void setStageSlot(int index, AdventureMapStage* stage);
    void frameUpdateInertia(float dt);
    void frameUpdateChapterInView();
    // The map's parts, each called once from the view's build or the frame (see their sections).
    void initMenus();
    void frameUpdateCounters(float dt);
    void initMapDecorations();
    void initSpecialAreas();
    void addSpecialAreasForChapter(int chapter, qx::Sprite* chapterBg);
    void frameUpdateZoom(float dt);
    void frameUpdateDownloads();
    // Which first-time experience the entry starts, if any.
    void handleFirstTimeExperiencesOnEntry(bool pending);

    float f_ResolutionScale = 1.f;
    qx::Array* p_Stages = nullptr;
    qx::Array* p_Gates = nullptr;
    qx::Array* p_UIElements = nullptr;
    qx::Array* p_MiscElements = nullptr;
    qx::Node* p_World = nullptr;
    qx::Size sz_WinSize;
    int n_LastTouchX = 0;
    int n_TouchBeganX = 0;
    float f_LastWorldRotation = 0.f;
    float f_RotationSpeed = 0.f;
    float f_RotationFriction = 0.8f;
    bool b_GateTouched = false;
    bool b_IsTouching = false;
    bool b_RotatingForward = false;
    bool b_IsBusy = true;
    float f_WorldCircumference = kWorldCircumference;
    float f_MinWorldRotation = 0.f;
    float f_MaxWorldRotation = 0.f;
    bool b_IsTouchEnabled = true;
    int n_PlayerCurrentStage = 0;
    int n_LastUnlockedStageNumber = 0;
    int n_LastVisitedStageIndex = 0;
    int n_CurrentChapter = 0;
    int n_MaxChapterSeen = 0;
    qx::Vec2 pt_TouchBegan;
    qx::Vec2 pt_TouchEnded;
    float f_TouchTravel = 0.f;
    int n_FirstPreloadedChapter = 0;
    int n_LastPreloadedChapter = 0;
    int n_FirstLoadedChapter = 0;
    int n_LastLoadedChapter = 0;
    int n_LoadedChapterCount = 0;
    AdventureMapStage* p_SelectedStage = nullptr;
    bool b_ChallengeWindowPending = false;
    int n_TuneChapter = -1;
    bool b_IsMusicEnabled = true;
    int n_ChapterCount = 0;
    std::string s_MapTag = kStage;
    qx::Sprite* p_PlayerMarkerImage = nullptr;
    qx::Size sz_PlayerImage;
    bool b_NpcFriendsEnabled = false;

    // ---- fields of the top bar, the bottom menu, the stores and the sounds ----
    void initTopBar();
    void initBottomMenu();
    void animateBuyBtns();
    void playMapEffect(const char* name);
    void fitTopBarLabel(qx::LabelBMFont* label, float width, float height);
    qx::Sprite* addUIElement(qx::Node* parent, const char* picture, int tag, int zOrder);
    qx::Vec2 menuButtonPosition(int index, bool open) const;
    // The four menu buttons, 0.1 s after the menu starts opening or closing, to their open or closed places.
    void moveMenuButtons(bool open);
    // The lobby, buy, connect and info buttons by index (0 to 3), else nullptr.
    qx::Sprite* getMenuButton(int index) const;
    // The shadow when it is still up, else a new one under the store.
    qx::Node* addStoreShadow(qx::Node* shadow);
    void takeDownCoinStore(bool keepShadow);
    void takeDownBlackDiamondStore();
    qx::Sprite* p_TopBar = nullptr;
    qx::LabelBMFont* p_BalanceLabel = nullptr;
    qx::LabelBMFont* p_GemsLabel = nullptr;
    qx::LabelBMFont* p_BlackDiamondsLabel = nullptr;
    qx::LabelBMFont* p_LevelLabel = nullptr;
    qx::Sprite* p_MoreCoinsButton = nullptr;
    qx::Sprite* p_MoreGemsButton = nullptr;
    qx::Sprite* p_MoreBlackDiamondsButton = nullptr;
    // Runs the black-diamond animation forever.
    qx::Sprite* p_BlackDiamondGlow = nullptr;
    qx::Sprite* p_HomeButton = nullptr;
    qx::Sprite* p_MenuButton = nullptr;
    qx::Sprite* p_MenuBackground = nullptr;
    qx::Sprite* p_MenuCaption = nullptr;
    qx::Sprite* p_LobbyButton = nullptr;
    qx::Sprite* p_BuyButton = nullptr;
    qx::Sprite* p_ConnectButton = nullptr;
    qx::Sprite* p_InfoButton = nullptr;
    bool b_IsMenuOpen = false;
    bool b_IsMenuIdle = true;
    bool b_IsConnectEnabled = true;
    double d_ShownBalance = 0.0;
    double d_ShownGems = 0.0;
    double d_ShownBlackDiamonds = 0.0;
    int n_ShownLevel = 0;
    // The stores and their shadows are children of the map (not held).
    CoinStoreLayer* p_CoinStore = nullptr;
    qx::Node* p_CoinStoreShadow = nullptr;
    bool b_IsCoinStoreOpen = false;
    bool b_OpenGemsTab = false;
    BlackDiamondStoreLayer* p_BlackDiamondStore = nullptr;
    qx::Node* p_BlackDiamondStoreShadow = nullptr;
    bool b_IsBlackDiamondStoreOpen = false;

    // ---- fields of the decorations ----
    // Chapter-5 butterfly 0, 1 or 2, built again after each flight.
    void buildChapter5Butterfly(int which);
    // The layer's timers of the chapters' decorations: (chapter, key).
    std::vector<std::pair<int, std::string>> v_ChapterTimers;

    // ---- fields of the special areas ----
    struct NeonArea;
    static const NeonArea kEasterTree;
    static const NeonArea kHauntedHouse;
    static const NeonArea kDragonLair;
    // The area, its sign (first picture, blinking) and the sign's area, each in place of its earlier build.
    void addNeonArea(qx::Sprite* chapterBg, const NeonArea& spec, qx::Sprite*& area, qx::Sprite*& sign,
                     bool& firstShown, qx::Sprite*& signArea, void (AdventureMapLayer::*blink)());
    void addEasterAdOns(qx::Sprite* chapterBg);
    void addHalloweenAdOns(qx::Sprite* chapterBg);
    void addVolcanoAddOns(qx::Sprite* chapterBg);
    void addSpaceAdOns(qx::Sprite* chapterBg);
    void addBackToMainMapSignFromChapter(int chapter);
    // An invisible touch area of that texture rectangle and size on the chapter picture, in place of the old one
    // among the misc elements.
    qx::Sprite* addTouchArea(qx::Sprite* chapterBg, qx::Sprite* old, const qx::Size& rect, const qx::Size& size,
                             float rotation, const qx::Vec2& at, int tag);
    // A sign sprite, held by the layer (it is swapped at every blink).
    qx::Sprite* addSign(qx::Sprite* chapterBg, qx::Sprite* old, const std::string& picture, const qx::Vec2& at);
    // The piece takes the old one's place among the misc elements.
    void replaceMiscElement(qx::Sprite* old, qx::Sprite* piece);
    void blinkSign(qx::Sprite*& sign, bool& firstShown, const char* first, const char* second);
    bool onSpecialAreaPressed(qx::Node* element);
    void zoomIntoArea(qx::Sprite* area, const char* sound, float seconds, const std::string& tag);
    void coverWithBlack(float seconds);
    // The take-off's smoke, sound, fire, black and switch, to the space map or (leaving) back to the world map.
    void takeOff(qx::Sprite* ship, bool leaving);
    void turnWorldTowardStage(int stage);
    void endEggFlight(qx::Node* egg);
    void releaseSpecialAreas();

    qx::Sprite* p_EasterTreeArea = nullptr;
    qx::Sprite* p_EasterSignArea = nullptr;
    qx::Sprite* p_EasterSign = nullptr;
    bool b_EasterSignGreen = false;
    qx::Sprite* p_HauntedHouseArea = nullptr;
    qx::Sprite* p_HalloweenSignArea = nullptr;
    qx::Sprite* p_HalloweenSign = nullptr;
    bool b_HalloweenSignGreen = false;
    qx::Sprite* p_DragonLairArea = nullptr;
    qx::Sprite* p_DragonLairSignArea = nullptr;
    qx::Sprite* p_DragonLairSign = nullptr;
    bool b_DragonLairSignNormal = false;
    qx::Sprite* p_Spaceship = nullptr;
    qx::Sprite* p_SpaceshipPedestal = nullptr;
    qx::Sprite* p_SpaceshipGemButton = nullptr;
    qx::Sprite* p_BackSignStatic = nullptr;
    qx::Sprite* p_BackSignLit = nullptr;
    qx::Action* p_BackSignBlinkAction = nullptr;
    bool b_IsEnteringSpaceship = false;
    bool b_IsLeavingSpaceship = false;
    qx::Sprite* p_BackToMapSignArea = nullptr;
    qx::Sprite* p_BackToMapSign = nullptr;
    bool b_BackToMapSignOn = false;
    bool b_EggFlightOpenedGallery = false;
    qx::Vec2 pt_ZoomCenter;
    float f_ZoomTargetScale = 1.f;
    bool b_IsZooming = false;
    qx::Node* p_ZoomNode = nullptr;
    int n_SpaceTuneEffect = 0;
    qx::String* p_BackToMapTag = nullptr;

    // ---- fields of the gates, unlocks and chapter completion ----
    // Registers the frames "<base>_<first>" to "<base>_<last>" from the map's pictures.
    void registerMapFrames(const char* base, int first, int last);
    qx::Vec2 worldPosition(const qx::Node* node) const;
    // The stage for a global index: its chapter picture's child (nothing while that chapter is not built).
    AdventureMapStage* stageNodeForIndex(int index) const;
    void setUnlockStages(AdventureMapStage* from, AdventureMapStage* to);
    // Short of gems for a purchase: the message is logged and the store opens on its gems page.
    void openGemStoreShortOfGems(const char* message);
    void finishStageUnlock();
    // The chapter's reward the banner still owes: credited once (OwedPrizes).
    void creditChapterReward();
    qx::Node* p_GatePopupContainer = nullptr;
    qx::Sprite* p_GatePopupGate = nullptr;
    qx::Dictionary* p_GateParts = nullptr;
    AdventureMapStage* p_UnlockFromStage = nullptr;
    AdventureMapStage* p_UnlockToStage = nullptr;
    qx::Sprite* p_StageCompleteToolTip = nullptr;
    bool b_IsStageCompleteToolTipShown = false;
    bool b_ChapterRewardPending = false;
    int n_ChapterRewardChapter = 0;

    // ---- fields of the challenge windows and downloads ----
    void stopObservingDownloads();
    AdventureModeChallengeProgressPopup* p_ChallengePopup = nullptr;
    bool b_ShowingSkippedExperience = false;
    std::string s_DownloadingThemeTag;
    qx::ProgressTimer* p_DownloadProgressBar = nullptr;
    qx::SEL_CallFunc sel_OnDownloadFinished = nullptr;
    qx::SEL_CallFunc sel_OnDownloadFailed = nullptr;

    // ---- fields of the friends and NPC markers ----
    // The construction's part: the friend dictionaries and the notices of the replies and the sync; and
    // their end (the map left or gone).
    void initFriends();
    void removeFriendsObservers();
    void releaseFriends();
    // The connect button becomes that picture (in its place and with its tag in the menu).
    void replaceConnectButton(const std::string& picture, float scale);
    // The index of a stage slot, or -1 when the index is none of this map's slots.
    int stageSlotOrNone(int index) const;
    void showNpcMarkers(bool onlyInView, int firstStage, int endStage);

    qx::Array* o_FBFriendsCollection = nullptr;
    qx::Dictionary* p_FriendIdsByKey = nullptr;
    qx::Dictionary* p_FriendImagesByKey = nullptr;
    bool b_FriendsDataChanged = false;
    bool b_IsPollingFriends = false;
    qx::Array* p_NpcFriends = nullptr;
    int n_ServerNpcPositions[kNpcCount] = {1, 1, 1, 1, 1, 1};
    bool b_UseServerNpcPositions = false;
    qx::Sprite* p_AvatarTarget = nullptr;

    // ---- fields of the first-time experiences ----
    AdventureMapFirstExperienceLayer* p_FirstExperienceLayer = nullptr;
    bool b_IsDuringFirstExperience = false;
    // The entry unlocked stage index 1: the offers wait.
    bool b_SecondStageUnlockedOnEntry = false;
    ModalLayer* p_SkipChaptersPopup = nullptr;

private:
    // Degrees in one radian, for the wheel's angles and the pictures turned to face its centre.
    static constexpr float kDegreesPerRadian = 57.29578f;
    // The layout's chapters, read once (held).
    mutable qx::Array* _layoutChapters = nullptr;
    // The map's pictures as found (its own folder, else the main map's) and the decorations' frames, kept for
    // the visit.
    std::unordered_map<std::string, std::string> _picturePaths;
    qx::Dictionary* _decorationFrames = nullptr;
    bool _leaving = false;
    bool _createdPosted = false;
    // The pictures held decoded while the map is up (holdPicturesWhileUp), and those asked for.
    qx::PicturesAhead _picturesAhead;
    std::vector<std::string> _heldPictures;
};
