#pragma once
// The card that opens an adventure challenge on its machine: the objective ("Collect 30 cherries"), for a
// symbol-count challenge the symbol to collect (with a clock when the challenge is timed), and a go button.
//
// How the player (and the host's scripted player) uses it: tapping the go button (kGoButtonTag) fades the card
// out; once it is gone the registered function runs (the challenge manager then gives the machine its buttons
// back and starts the challenge's clock). The button acts once.
//
// A popup over the machine screen (z-order 27) with its dark cover; it removes itself when closed.

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Node;
class Ref;
class Sprite;
}  // namespace qx

class AdventureModeChallenge;

class AdventureModeChallengeBrief : public ModalLayer {
public:
    static constexpr const char* kAssetStage = "adventure_world";
    static constexpr int kGoButtonTag = 38232381;
    static constexpr int kZOrder = 27;
    static constexpr float kFadeSeconds = 0.5f;
    // The symbol table's index of the mystery box, which has a picture of its own.
    static constexpr int kMysteryBoxSymbol = 14;

    // create, then added to the node at kZOrder; the brief (nullptr when it cannot be built).
    static AdventureModeChallengeBrief* showAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge);
    // Autoreleased; nullptr when the popup cannot be initialised.
    static AdventureModeChallengeBrief* create(qx::Node* node, AdventureModeChallenge* challenge);
    bool initAsChildOfNode(qx::Node* node, AdventureModeChallenge* challenge);
    ~AdventureModeChallengeBrief() override;

    // Added to its machine screen at kZOrder (once).
    void show();
    // The function called once the brief has closed (the target is not retained).
    void registerOnButtonTarget(qx::Ref* target, qx::SEL_CallFunc function);
    void setEnabledState(bool enabled);
    void onButton(qx::Ref* sender = nullptr);
    // Fades out and removes itself, then calls the registered function; only the first call acts.
    void close();

    // State a test or the host reads.
    qx::LabelBMFont* getObjectiveLabel() const { return _objective; }
    qx::MenuItem* getGoButton() const { return _goButton; }
    qx::Sprite* getCard() const { return _card; }
    qx::Sprite* getSquare() const { return _square; }
    qx::Sprite* getSymbol() const { return _symbol; }
    qx::Sprite* getClock() const { return _clock; }
    bool isClosing() const { return _closing; }

protected:
    AdventureModeChallengeBrief() = default;

private:
    void buildLayout();
    void addSymbol();
    void onClosed();

    qx::Node* _stage = nullptr;
    AdventureModeChallenge* _challenge = nullptr;
    float _scaleFactor = 1.f;
    bool _closing = false;

    qx::Sprite* _card = nullptr;
    qx::LabelBMFont* _objective = nullptr;
    qx::MenuItem* _goButton = nullptr;
    qx::Menu* _menu = nullptr;
    qx::Sprite* _square = nullptr;
    qx::Sprite* _symbol = nullptr;
    qx::Sprite* _clock = nullptr;

    qx::Ref* _target = nullptr;
    qx::SEL_CallFunc _function = nullptr;
};
