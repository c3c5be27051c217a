#pragma once
// The bonus game of the "haunted" machine (bonus number 17), the trick-or-treat trampoline. How it is
// played: press Go on the instructions popup (tag kGoButtonTag), then turn the trampoline with the left
// and right buttons (tags kLeftButtonTag and kRightButtonTag, a menu at -260) as the items fall onto it,
// one a second (now and then after two). The trampoline sends each item into the bucket on the side it
// faces when the item lands. Treats (the candies and the candy clock) belong on the right, tricks (spider,
// bat, toilet paper and the trick clock) on the left. A regular item in its own bucket scores 3 x 5,
// in the other one 5; a clock item in its own bucket stops the clock for 3 s (nothing elsewhere). Twelve
// regular items sorted right in a row pause the game for 5 s and double every payout from then on, once a
// game. The clock runs 30 s (plus its stops); 4 s after it runs out the score goes back through the bonus
// base (capped at 8000).
//
// No physics: every motion is an action. Pictures are the "haunted" machine's ("<name>_haunted"), a
// missing one is logged and stands as an empty sprite of the art's size; sounds are the machine's. Every
// draw goes through RandomSource.

#include <string>
#include <vector>

#include "bonus/arcade/BonusGameLayer.h"
#include "bonus/arcade/TrickOrTreatItem.h"

namespace qx {
class Animation;
class Array;
class LabelTTF;
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class TrickOrTreatTrampolineIntroLayer;

class TrickOrTreatTrampoline : public BonusGameLayer {
public:
    static constexpr const char* kStage = "haunted";
    static constexpr int kGameTime = 30;
    static constexpr int kHardModeStreak = 12;
    static constexpr float kCloseDelay = 4.f;
    static constexpr int kGoButtonTag = 1705001;
    static constexpr int kLeftButtonTag = 1705002;
    static constexpr int kRightButtonTag = 1705003;

    static TrickOrTreatTrampoline* create();
    // The machine's picture path of a name, and the picture (an empty sprite of the given size, logged,
    // when the machine lacks it).
    static std::string imagePath(const std::string& name);
    static qx::Sprite* picture(const std::string& name, const qx::Size& standIn);
    // The pictures the game and its instructions popup make sprites of as it opens (the trampoline's bounce
    // frames among them), for its opener to have decoded first.
    static std::vector<std::string> pictures();
    // The payout, draw weight and picture of an item kind.
    static int payoutOf(HAUNTED_BONUS_DROPPED_ITEMS kind);
    static const char* imageOf(HAUNTED_BONUS_DROPPED_ITEMS kind);
    static bool isClockItem(HAUNTED_BONUS_DROPPED_ITEMS kind);
    // Treats in the right-hand bucket, tricks in the left-hand one.
    static bool checkIfItemReachedCurrectBucket(bool right, HAUNTED_BONUS_DROPPED_ITEMS kind);

    bool init() override;
    ~TrickOrTreatTrampoline() override;
    void update(float dt) override;

    void preloadAnimations(const std::string& suffix);
    void initStaticAssets();
    void initTramp();
    void initBuckets();
    void showPromoScreen();
    void onPromoClosed();

    void timeCount(float dt);
    void onTimeEnds(float dt);
    HAUNTED_BONUS_DROPPED_ITEMS decideWhichItemToDrop();
    void dropItem(HAUNTED_BONUS_DROPPED_ITEMS kind);
    void bounceItemToBasket(qx::Node* sender, void* item);
    void onItemReachedBucket(qx::Node* sender, void* item);
    void continueClock();
    void darkenBG();
    void addSecondDarkLayer();
    void continueGame();
    void onBtnLeftPress(qx::Ref* sender = nullptr);
    void onBtnRightPress(qx::Ref* sender = nullptr);
    qx::Array* getAnimationForTramp(qx::Ref* sender, bool left);
    void shakeBucketOnHit(bool right);
    void stopClockFor(int seconds);
    void showScoreOnItemPickUp(int amount, bool right, bool isTime);
    void stopGame();
    void startHardMode();

    // ---- state, for the machine and tests ----------------------------------------------------------------
    int getScore() const { return score; }
    int getSecondsLeft() const { return secondsLeft; }
    int getStreak() const { return streak; }
    int getLastAward() const { return lastAward; }
    bool isFacingLeft() const { return facingLeft; }
    bool isGameOver() const { return gameOver; }
    bool isHardMode() const { return hardMode; }
    bool isClockStopped() const { return clockStopped; }
    const std::vector<TrickOrTreatItem*>& getItems() const { return items; }
    qx::LabelTTF* getScoreLabel() const { return scoreLabel; }
    qx::LabelTTF* getTimeLabel() const { return timeLabel; }
    qx::MenuItem* getLeftButton() const { return leftButton; }
    qx::MenuItem* getRightButton() const { return rightButton; }
    qx::Sprite* getTrampoline() const { return trampoline; }
    qx::Sprite* getLeftBucket() const { return leftBucket; }
    qx::Sprite* getRightBucket() const { return rightBucket; }
    TrickOrTreatTrampolineIntroLayer* getIntroLayer() const { return introLayer; }

protected:
    TrickOrTreatTrampoline() = default;
    void showTime(int before);
    // Stops the looped tick of a standing clock.
    void stopTick();

    TrickOrTreatTrampolineIntroLayer* introLayer = nullptr;
    int startScore = 0;
    int secondsLeft = kGameTime;
    int shownSeconds = 0;
    int score = 0;
    int lastAward = 0;
    int streak = 0;
    std::vector<int> itemDropOdds;
    unsigned int tickSoundId = 0;
    bool clockStopped = false;
    double nextDropIn = 0.0;
    bool facingLeft = false;
    bool gameOver = false;
    bool hardMode = false;
    // The doubled-payout transition: the game stands still and no clock stop restarts the clock.
    bool transition = false;
    bool playing = false;
    qx::LabelTTF* scoreLabel = nullptr;
    qx::LabelTTF* timeLabel = nullptr;
    qx::Size winSize;
    qx::Menu* menu = nullptr;
    qx::MenuItem* leftButton = nullptr;
    qx::MenuItem* rightButton = nullptr;
    qx::Sprite* trampoline = nullptr;
    qx::Sprite* leftBucket = nullptr;
    qx::Sprite* rightBucket = nullptr;
    qx::Sprite* leftBucketFront = nullptr;
    qx::Sprite* rightBucketFront = nullptr;
    qx::Sprite* background = nullptr;
    qx::Sprite* darkLayer = nullptr;
    qx::Sprite* scoreBar = nullptr;
    qx::Sprite* timeBar = nullptr;
    // The items falling or flying, held here until they land.
    std::vector<TrickOrTreatItem*> items;
    qx::Animation* leftBounce = nullptr;
    qx::Animation* rightBounce = nullptr;
    qx::Animation* currentBounce = nullptr;
    qx::Sprite* leftTrampoline = nullptr;
    qx::Sprite* rightTrampoline = nullptr;
};
