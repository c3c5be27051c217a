#pragma once
// The Valentine collection's gallery: the ten items of "valentineCollection" in three rows (five, three, two)
// beside the floating Valentine character, held items in their own pictures and the others as shadows, with
// buttons to play the Valentine machine, to go back and to open the information popup. The gallery's music
// plays while it is open.
//
// On its own it opens one popup over itself: the completion popup while the collection is complete and its
// reward not yet paid ("didGetValentineReward"), else the information popup until the player has closed it
// once ("didEnterValentineGallery"). The completion popup pays the reward into the coin balance at the first
// press of collect or close, stored together with the paid flag, so the reward is paid once ever.
//
// Opened by the lobby's collection zone, and by the Valentine machine's item popup, which calls
// showOnlyBackButton() and registers its back callback (called once, when the player goes back). The back
// callback's target is not retained. Rendering thread only.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class ValentineGallery : public ModalLayer {
public:
    // The buttons' tags (what a session script taps).
    static constexpr int kBackTag = 231822;
    static constexpr int kPlayTag = 231830;
    static constexpr int kInfoTag = 231831;
    static constexpr int kInfoCollectionTag = 231832;
    static constexpr int kInfoCloseTag = 231833;
    static constexpr int kCollectTag = 231834;
    static constexpr int kFinishedCloseTag = 231835;
    static constexpr const char* kCollectionTag = "valentineCollection";
    static constexpr const char* kMachine = "valentine";
    static constexpr const char* kAssetFolder = "Others/Valentine/";
    static constexpr const char* kMusic = "Sound/Valentine/ValentineGallery.mp3";
    static constexpr const char* kCompleteSound = "Sound/Valentine/ValentineComplete.mp3";
    static constexpr int kItemCount = 10;
    static constexpr int kPopupZOrder = 101;

    // Autoreleased; nullptr when it cannot be built (logged).
    static ValentineGallery* create();
    // The pictures the gallery opens with as it stands now (its items, its buttons and the popup it opens with),
    // for its opener to have decoded first.
    static std::vector<std::string> pictures();
    // The information popup's pictures, held decoded while the gallery is open for its info button.
    static std::vector<std::string> infoPopupPictures();
    ~ValentineGallery() override;
    bool init() override;

    // The play button disabled and hidden, back at (0.5 W, 0.1 H).
    void showOnlyBackButton();
    void registerOnBackPressedCallback(qx::Ref* target, qx::SEL_CallFunc selector);

    void onPlayMachine(qx::Ref* sender = nullptr);
    void onBackPressed(qx::Ref* sender = nullptr);
    void showFirstExperience(qx::Ref* sender = nullptr);
    void closeFirstExperience(qx::Ref* sender = nullptr);
    void collectRewardCollectFinishedPopup(qx::Ref* sender = nullptr);
    void onValentineItemPressed(qx::Ref* sender = nullptr);
    void closeFirstExperienceCallBlock();
    // Called back when the balance display closes.
    void closeFinishedPopup();
    void closeFinishedPopupCallBlock();
    void onTapToClose(qx::Ref* sender) override { onBackPressed(sender); }

    // The reward the complete collection pays now.
    static int collectionCompleteWin();
    // Whether every item of the collection is held.
    static bool hasFinishedCollection();
    // The item's tag: "valentineCollectionItem" and k in two digits (k = 1 to 10).
    static std::string itemTag(int k);

    const std::vector<qx::MenuItem*>& getItems() const { return _items; }
    qx::MenuItem* getPlayMachineButton() const { return _playButton; }
    qx::MenuItem* getBackButton() const { return _backButton; }
    qx::MenuItem* getInfoButton() const { return _infoButton; }
    bool isInfoPopupOpen() const { return _infoLayer != nullptr; }
    qx::MenuItem* getInfoCollectionButton() const { return _infoCollectionButton; }
    qx::MenuItem* getInfoCloseButton() const { return _infoCloseButton; }
    bool isCompletionPopupOpen() const { return _finishedLayer != nullptr; }
    qx::MenuItem* getCollectButton() const { return _collectButton; }
    qx::MenuItem* getFinishedCloseButton() const { return _finishedCloseButton; }
    qx::LabelBMFont* getRewardLabel() const { return _rewardLabel; }
    int getReward() const { return _reward; }
    bool isRewardPaid() const { return _rewardPaid; }

protected:
    ValentineGallery();

private:
    void initLoad();
    void loadValentineItems();
    void showCollectionCompletePopup();
    // The pop-in and the shrink of a popup's pictures and buttons.
    static void popUp(qx::Node* node);
    static void popDown(qx::Node* node);
    qx::MenuItem* makeButton(const std::string& normal, const std::string& pressed, qx::SEL_MenuHandler handler);
    ModalLayer* makePopupLayer();
    void close();

    qx::Ref* _backTarget = nullptr;
    qx::SEL_CallFunc _backSelector = nullptr;
    unsigned int _completeSoundId = 0;

    ModalLayer* _finishedLayer = nullptr;
    qx::Sprite* _finishedPicture = nullptr;
    qx::MenuItem* _collectButton = nullptr;
    qx::MenuItem* _finishedCloseButton = nullptr;
    qx::Node* _finishedDarkening = nullptr;
    qx::Sprite* _coin = nullptr;
    qx::LabelBMFont* _rewardLabel = nullptr;

    ModalLayer* _infoLayer = nullptr;
    qx::Sprite* _infoPicture = nullptr;
    qx::MenuItem* _infoCollectionButton = nullptr;
    qx::MenuItem* _infoCloseButton = nullptr;
    qx::Node* _infoDarkening = nullptr;

    int _reward = 0;
    qx::MenuItem* _backButton = nullptr;
    qx::MenuItem* _infoButton = nullptr;
    qx::MenuItem* _playButton = nullptr;
    std::vector<qx::MenuItem*> _items;
    bool _rewardPaid = false;
    bool _infoClosing = false;
    bool _finishedClosing = false;
    bool _closed = false;
    qx::PicturesAhead _infoPopupAhead;
};
