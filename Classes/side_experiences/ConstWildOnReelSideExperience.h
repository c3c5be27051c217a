#pragma once
// The middle reel of "valor_and_glory" is wild from top to bottom in every spin and every cascade: each time the
// cascading host lays out a spin's result ("CASCADING_PROCESS_SPIN_END_EVENT") and after each collapse
// ("CASCADING_COLLAPSE_SYMBOLS") the three cells of reel 2 (grid 2, 7, 12) become wilds, before the window is
// evaluated. A tall wild picture stands over the middle of the screen and plays its 29 frames (1 s, back to its
// own picture) with its sound when a shown line has three or more matching symbols; a line shown while it plays
// does not restart it.
//
// It never fires and never calls the host back: it works only through the notifications. On a target that is
// not the cascading host it builds and observes nothing. The picture leaves when the player starts to leave the
// machine; the observers end with the layer's exit from the scene.

#include <new>
#include <string>

#include "side_experiences/SideExperience.h"

namespace qx {
class Array;
class Node;
class Sprite;
}  // namespace qx

class SymbolSprite;

class ConstWildOnReelSideExperience : public SideExperience {
public:
    static constexpr int kWildReel = 2;
    static constexpr int kTallWildFrames = 29;
    static constexpr float kTallWildDuration = 1.f;
    static constexpr int kAnimationTag = 100820164;
    static constexpr int kZOrder = 6;
    static constexpr const char* kTheme = "valor_and_glory";

    static ConstWildOnReelSideExperience* create() {
        return qx::createWith(new (std::nothrow) ConstWildOnReelSideExperience());
    }
    // Exact, case-sensitive match of "valor_and_glory".
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

    ~ConstWildOnReelSideExperience() override;

    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void onExit() override;

    // ---- notifications ----
    void replaceSymbolsOnReelToWild(qx::Ref* object = nullptr);
    // The payload is the WinInfo of the line being shown.
    void animateTallWild(qx::Ref* winInfo);
    void onExitingMachine(qx::Ref* object = nullptr);

    // The tall wild's frames, registered in the frame cache under their names ("Tall-wild_1" to "_29");
    // empty on any other theme or when no frame loads.
    qx::Array* getAnimationForTallWild();
    void preloadSymbolAnimationsOnTheme() { getAnimationForTallWild(); }
    void changeSymbolToWild(SymbolSprite* symbol);
    bool isListenerOfCascadingMachineType() const;
    // Never called by the host's loop (this one never fires); kept with the shape every kind has.
    void endSideExperience(float delay);
    void endCurrentExperience(float = 0.f) {}

    qx::Sprite* getTallWild() const { return tallWild; }
    qx::Node* getContainer() const { return container; }

protected:
    ConstWildOnReelSideExperience() = default;

    void registerOnCascadingMachine();

    // In this layer's tree; not retained here.
    qx::Node* container = nullptr;
    qx::Sprite* tallWild = nullptr;
    bool m_bOnCascadingHost = false;
};
