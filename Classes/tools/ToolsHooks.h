#pragma once
// What the shared tools ask of the folders above them: the stage factory's screens, the stage managers a
// machine carries and its reel stage, the VIP lounge, the adventure map and its challenges, the Christmas
// home and the lobby tiles' jackpot marks.
//
// The tools sit low in the layers, so they cannot include those screens and managers; the application
// installs its hooks once when it is made (app/InstallToolsHooks.cpp). Until then get() gives
// NullToolsHooks, whose answers are those of a screen or manager that does not exist yet: no scene, no
// lounge, no map, no challenge, no feature on the machine. Everything here runs on the rendering thread.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/HookSlot.h"

namespace qx {
class Node;
class Scene;
}  // namespace qx
class FreeSpinsStage;
class LoungeScreen;
enum class StageClass;
enum class StageManagerKind;

class NullToolsHooks;

class ToolsHooks : public qx::HookSlot<ToolsHooks, NullToolsHooks> {
public:
    virtual ~ToolsHooks() = default;
    // get() (never null) and install() come from qx::HookSlot (base/HookSlot.h).

    // ---- the stage factory (ToolsStageFactory.cpp) ----
    // The scene of the class for the tag; nullptr when it cannot be built.
    virtual qx::Scene* buildScreen(StageClass screen, const std::string& tag) = 0;
    // Whether the manager serves the theme (the puzzle and jackpot managers also mark the lobby's tiles).
    virtual bool stageManagerHandlesTheme(StageManagerKind manager, const std::string& theme) = 0;
    // Attaches the manager's shared instance to the machine of the scene just built.
    virtual void registerStageManager(StageManagerKind manager, qx::Scene* scene) = 0;
    // Whether an adventure challenge is being opened: the server's free spins then wait.
    virtual bool isOpeningChallenge() = 0;
    // The open machine's reel stage (BaseStage::Instance()), nullptr when there is none.
    virtual FreeSpinsStage* currentReelStage() = 0;
    // Whether the node is a slot stage (BaseStage or a subclass).
    virtual bool isSlotStage(qx::Node* node) = 0;

    // ---- adventure ----
    // Hands the open map, if any, the whole table of downloads (theme -> percent).
    virtual void mapDownloadProgressChanged(const std::map<std::string, int>& downloads) = 0;

    // ---- the VIP lounge ----
    // The lounge while it is up, else nullptr.
    virtual LoungeScreen* lounge() = 0;
    // The message over a screen when the lounge is still locked at the player's level (autoreleased);
    // nullptr when it cannot be built.
    virtual qx::Node* createVipLockedMessage(int unlockLevel) = 0;
    // The pictures that message shows, decoded before it is built.
    virtual std::vector<std::string> vipLockedMessagePictures() = 0;

    // ---- events ----
    // The Christmas home's scene, nullptr when it cannot be built.
    virtual qx::Scene* christmasHomeScene() = 0;

    // ---- the lobby tiles' marks (ToolsThemeButtonDecorations.cpp) ----
    // The kind of the machine's progressive jackpot, nothing when it has none.
    virtual std::optional<int> progressiveJackpotKind(const std::string& theme) = 0;
    // The amount now; asking it starts the manager, and with it the growth of the amounts.
    virtual double progressiveJackpotAmount(int kind) = 0;
    virtual double rainbowGrandJackpotAmount() = 0;
};

// The answers before the application installs its hooks, in one place.
class NullToolsHooks : public ToolsHooks {
public:
    qx::Scene* buildScreen(StageClass, const std::string&) override { return nullptr; }
    bool stageManagerHandlesTheme(StageManagerKind, const std::string&) override { return false; }
    void registerStageManager(StageManagerKind, qx::Scene*) override {}
    bool isOpeningChallenge() override { return false; }
    FreeSpinsStage* currentReelStage() override { return nullptr; }
    bool isSlotStage(qx::Node*) override { return false; }
    void mapDownloadProgressChanged(const std::map<std::string, int>&) override {}
    LoungeScreen* lounge() override { return nullptr; }
    qx::Node* createVipLockedMessage(int) override { return nullptr; }
    std::vector<std::string> vipLockedMessagePictures() override { return {}; }
    qx::Scene* christmasHomeScene() override { return nullptr; }
    std::optional<int> progressiveJackpotKind(const std::string&) override { return std::nullopt; }
    double progressiveJackpotAmount(int) override { return 0.0; }
    double rainbowGrandJackpotAmount() override { return 0.0; }
};
