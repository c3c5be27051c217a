#pragma once
// The Easter adventure map ("adventure_easter"): one chapter of seven stages on one picture. Each stage won
// gives a bunny of the collection "EASTER_2015_COLLECTION_TAG": it flies out of the stage to its place on the
// picture, idles there and speaks when tapped (a tap on a bunny, the sprites of getCollectedBunnies()); the
// counter (tag kCounterTag) shows how many of the seven are held. The seventh completes the chapter: the
// reward popup (layer kChapterCompleteLayerTag) pays it with its OK button (kWowOkButtonTag), then the closing
// popup's OK or X (kCompleteOkButtonTag, kCompleteCloseButtonTag) gives the map back. After the first and the
// fifth bunny a notice comes first (layer kBunnyNoticeLayerTag, OK kNoticeOkButtonTag or X
// kNoticeCloseButtonTag). The first visit zooms into the picture, brings the player's marker in and shows the
// intro popup (layer kIntroLayerTag, OK kIntroOkButtonTag or X kIntroCloseButtonTag). The back button
// (kBackButtonTag, a picture on the chapter) and the blinking exit sign's area (kExitSignAreaTag) zoom into the
// button and open the world map; the home button goes to the lobby as on every map. Game thread only.

#include <new>
#include <string>
#include <vector>

#include "adventure/AdventureMapLayer.h"
#include "base/Selectors.h"

namespace qx {
class Animation;
class Array;
class Dictionary;
class Menu;
class Scene;
class Sprite;
}  // namespace qx

class AdventureMapEasterLayer : public AdventureMapLayer {
public:
    static constexpr const char* kMapTag = "adventure_easter";
    static constexpr const char* kCollectionTag = "EASTER_2015_COLLECTION_TAG";
    static constexpr int kBunnyCount = 7;
    // Children of the map.
    static constexpr int kIntroLayerTag = 456;
    static constexpr int kBunnyNoticeLayerTag = 457;
    static constexpr int kChapterCompleteLayerTag = 458;
    static constexpr int kCounterTag = 87686;
    // The counter's label on the counter, the popups' frames and menus on their layers, a flying bunny's stars.
    static constexpr int kInnerTag = 0;
    // The buttons the player presses.
    static constexpr int kIntroOkButtonTag = 2413101;
    static constexpr int kIntroCloseButtonTag = 2413102;
    static constexpr int kNoticeOkButtonTag = 2413103;
    static constexpr int kNoticeCloseButtonTag = 2413104;
    static constexpr int kWowOkButtonTag = 2413105;
    static constexpr int kCompleteOkButtonTag = 2413106;
    static constexpr int kCompleteCloseButtonTag = 2413107;
    static constexpr int kBackButtonTag = 2413108;
    static constexpr int kExitSignAreaTag = 2413109;
    static constexpr float kSignBlinkSeconds = 0.7f;
    static constexpr float kBunnySpeechCooldown = 0.5f;

    static AdventureMapEasterLayer* create() { return qx::createWith(new (std::nothrow) AdventureMapEasterLayer()); }
    // The Easter map alone in a new scene, made the challenge manager's current map.
    static qx::Scene* scene() { return sceneWithLayer(create(), kMapTag); }
    // The Easter map that initialised last while it lives, else nothing.
    static AdventureMapEasterLayer* instance();
    ~AdventureMapEasterLayer() override;
    bool init() override;
    void update(float dt) override;

    // ---- the bunnies ----
    // Item and title of bunny i (0 to 6, of stage i + 1); empty outside.
    static std::string getBunnyItemName(int i);
    static std::string getBunnyCollectedWinTitleForChallengeCompleteScreenInMachineForStage(int stageIndex);
    // Its place on chapter 0's picture; (0, 0) outside 0 to 6.
    static qx::Vec2 getBunnyPlace(int i);
    // The bunnies the collection holds.
    static int getHowMuchBunniesCollected();
    qx::Array* getCollectedBunnies() const { return p_CollectedBunnies; }
    qx::Sprite* getBunniesProgress() const { return p_BunniesProgress; }
    qx::Sprite* getEasterBackButton() const { return p_EasterBackButton; }
    qx::Sprite* getEasterExitSign() const { return p_EasterExitSign; }
    qx::Sprite* getEasterExitSignArea() const { return p_EasterExitSignArea; }
    qx::Sprite* getFakePlayerMarker() const { return p_FakePlayerMarker; }
    bool isEasterSequenceRunning() const { return b_IsEasterSequenceRunning; }
    void addCollectedBunniesToBG(qx::Sprite* chapterBg);
    void updateBunniesCollectedLabel();
    void addBunnyOnStageComplete();
    void showChallengeCompleteScreenAfterSpecificNumberOfBunniesCollected(int n);
    void onChallengeCompleteScreenClose(qx::Ref* sender = nullptr);
    void animateBunnyAppearanceFromStage();
    void makeBunnyAppearFromPosition(AdventureMapStage* stage, int i);
    void addAnimationForBunny(qx::Sprite* sprite, int i, float delay);
    // The names of bunny i's picture and its animation's frames (createMapSpriteWithName's names).
    static std::vector<std::string> bunnyPictureNames(int i);
    void playSoundBunnySpeach(int i);
    bool processBunnyCollectedPressed();
    void enforceStagesStateWithCollectedBunnies();

