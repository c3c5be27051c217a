#pragma once
// The testers' adventure menu, in builds with the debug tools only (create() answers nothing elsewhere): a
// column of buttons at the window's right edge. A tester taps "Clear Progress" (kClearProgressTag: the map's
// progress and first-visit flags are cleared and the map restarts), "Complete Challenge"
// (kCompleteChallengeTag: the active challenge completes as if played) or "Complete Stage"
// (kCompleteStageTag: every challenge of the active stage completes). On the map (mode 1) all three work
// and the map restarts after each; the reduced form (mode 2) leaves only "Complete Challenge" on. The
// Easter map has no "Complete Stage". No flow of the game adds the menu. Rendering thread only.

#include <string>

#include "tools/DebugButtonColumn.h"

enum AdventureModeDebugMenuMode {
    AdventureModeDebugMenuModeMap = 1,
    AdventureModeDebugMenuModeReduced = 2,
};

class AdventureModeDebugMenu : public DebugButtonColumn {
public:
    static constexpr int kClearProgressTag = 2912901;
    static constexpr int kCompleteChallengeTag = 2912902;
    static constexpr int kCompleteStageTag = 2912903;

    // Autoreleased; nullptr in a build without the debug tools (logged) or when it cannot initialise.
    static AdventureModeDebugMenu* create(int mode, const std::string& mapTag);
    bool init(int mode, const std::string& mapTag);

    void clearProgress(qx::Ref* sender = nullptr);
    // "Complete Challenge": the active challenge completes and is saved; on the map the progress is read
    // again and the map restarts.
    void endChallenge(qx::Ref* sender = nullptr);
    // The same work as endChallenge; no button calls it.
    void completeChallenge(qx::Ref* sender = nullptr);
    void completeStage(qx::Ref* sender = nullptr);
    // The map screen of the menu's map is rebuilt; nothing for a tag that is no adventure map.
    void restartMap();
    // Enabled at full opacity, or disabled at half (128).
    void setMenuItemEnabled(qx::MenuItem* item, bool enabled);

    int getMode() const { return _mode; }
    const std::string& getMapTag() const { return _mapTag; }

protected:
    AdventureModeDebugMenu() = default;

private:
    int _mode = AdventureModeDebugMenuModeMap;
    std::string _mapTag;
};
