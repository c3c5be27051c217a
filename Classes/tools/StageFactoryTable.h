#pragma once
// The stage factory's data: the theme tags it accepts, the tags that skip the per-feature stage managers,
// the bet-dependent bar machines, and the dispatch from a theme to the screen that plays it.
//
// Dispatch walks the rows in a fixed order and takes the first whose test holds; the tests are the
// machine kinds of the player data store, so a tag in two kinds opens the earlier row's screen.
// The classes sit in the folders above the tools: the application gives each screen its builder by class name
// when it is made (installToolsHooks, app/). A screen without one opens the plain stage in its place,
// and the factory says so in the log, so a tag never fails to open.

#include <string>
#include <vector>

namespace qx {
class Scene;
}  // namespace qx

// Builds the scene of a screen for the tag.
using StageBuilder = qx::Scene* (*)(const std::string& tag);

struct StageScreen {
    // The class that plays the machine.
    const char* className;
    // BaseStage or a subclass: a screen with reels, which can take server-granted free spins.
    bool reelStage;
    // Builds the scene; nullptr until the application gave it (setBuilder).
    StageBuilder build;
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
    // The plain stage (BaseStage): the screen of the tags of no other row, and the stand-in of a screen
    // without a builder.
    static const StageScreen& plainStage();
    // Gives every screen of the class its builder; a second call replaces it.
    static void setBuilder(const std::string& className, StageBuilder build);
};