    // ---- the first visit ----
    void enterPlayerMarkerIntoMap();
    qx::Sprite* createFakePlayerMarker();
    void showIntroScreen();
    // The intro screen's pictures, decoded ahead as the marker enters the map.
    std::vector<std::string> introPictures();
    void onIntroScreenPressed(qx::Ref* sender = nullptr);
    void hideFakePlayerMarker();
    void fakeUnlockFirstStage();
    void onSpecialEventEnded();

    // ---- the chapter's reward ----
    void showWowWowWowPopup();
    void createStarImplostionParticleOnChapterCompleteWinScreen();
    void playSoundRandomFireworksEffect();
    void showBalanceToolWithChapterCompleteReward(qx::Ref* sender = nullptr);
    void showChapterCompletePopUp();
    void onChapterCompleteExperienceClosed(qx::Ref* sender = nullptr);

    // ---- the way back ----
    void addBackToAdventureMapButton();
    void addBlinkingNeonToExitMapButton();
    bool processEasterMiscElementsTouch();
    bool isEasterMiscElementPressed(qx::Node* element) const;
    void zoomInOnHouse();
    void zoomInOnHouseCallBlock();
    void onBackToMapPressed();

    // ---- the base map's operations ----
    void loadPlayerMarkerAfterNoSpecialEventOccur() override;
    void startFirstTimeExperience() override;
    void playBackgroundTuneForChapter(int chapter) override;
    void unlockNewChapter() override;
    void unlockNewStage() override;
    void setPlayerMarker() override;
    bool processAnyElementTouch() override;
    bool processMiscElementsTouch() override;
    void blinkNeonBackToMapSign() override;
    void onHomePressed() override;
    void exit() override;
    void restart() override;
    void handleSpecialEventsOnEnter() override;
    void completeChapter() override;
    AdventureMapStage* createStage() override;
    void rotateStageToFaceCenter(AdventureMapStage* stage, qx::Sprite* chapterBg) override;
    void addEffects(qx::Dictionary* effects, int chapter, qx::Sprite* chapterBg) override;
    float getChapterWidth(int chapter) override;

protected:
    AdventureMapEasterLayer();

private:
    // A popup's button: its pictures' paths, its tag, its place in fractions of its popup's size.
    struct Button {
        std::string normal;
        std::string pressed;
        int tag;
        float x, y;
    };
    // A menu at the popup's origin with these buttons, each calling the handler; not added yet.
    qx::Menu* menuOfButtons(qx::Node* on, const std::vector<Button>& buttons, qx::SEL_MenuHandler handler);
    // The picture on chapter 0's picture at z order 1; nothing without either.
    qx::Sprite* addToChapterPicture(const std::string& name, const qx::Vec2& at, int tag);
    // Each bunny due by the progress that the collection lacks, but the one this entry's event animates.
    void addDueBunnies();
    void addBunnyIfMissing(const std::string& item);
    qx::Sprite* createBunnySprite(int i);
    qx::Animation* cacheFrames(const std::vector<std::string>& names, float delayPerFrame);
    void startBunnyAnimation(qx::Dictionary* pieces);
    void scheduleSignBlink();

    float f_LabelScale = 1.f;
    qx::Size sz_ScreenSize;
    bool b_IsEasterSequenceRunning = false;
    qx::Sprite* p_FakePlayerMarker = nullptr;
    float f_BunnySpeechCooldown = 0.f;
    qx::Array* p_CollectedBunnies = nullptr;
    qx::Array* p_EasterMiscElements = nullptr;
    qx::Sprite* p_BunniesProgress = nullptr;
    qx::Sprite* p_EasterBackButton = nullptr;
    qx::Sprite* p_EasterExitSign = nullptr;
    qx::Sprite* p_EasterExitSignArea = nullptr;
    bool b_EasterExitSignPurpleNext = false;
};
