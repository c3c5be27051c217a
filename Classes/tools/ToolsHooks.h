#pragma once
// What the shared tools ask of the folders above them: the stage and its per-machine managers, the VIP
// lounge, the adventure map and its challenges, the events and the lobby tiles' jackpot marks.
//
// The tools sit low in the layers, so they cannot include those screens and managers; the application fills
// these entries once when it is made (installToolsHooks, app/), as it fills the stage factory's builders.
// An entry left empty answers as if its screen or manager did not exist yet: no lounge, no map, no event, no
// feature on the machine. Everything here runs on the rendering thread.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace qx {
class Dictionary;
class Node;
class Scene;
}  // namespace qx

struct ToolsHooks {
    // The one set of hooks; the application fills it.
    static ToolsHooks& get();

    // ---- the stage factory (ToolsStageFactory.cpp) ----
    // Attaches the stage managers of the current theme (g_sCurrentTheme) to the scene just built.
    std::function<void(qx::Scene* scene)> registerStageManagers;
    // Attaches the super cards' stage manager when the theme has super cards (machines whose other stage
    // managers are skipped too).
    std::function<void(const std::string& theme)> registerSuperCards;
    // Whether an adventure challenge is being opened: the server's free spins then wait.
    std::function<bool()> isOpeningChallenge;
    // Hands the server's free spins for `theme` to the reel stage of `scene` (none when `reelStage` is false)
    // and uses up the record when they were handed over.
    std::function<void(const std::string& theme, qx::Scene* scene, bool reelStage)> grantAdminFreeSpins;

    // ---- adventure ----
    // The id of the running challenge, nothing when none runs.
    std::function<std::optional<std::string>()> activeChallengeId;
    // Hands the open map the whole table of downloads (theme -> percent).
    std::function<void(const std::map<std::string, int>& downloads)> mapDownloadProgressChanged;

    // ---- the VIP lounge ----
    // The lounge while it is up, else null.
    std::function<qx::Node*()> lounge;
    // The open lounge's gem store, its download progress and the lock over one of its machines.
    std::function<void()> openLoungeGemStore;
    std::function<void(qx::Dictionary* progress)> loungeDownloadProgressChanged;
    std::function<void(const std::string& theme)> removeLoungeLockedMask;
    // The message over a screen when the lounge is still locked at the player's level.
    std::function<qx::Node*(int unlockLevel)> createVipLockedMessage;

    // ---- events ----
    // The Christmas home's scene, null when it cannot be built.
    std::function<qx::Scene*()> christmasHomeScene;

    // ---- the lobby tiles' marks (ToolsThemeButtonDecorations.cpp) ----
    std::function<bool(const std::string& theme)> hasPuzzleExperience;
    // The kind of the machine's progressive jackpot, nothing when it has none.
    std::function<std::optional<int>(const std::string& theme)> progressiveJackpotKind;
    // The amount now; asking it starts the manager, and with it the growth of the amounts.
    std::function<double(int kind)> progressiveJackpotAmount;
    std::function<bool(const std::string& theme)> hasRainbowJackpot;
    std::function<double()> rainbowGrandJackpotAmount;

    // ---- the stage ----
    // Whether the node is a slot stage (BaseStage or a subclass).
    std::function<bool(qx::Node* node)> isSlotStage;
};
