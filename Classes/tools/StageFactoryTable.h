#pragma once
// The stage factory's data: the theme tags it accepts, the tags that skip the per-feature stage managers,
// the bet-dependent bar machines, and the dispatch from a theme to the screen that plays it.
//
// Dispatch walks the rows in a fixed order and takes the first whose test holds; the tests are the
// machine kinds of the player data store, so a tag in two kinds opens the earlier row's screen.
// Every row has its builder; a row without one (a screen being added) would open the plain stage in its place,
// logged, so a tag never fails to open.

#include <string>
#include <vector>

namespace qx {
class Scene;
}  // namespace qx

struct StageScreen {
    // The class that plays the machine.
    const char* className;
    // BaseStage or a subclass: a screen with reels, which can take server-granted free spins.
    bool reelStage;
    // Builds the scene (nullptr only for a screen being added: the plain stage stands in).
    qx::Scene* (*build)(const std::string& tag);
    // Runs before the scene is built (also when the plain stage stands in); may be nullptr.
    void (*prepare)();
};

class StageFactoryTable {
public:
    StageFactoryTable() = delete;

    // Whole-tag, case-sensitive; 179 tags.
    static bool isKnownTag(const std::string& tag);
    static const std::vector<std::string>& getKnownTags();
    // The machines whose stage managers are not consulted (super cards still are).
    static bool isManagerException(const std::string& tag);
    // Of the bar machines, those that take the bet-dependent bar.
    static bool isBetDependentBarMachine(const std::string& tag);
    // The screen the dispatch gives the tag; any tag gets one (the plain stage last).
    static const StageScreen& screenForTheme(const std::string& tag);
};
