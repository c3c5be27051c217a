#pragma once
// The machine screen: a layer inside its own scene. Today it is the plain five-reel machine in its least
// form (the spin engine and the presentation come later); the stage factory builds it, hands it the free
// spins the server granted and starts them.
//
// Instance(): the stage that was built last, while it is alive. A stage that is freed (its scene was
// replaced and released) stops being the instance, so nothing reaches a dead machine through it.

#include <string>

#include "nodes/Layer.h"

namespace qx {
class Scene;
}  // namespace qx

class LastSpinResultData;

// How the running spin was paid for: 0 normal spin, 1 free spin, 2 re-spin.
extern int g_eSpinType;
// The currency of the machine's bet: 0 coins, 1 gems, 2 black diamonds.
extern int g_eBetCurrencyType;
// Cleared when a stage starts.
extern bool g_isInTournament;
// Set when a machine is opened from the adventure map, cleared when the lobby starts.
extern bool g_isInChallenge;

class BaseStage : public qx::Layer {
public:
    // A new scene holding a new stage; the stage becomes Instance().
    static qx::Scene* scene();
    static BaseStage* create();
    static BaseStage* Instance();

    bool init() override;
    ~BaseStage() override;

    // The theme tag the stage was built for (the current theme at that moment).
    const std::string& getThemeTag() const { return _themeTag; }

    virtual void setBet(float bet);
    float getBet() const { return _bet; }
    virtual void setBtnStates(bool enabled);
    bool areButtonsEnabled() const { return _buttonsEnabled; }

    // Gives the machine `count` free spins as if a spin had won them.
    virtual void simulateFreeSpinsWin(int count);
    int getFreeSpinsLeft() const { return _freeSpinsLeft; }
    // The banner of the free spins the server granted.
    virtual void showAdminFreeSpins();
    bool isShowingAdminFreeSpins() const { return _showingAdminFreeSpins; }
    // Starts the next free spin when free spins remain; a schedule selector, so it takes the frame time.
    virtual void continueFreeSpinIfNeeded(float dt = 0.f);
    // Free spins started so far by continueFreeSpinIfNeeded.
    int getFreeSpinsStarted() const { return _freeSpinsStarted; }

    // Tells the server the outcome of the last spin.
    virtual void reportLastSpin(LastSpinResultData* data);

protected:
    BaseStage() = default;

private:
    static BaseStage* s_instance;

    std::string _themeTag;
    float _bet = 0.f;
    bool _buttonsEnabled = true;
    int _freeSpinsLeft = 0;
    int _freeSpinsStarted = 0;
    bool _showingAdminFreeSpins = false;
    // ==== machine definition and symbol table ====
public:
    // ==== end of machine definition and symbol table ====

    // ==== layout positions and symbol sprites ====
public:
    // ==== end of layout positions and symbol sprites ====

    // ==== reel symbols, evaluation and end of spin ====
public:
    // ==== end of reel symbols, evaluation and end of spin ====
};
