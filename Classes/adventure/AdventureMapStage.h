#pragma once
// One stage of an adventure map: the location icon with its number, three medals (bronze, silver, gold) for
// the stage's three challenges, the lock, the unlock animation, and the markers of the player and of up to
// five friends standing on it. The map places it; the player taps the icon (isStagePressed, then
// onStagePressed) to see the stage's current challenge (showCurrentChallenge), and the challenge window's
// play opens it (startCurrentChallenge). A tap on the markers (isPlayerMarkerPressed, then
// onPlayerMarkerPressed) fans the friends out with their names, a second tap gathers them. Making one marks
// that the player is on the challenges' road (g_isInChallenge) until the lobby clears it.

#include <string>
#include <vector>

#include "nodes/Node.h"

namespace qx {
class Array;
class LabelBMFont;
class ParticleSystemQuad;
class Sprite;
class String;
}  // namespace qx

class AdventureModeChallenge;

enum ADVENTURE_MAP_STAGE_MEDAL_TYPE {
    ADVENTURE_MAP_STAGE_MEDAL_BRONZE = 0,
    ADVENTURE_MAP_STAGE_MEDAL_SILVER = 1,
    ADVENTURE_MAP_STAGE_MEDAL_GOLD = 2,
};

class AdventureMapStage : public qx::Node {
public:
    // The window of the stage's challenge opens this long after the tap.
    static constexpr float kShowChallengeDelay = 0.3f;
    // The set whose pictures, fonts and particles stand in for a map's missing ones.
    static constexpr const char* kFallbackMapTag = "adventure_world";
    static constexpr int kMaxFriendMarkers = 5;
    // Friend marker i carries kFriendMarkerTag + i.
    static constexpr int kFriendMarkerTag = 777;
    // The shatter sprite of the unlock animation.
    static constexpr int kShatterTag = 555;
    // The halo "popup-medal_halo" over the medal of the stage's current challenge.
    static constexpr int kMedalHaloTag = 23110010;
    // A friend's name label on its picture and then on its marker; the bobbing action of a marker.
    static constexpr int kFriendNameTag = 0;
    static constexpr int kBobbingActionTag = 0;
    static constexpr int kShatterFrames = 20;
    // A friend's name on the map: the first kFriendNameCharacters characters of the first name, then "."
    // when it is longer; counted in characters, so a cut never splits one.
    static constexpr size_t kFriendNameCharacters = 5;
    static std::string shortFriendName(const std::string& firstName);

    // Nothing when it cannot initialise.
    static AdventureMapStage* createWithMapTag(const std::string& mapTag);
    // Every picture a stage of the map shows or keeps for its unlock: its icons, medals, marker, the player's
    // stand-in picture, the halo and the lock's shatter frames (each the map's own, else the main map's).
    static std::vector<std::string> pictures(const std::string& mapTag);
    virtual bool initWithMapTag(const std::string& mapTag);
    ~AdventureMapStage() override;

    // ---- stage and challenges ----------------------------------------------------------------------
    virtual void changeStageState(bool enabled);
    // The 1-based number; binds the challenges of stage number - 1.
    virtual void setStageNumber(int number);
    virtual int getStageNumber() const { return n_StageNumber; }
    virtual void showStageNumber();
    // Index 0 bronze, 1 silver, 2 gold; sets the medals, the lock and the complete flag.
    virtual void setChallenges(qx::Array* challenges);
    virtual qx::Sprite* createStageSpriteWithName(const std::string& name);
    virtual qx::LabelBMFont* createStageFontWithName(const std::string& fontName, const std::string& text);
    virtual qx::String* getStageImageFullPathWithName(const std::string& name);
    virtual qx::ParticleSystemQuad* createStageParticleSystem(const std::string& name);

    int getNumberOfChallenges() const;
    AdventureModeChallenge* getChallengeForMedal(int medal) const;
    bool isLocked() const { return b_IsLocked; }
    bool isComplete() const { return b_IsComplete; }
    bool isLastStageVisited() const;
    void setAngleOnWorldMap(float degrees) { f_AngleOnWorldMap = degrees; }
    float getAngleOnWorldMap() const { return f_AngleOnWorldMap; }
    void setIsInView(bool inView) { b_IsInView = inView; }
    bool getIsInView() const { return b_IsInView; }
    const std::string& getMapTag() const { return s_MapTag; }

