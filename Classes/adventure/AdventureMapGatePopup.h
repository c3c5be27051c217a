#pragma once
// What opens the next chapter, grown out of a closed gate on the adventure map (AdventureMapLayer, z 6). The
// player taps the gate (tag -2 on a chapter picture); the popup shows the bronze, silver and gold medals the
// next chapter needs (tags 1 to 3, each with its "held/required" label, tag 0, and a tick once enough are
// held). When the gate's own chapter is still locked it has OK (kOkTag) and X (kCloseTag), which shrink it
// back into the gate and give the map its touches again. When that chapter is open it offers to complete the
// whole chapter for gems: KEEP SPINNING (kKeepSpinningTag) and X close it, COMPLETE CHAPTER
// (kCompleteChapterTag, its price beside it) pays the gems, completes every challenge of the chapter and
// rebuilds the map, which then plays the chapter's completion; short of gems it opens the map's gem store
// instead. Game thread only.

#include <string>
#include <vector>

#include "nodes/Layer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class AdventureMapLayer;
class AdventureModeChallengeManager;

class AdventureMapGatePopup : public qx::Layer {
public:
    static constexpr int kCloseTag = 24120001;
    static constexpr int kOkTag = 24120002;
    static constexpr int kKeepSpinningTag = 24120003;
    static constexpr int kCompleteChapterTag = 24120004;
    static constexpr int kZOrder = 6;
    static constexpr float kGrowSeconds = 0.5f;
    // Its menu's; the popup itself takes every other touch just after.
    static constexpr int kTouchPriority = -259;

    // The gems that complete chapter c: every medal not yet earned at its skip price (a bronze c + 4, a
    // silver 4 x (c + 4), a gold 7 x (c + 4)).
    static int priceToCompleteChapter(const AdventureModeChallengeManager* manager, int chapter);
    // The price label's scale: 0.82 up to 999, else 0.84.
    static float priceLabelScale(int price);

    // Nothing when it cannot initialise.
    static AdventureMapGatePopup* create(AdventureMapLayer* map, qx::Sprite* gate, int chapter);
    // The pictures the popup of that chapter's gate shows on that map, for its opener to have decoded first.
    static std::vector<std::string> pictures(AdventureMapLayer* map, int chapter);
    bool initWith(AdventureMapLayer* map, qx::Sprite* gate, int chapter);

    qx::Node* getContainer() const { return _container; }
    int getChapter() const { return _chapter; }
    int getPrice() const { return _price; }
    bool offersPurchase() const { return _offersPurchase; }
    qx::LabelBMFont* getPriceLabel() const { return _priceLabel; }

    // X, OK and KEEP SPINNING: back into the gate; the map's touches come back when it has shrunk.
    void onClose(qx::Ref* sender = nullptr);
    // COMPLETE CHAPTER.
    void onCompleteChapter(qx::Ref* sender = nullptr);
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;

private:
    AdventureMapGatePopup() = default;
    void buildContent();
    qx::MenuItem* makeButton(const char* normal, const char* pressed, int tag, bool purchase);
    void addMedal(qx::Sprite* medal, int tag, const qx::Vec2& at, int held, int required);
    // The container shrinks back into the gate; the popup goes when it has (the map's touches back when asked).
    void shrinkIntoGate(bool giveTouchesBack);
    qx::Vec2 gateWorldPosition() const;

    // Not held: the map owns the popup, the gate lives on the map's chapter picture (or in its gates list).
    AdventureMapLayer* _map = nullptr;
    qx::Sprite* _gate = nullptr;
    qx::Node* _container = nullptr;
    qx::LabelBMFont* _priceLabel = nullptr;
    int _chapter = 0;
    int _price = 0;
    bool _offersPurchase = false;
    bool _closing = false;
};
