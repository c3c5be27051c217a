#pragma once
// The dragon-eggs gallery: a full-screen popup of the seven dragon eggs found in the adventure map's
// challenges, lying in their nest. The player taps a coloured (held) egg to make it wobble (the egg items carry
// the tags 1 to 7; grey eggs are disabled), the info button (kInfoTag) for the help page and its play button
// (kInfoPlayTag) to close it again, and the back button (kBackTag) to leave. With all seven eggs held and the
// reward not yet taken, the eggs hatch one after the other, 4 s apart, into dragons, the back button stays
// disabled, and 28 s after the start the completion popup asks for its collect button (kCollectTag), which pays
// the reward once (wallet and "didGetDragonEggsReward") and brings the back button back. From then on the
// gallery opens on the seven grown dragons.
//
// Opened by the collection zone and the adventure map's dragon lair (each adds it at z 17). Making it posts
// "EVENT_DRAGON_EGGS_ENTERED_GALLERY", its destruction "EVENT_DRAGON_EGGS_EXITED_GALLERY" (only for a gallery
// that posted the first), so the map can silence and restore its music. Art, fonts and sounds come from the
// "adventure_world" package. Rendering thread only.

#include <array>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "base/Types.h"
#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class ActionInterval;
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class Collection;

class DragonEggsGallery : public ModalLayer {
public:
    static constexpr const char* kEnteredEvent = "EVENT_DRAGON_EGGS_ENTERED_GALLERY";
    static constexpr const char* kExitedEvent = "EVENT_DRAGON_EGGS_EXITED_GALLERY";
    static constexpr const char* kStage = "adventure_world";
    static constexpr int kEggCount = 7;
    static constexpr int kBackTag = 231391;
    static constexpr int kInfoTag = 231392;
    static constexpr int kInfoPlayTag = 231393;
    static constexpr int kCollectTag = 231394;
    static constexpr float kHatchInterval = 4.f;
    static constexpr int kOverlayZOrder = 10;

    enum class Scene { COLLECTING, HATCHING, GROWN };

    static DragonEggsGallery* create();
    // The pictures the gallery opens with as the collection stands: its frame and buttons, and the eggs or the
    // grown dragons (the opener has them decoded first).
    static std::vector<std::string> pictures();
    // Those a tap or the hatching may show later: the help page, the glow, shatter, dragons and wings of the
    // hatching and the completion popup (held decoded while the gallery is up).
    static std::vector<std::string> laterPictures();
    bool init() override;
    ~DragonEggsGallery() override;

    // Called after the gallery removed itself on back; not retained (no opener registers one today).
    void registerOnBackPressedCallback(qx::Ref* target, qx::SEL_CallFunc selector);

    // ---- buttons ----------------------------------------------------------------------------------
    void onBackPressed(qx::Ref* sender = nullptr);
    void onInfoPressed(qx::Ref* sender = nullptr);
    void onInfoClosed(qx::Ref* sender = nullptr);
    // One wobble at a time for all eggs.
    void wobbleEgg(qx::Ref* item);
    void collectRewardCollectFinishedPopup(qx::Ref* sender = nullptr);

    // ---- steps of the hatching and the popup ------------------------------------------------------
    void makeAllEggsHatch();
    // The item is one of the egg items (anything else does nothing).
    void beginEggHatch(qx::Node* item);
    void breakEgg(qx::Node* sprite);
    // Index 1 to 7.
    void showDragon(int index, const qx::Vec2& point);
    void showMatureDragons();
    void showCollectionCompletePopup();
    // The balance counter's close callback.
    void closeFinishedPopup();

    // 6, 3, 4, 5, 1, 2 for eggs 1 to 6; 0 for any other index.
    static int getZorderByEggIndex(int index);
    // 1 minus 0.0, 0.21, 0.14, 0.07, 0.35, 0.28 for eggs 1 to 6; 1 minus 0.42 for any other index.
    static float getDragonScaleByEggIndex(int index);
    static std::string eggItemTag(int index);
    static qx::ActionInterval* leftWingIdleAction();
    static qx::ActionInterval* rightWingIdleAction();

    // The place of egg i (1 to 7) and of its dragon (dragon 7 stands apart from its egg).
    qx::Vec2 eggPlace(int index) const;
    qx::Vec2 dragonPlace(int index) const;

    // ---- state, for the screen's checks -----------------------------------------------------------
    Scene getScene() const { return _scene; }
    // The egg item i (1 to 7) while it is on screen, else nullptr.
    qx::MenuItem* getEggItem(int index) const;
    // The body of dragon i (1 to 7) once shown, else nullptr.
    qx::Sprite* getDragon(int index) const;
    qx::Sprite* getBackground() const { return _background; }
    qx::MenuItem* getBackButton() const { return _backButton; }
    qx::MenuItem* getInfoButton() const { return _infoButton; }
    qx::LabelBMFont* getCounterLabel() const { return _counterLabel; }
    ModalLayer* getInfoLayer() const { return _infoLayer; }
    ModalLayer* getCompletePopupLayer() const { return _completeLayer; }
    qx::MenuItem* getCollectButton() const { return _collectButton; }
    int getReward() const { return _reward; }
    bool isRewardCollected() const { return _rewardCollected; }
    bool isCompletePopupOpen() const { return _completePopupOpen; }
    bool isEggWobbling() const { return _eggWobbling; }

protected:
    DragonEggsGallery() = default;
    // The completion reward before it is made a whole amount: the dragon-eggs manager's. A test gallery
    // stands in its own amounts, as the map's challenge rewards are not on the device yet.
    virtual double collectionCompleteWin() const;

private:
    void initLoad();
    void loadDragonEggsItems();
    // Index 1 to 7 of the egg item, 0 when it is none of them.
    int eggIndexOf(const qx::Ref* item) const;
    void startWingFlaps(qx::Sprite* leftWing, qx::Sprite* rightWing, int index, float scale);
    void playEffect(const std::string& name) const;
    void playCry(int index) const;
    void playGalleryMusic() const;
    // The reward as the popup shows and pays it: a whole, non-negative amount.
    static int rewardFromWin(double win);

    qx::Size _window;
    Collection* _collection = nullptr;
    std::array<qx::MenuItem*, kEggCount> _eggs{};
    std::array<qx::Sprite*, kEggCount> _dragons{};
    qx::Sprite* _background = nullptr;
    qx::Sprite* _counter = nullptr;
    qx::LabelBMFont* _counterLabel = nullptr;
    qx::MenuItem* _backButton = nullptr;
    qx::MenuItem* _infoButton = nullptr;
    ModalLayer* _infoLayer = nullptr;
    ModalLayer* _completeLayer = nullptr;
    qx::Sprite* _completePopup = nullptr;
    qx::MenuItem* _collectButton = nullptr;
    int _reward = 0;
    Scene _scene = Scene::COLLECTING;
    bool _rewardCollected = false;
    bool _completePopupOpen = false;
    bool _eggWobbling = false;
    bool _postedEntered = false;
    qx::PicturesAhead _laterPictures;
    qx::Ref* _backTarget = nullptr;
    qx::SEL_CallFunc _backSelector = nullptr;
};