    // ---- display -----------------------------------------------------------------------------------
    void changeBtnStageToEnabled(bool enabled);
    void changeToPressedState(bool pressed);
    void changeMedalState(int medal, bool achieved);
    void onStagePressed();
    // The point in world coordinates: on the icon, or up to half its height above it.
    bool isStagePressed(const qx::Vec2& worldPoint) const;
    void playUnlockAnimation();
    void playBuildUpParticle();
    void playTeleportParticle();
    void playParticleGlowOnce();
    void playTeleportFromSound();
    void playTeleportToSound();
    void playBreakingSound();
    void playBuildUpSound();
    // The halo "popup-medal_halo" over the medal of the stage's current challenge (kMedalHaloTag).
    void markCurrentChallenge();

    // ---- the current challenge -----------------------------------------------------------------------
    // The manager's current challenge of the stage, opened in its machine or bonus game.
    void startCurrentChallenge();
    // After kShowChallengeDelay, the window of the stage's current challenge at the icon.
    void showCurrentChallenge();
    // The tutorial's step: the window of the stage's current challenge at once, its buttons off.
    void showCurrentChallengeForFirstExperience();
    // Empty for a stage without challenges.
    std::string getCurrentChallengeThemeTag() const;

    // ---- the player's and the friends' markers -------------------------------------------------------
    void setPlayerMarkerImage(qx::Sprite* picture);
    void addFriendImageSprite(qx::Sprite* picture, const std::string& name);
    void showFriendPlayersMarkerImages();
    void processVisibilityOfFriendsNames();
    void addRepeatForeverForMarker(qx::Node* marker, float duration, float pause);
    void startMovementForAGroupOfMarkers();
    void showPlayerMarker(bool instant);
    void animatePlayerMarkerAppearance(bool instant);
    void hidePlayerMarker();
    void animatePlayerMarkerDisappearance();
    void hardHidePlayerMarker();
    bool isPlayerMarkerPressed(const qx::Vec2& worldPoint) const;
    void onPlayerMarkerPressed();
    void handleSingleFriendMarkerPressed();
    void groupPlayerMarkers();
    void spreadPlayerMarkers();

    qx::Sprite* getStageIcon() const { return p_StageIcon; }
    qx::Sprite* getMedal(int medal) const;
    qx::Sprite* getPlayerMarker() const { return p_PlayerMarker; }
    qx::Sprite* getCurrentChallengeHalo() const { return p_CurrentChallengeHalo; }
    qx::LabelBMFont* getStageNumberLabel() const { return p_StageNumberLabel; }
    qx::Array* getFriendMarkers() const { return p_FriendMarkers; }
    bool areMarkersSpread() const { return b_MarkersSpread; }
    bool isMarkerAnimationBusy() const { return b_MarkerAnimationBusy; }
    float getScaleFactor() const { return f_ScaleFactor; }

protected:
    AdventureMapStage() = default;
    AdventureModeChallenge* currentChallenge() const;
    qx::Vec2 iconWorldPosition() const;
    // Replaces the challenges array; complete and locked start false.
    void replaceChallenges(qx::Array* challenges);
    qx::Sprite*& medalSlot(int medal);

    float f_ScaleFactor = 1.f;
    qx::Array* p_Challenges = nullptr;
    qx::Array* p_FriendMarkers = nullptr;
    qx::Array* p_PendingFriendPictures = nullptr;
    // The friends' name labels, held while they move from picture to marker; released with the node.
    qx::Array* p_FriendNameLabels = nullptr;
    qx::Sprite* p_StageIcon = nullptr;
    qx::Sprite* p_BronzeMedal = nullptr;
    qx::Sprite* p_SilverMedal = nullptr;
    qx::Sprite* p_GoldMedal = nullptr;
    qx::Sprite* p_PlayerMarker = nullptr;
    qx::Sprite* p_CurrentChallengeHalo = nullptr;
    qx::LabelBMFont* p_StageNumberLabel = nullptr;
    std::string s_MapTag;
    int n_StageNumber = 0;
    float f_AngleOnWorldMap = 0.f;
    bool b_IsComplete = false;
    bool b_IsLocked = false;
    bool b_IsInView = false;
    bool b_MarkersSpread = false;
    bool b_MarkerAnimationBusy = false;
    bool b_FriendNamesVisible = true;
    qx::Size m_DefaultPictureSize;

private:
    void buildSprites();
    void preloadAnimations();
    qx::Sprite* replaceIcon(const std::string& name);
    void playParticle(const std::string& name, int zOrder);
    qx::Vec2 markerRestingPosition(const qx::Node* marker) const;
};
