#pragma once
// The shared tools of the game: a static facade (no instances) over asset naming, the device facts and
// dialogs of the Java half, form bodies, the wallet shortcuts and small data utilities.
//
// The parts that need nothing above the player data sit in data/ and are the facade's bases, so the screens
// keep calling them as Tools::...: the asset names and package folders (data/AssetNames.h, with their naming
// rules), the device facts and files of the Java half (data/DeviceBridge.h) and the form bodies, rounding and
// small converters (data/DataTools.h). The data and the server code call those classes directly.
//
// Every function runs on the game thread. Each section below names the .cpp file that holds it.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "base/Types.h"
#include "data/AssetNames.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"

namespace qx {
class Action;
class Animate;
class Animation;
class FiniteTimeAction;
class Array;
struct BezierConfig;
class Dictionary;
class LabelBMFont;
class LayerColor;
class MenuItem;
class Node;
class ProgressTimer;
class Ref;
class Sprite;
class ParticleSystemQuad;
class Ref;
class Scene;
class SkeletonAnimation;
class Sprite;
class String;
}  // namespace qx

class AdventureModeChallenge;
class CShadowLayer;
class ModalLayer;

class Tools : public AssetNames, public DeviceBridge, public DataTools {
public:
    Tools() = delete;

    // ---- utilities (ToolsUtilities.cpp) ---------------------------------------------------------
    // A random version-4 UUID, 36 lower-case characters; "" (logged) when it cannot be made.
    static std::string generateUUID();
    static bool hasPrefix(const std::string& text, const std::string& prefix);

    // ---- level-up coins and the server's minimum bets (ToolsLevelAndBets.cpp) -------------------
    // The stored minimum-bet ladder is not empty.
    static bool isUserInMinimumBetABTest();
    // The whole coins a level-up to g_nLevel pays: 50 x level + 300 (times a level-up event's multiplier),
    // plus a share of the level's experience for players with minimum bets.
    static double getLevelUpBonusAmount();
    // The coin bet index the server's ladder opens at g_nLevel; 0 for gems, black diamonds, no ladder or
    // a ladder that is no JSON object. The bet index is not range-checked here: the stage checks it.
    static int getMinBetIndexFromServer(int currency);

    // ---- wallet (ToolsWallet.cpp) ---------------------------------------------------------------
    // The stored value (not the global) plus the signed amount, through the wallet's put step
    // (data/Wallet.h), which logs it with the source.
    static void addToCoinBalance(long long amount, const char* source = "Tools::addToCoinBalance");
    static void addToGemBalance(long amount, const char* source = "Tools::addToGemBalance");
    static void addToBlackDiamondsBalance(long long amount, const char* source = "Tools::addToBlackDiamondsBalance");

    // ---- opening machines (ToolsStageEntry.cpp) -------------------------------------------------
    // The tap on a machine (lobby banner, lounge tile, map, message, offer); layer is the screen that holds
    // the machine (ToolsStageEntry.cpp). An enterable machine is recorded and opened through the stage
    // factory; an unlocked one that cannot be entered yet says why (download running, offline: its progress
    // goes back to 0 on the screen on display) or starts its package download; a locked one gets its locked
    // answer.
    static void openStage(std::string theme, qx::Node* layer);
    // A machine's download that cannot go on: its progress goes back to 0 in the theme downloader, then the
    // page on screen hears of it (g_nPageState 1 the lobby and 2 the VIP lounge with the tag and percent 0,
    // 4 the adventure map with every current download); any other page (a transition) hears nothing.
    static void reportThemeDownloadStopped(const std::string& theme);
    // Granted (admin free spins, unlocked, the open VIP lounge, a sneak peek), on the device and not
    // downloading now.
    static bool canEnterTheme(std::string theme);
    // The machine's package is on the device.
    static bool isThemeDownloaded(std::string tag);
    // The machine's lobby banner: the packaged "Others/SelectThemeScreen/ThemeBack_<tag>", else the
    // downloaded one, else the download placeholder of the machine's tile size.
    static std::string imageNameByBannerTag(std::string tag);
    // Opens the special area of a tag (area 0: the Christmas home); any other area opens nothing.
    static void openSpecialArea(std::string theme);
    // Stamps the machine's entry in the entry history (a separate one for the VIP lounge).
    static void AddStageEntryToDefaults(std::string tag);

    // ---- lobby tab lists (ToolsLobbyTabs.cpp) ---------------------------------------------------
    // Saves the tags a lobby tab shows (0 popular, 1 favourites, 2 recent) for the lobby's analytics report,
    // as a JSON array under "StagesOnPopularTab", "StagesOnFavoriteTab" or "StagesOnRecentTab"; another tab
    // number is logged and saves nothing.
    static void AddStagesFromTabToDefaults(int tab, const std::vector<std::string>& tags);

    // ---- locked machines (ToolsLockedMachinePopups.cpp) -----------------------------------------
    // The popup that sells the machine for gems, over the VIP lounge for a lounge machine, else over the
    // lobby; with neither on screen nothing is shown. Whether its buy button buys is decided by the wallet
    // when it opens (and checked again at the tap).
    static void dispGemLockedAlertViewByStage(std::string tag);
    // The popup that names what unlocks the machine (a balance or a level) and sells it for gems; added
    // to parent when one is given, else built and left to the autorelease pool.
    static void dispStageLockedAlertViewByStage(std::string tag, qx::Node* parent);
    // The answer for a locked machine by its index in the ordered machine list: the maintenance alert for
    // a machine the server took down, the lounge's own message for "vip_lounge" (with a layer), else the
    // unlock popup. An index outside 0..199 shows nothing.
    static void dispLockedAlertViewByStage(int index, qx::Node* layer);
    // A plain alert naming the balance that unlocks a VIP machine.
    static void dispBalanceLockedAlertViewByStage(std::string tag);

    // ---- the stage factory (ToolsStageFactory.cpp) ----------------------------------------------
    // Makes a known tag the current theme (an unknown one is logged and the current
    // theme is reopened), builds the screen of the current theme, attaches its stage managers, hands the
    // new reel stage the free spins the server granted for the machine and replaces the running scene
    // behind a fade of 0.4 s through black. Never fails: a screen whose class comes later opens as the
    // plain stage, with a log line naming the class. A screen that cannot be built (logged) leaves the running
    // scene and the page state as they were.
    static void trasitToStage(std::string theme);
    // The adventure mode's road into its challenge machines: the factory without the entry checks.
    static void openStageWithoutEntryChecks(std::string theme);
    static bool openChallenge(AdventureModeChallenge* challenge);
    // Asks the per-feature stage managers, in their fixed order, whether they serve the current theme and
    // attaches each one that does; scene is the screen just built.
    static void registerStageManagers(qx::Scene* scene);

    // ==== sound and music ====
public:
    // ==== end of sound and music ====

    // ==== device bridge, analytics, statistics and localisation ====
public:
    // ---- dialogs, memory, badges and notifications (ToolsDeviceBridge.cpp) ----------------------
    // Every call below asks a static method of the Java half at each call; a missing method is logged as
    // "---JNI METHOD NOT FOUND---" and gives the answer noted beside the call (nothing for the void ones).
    static void showAvailableMemory();
    // false when the Java half cannot say.
    static bool isLowMemory();
    // The back key: the stored player values are checked and backed up first, then the exit dialog opens.
    static void showBackDialog();
    static void showToast(std::string text);
    static void showExitTournamentDialog();
    static void dismissExitTournamentDialog();
    static void showPrivacyPolicyScreen();
    // The Amazon store build: the purchase with that receipt was credited.
    static void purchaseFulfilled(std::string receiptId);
    static void setBadgeNumber(int number);
    static void incrementBadgeNumber();
    static void decrementBadgeNumber();
    // 0 when the Java half cannot say.
    static int getBadgeCount();
    // kind 1: the lobby's e-mail offer, kind 2: the VIP lounge sign-in. The address comes back through the
    // native e-mail callback.
    static void showEmailDialog(int kind);
    // Debug dialogs. The server-address, player-data and machine-search entries exist only in a build with the
    // debug tools (QX_DEBUG_TOOLS, off unless configured): elsewhere they are refused with a log line and reach
    // no Java method (hasDebugDialogs()).
    static constexpr bool hasDebugDialogs() {
#ifndef QX_DEBUG_TOOLS
        return false;
#else
        return true;
#endif
    }
    static void showEditTextServerIPDialog(std::string title, std::string text);
    static void showEditTextSearchStageDialog(std::string title, std::string text);
    static void showEditTextDebugSetPlayerDataDialog(std::string title, std::string field);
    // Programs the local notification to fire after that many seconds, only while the player's
    // notification switch g_fLocalNotificationsEnabledState is on (otherwise no call at all).
    static void setLocalNotification(int seconds);
    // ==== end of device bridge, analytics, statistics and localisation ====

    // ==== general utilities, containers, dates and level helpers ====
public:
    // ---- text, time and colour (ToolsUtilities.cpp) ---------------------------------------------
    // Index of the first character after the last "/" (0 without one).
    static int getImageFirstLetterPosition(const std::string& path);
    // The whole text is one address: a local part of dotted words of letters, digits and _+&*-, an "@",
    // dotted domain labels and an ending of 2 to 7 letters.
    static bool IsValidEmail(const std::string& text);
    // "mm:ss", minutes wrapped at 60, the seconds rounded (halves up); negative counts as 0.
    static std::string parseMinuteTimeAsFloatToString(float seconds);
    // "hh:mm:ss", hours not wrapped, the seconds cut to whole ones; negative counts as 0.
    static std::string parseHourlyTimeAsFloatToString(float seconds);
    // The pieces between any of the delimiter characters, empty pieces dropped.
    static std::vector<std::string> componentsSeparatedByChars(const std::string& text, const std::string& delimiters);
    // "#RRGGBB"; text that does not parse gives black.
    static qx::Color3B colorWithHexString(const std::string& text);
    static qx::Color3B colorWithHex(unsigned int rgb);
    // Decimal digits; 0 for zero and negative numbers.
    static int getNumberOfDigitsInNumber(int64_t number);
    // Length of the text with thousands commas.
    static int getNumberOfDigitsInNumberWithComas(int64_t number);
    // 1.9K, 2.5M, 1,234B: one decimal cut (never rounded), dropped when it is 0; the bounds are exclusive,
    // so exactly 1000 stays "1000".
    static std::string convertDoubleToStringWithOrderOfMagnitude(double value);

    // ---- numbers and chance (ToolsUtilities.cpp) ------------------------------------------------
    // All draws go through RandomSource.
    // a + (b - a) * t with t in (0, 1].
    static float randomFloatBetween(float a, float b);
    // a + (b - a) * t with t in [0, 1].
    static double randomDoubleBetween(double a, double b);
    // What the weighted picks answer when nothing can be picked.
    static constexpr int NO_ITEM_INDEX = -1;
    // The index picked with chance weight / sum, from one draw; a weight of 0 (or less) is never picked.
    // NO_ITEM_INDEX when the weights sum to 0 or less (also for an empty list): callers must handle it.
    static int generateItemIndexWithOdds(const std::vector<int>& weights);
    // The same over the entries in key order; "" when nothing can be picked.
    static std::string generateItemByOdds(const std::map<std::string, int>& weights);
    // Up to 10^(digits+1) the value itself, above it cut to a multiple of 10^digits.
    static int64_t getRoundDownWithNumberOfDigits(int64_t value, int digits);
    // Rounded to that many significant digits (halves away from zero).
    static double getRoundToMostSignificantDigits(double value, int digits);
    static float calculatePercentage(float part, float whole);
    static float distanceBetweenPoint(const qx::Vec2& a, const qx::Vec2& b);

    // ---- engine containers (ToolsUtilities.cpp) -------------------------------------------------
    // Autoreleased.
    static qx::Dictionary* dictionaryFromMap(const std::map<std::string, std::string>& map);
    static qx::Dictionary* dictionaryFromMap(const std::map<std::string, qx::Ref*>& map);
    // Both absent, or the same count and equal elements pairwise; an absent and an empty array differ.
    static bool areArraysEqual(const qx::Array* a, const qx::Array* b);
    // Coins plus extra coins of the first coin pack (CoinPackSaleData) with the product id; an id that no
    // pack carries is logged and credits nothing (0).
    static long long getRewardAmountForItemID(const qx::Array* packs, const std::string& productId);

    // ---- layout and lookups (ToolsLookups.cpp) --------------------------------------------------
    // The scale that fits the label into the width (and height): never above 1 unless upscaling is
    // allowed, never below 0.01; 1 without a label.
    static float getLabelScaleByContainerMaxWidth(float maxWidth, qx::LabelBMFont* label, bool allowUpscale);
    static float getLabelScaleByContainerMaxWidth(float maxWidth, float maxHeight, qx::LabelBMFont* label,
                                                  bool allowUpscale);
    static float getSymbolSize();
    // 0 for the machines whose remaining-free-spins banner has no background, 1 for the rest.
    static int getFreeSpinMultiply(const std::string& theme);
    // Puts the player's social-network picture (the file FacebookManager names) in the place of the
    // sprite's picture, scaled to the sprite's box; false when the file does not load (the sprite stays).
    static bool loadFacebookImageFromFile(qx::Sprite* sprite);
    // The same with any picture file.
    static bool loadImageFileIntoSprite(qx::Sprite* sprite, const std::string& path);

    // ---- switches and stubs (ToolsLookups.cpp) --------------------------------------------------
    // Unless the current base address is the test server's.
    static bool isCurrentBaseApiUrlGlobalValueSetToProductionServer();
    static bool areAdsDisabled();
    static void clearAppData();
    static int numOfFilesInFolder(const std::string& folder);

    // ---- flying symbols and the rating prompt (ToolsFlightsAndRating.cpp) ---------------------------------
    // The distance between the points divided by the speed, respectively by the duration.
    static float timeFromSource(const qx::Vec2& from, const qx::Vec2& to, float speed);
    static float speedFromSource(const qx::Vec2& from, const qx::Vec2& to, float duration);
    // A request is stored under "shouldPromptForRateUsKey" (any non-empty text).
    static bool isRateUsPromptRequested();
    // Shows the rating prompt over the node once per request.
    static void promptRateUs(qx::Node* node);
    // ==== end of general utilities, containers, dates and level helpers ====

    // ==== screen geometry, overlays, actions, shaders, particles and menus ====
public:
    // ---- screen geometry (ToolsScreenLayout.cpp) ------------------------------------------------
    // Design units; the artwork's 960-wide content area is centred in the window.
    // Half of the window's width beyond the 960-wide content area: the x of in-machine popups.
    static float getLeftMargin();
    // Where full-screen backgrounds are placed: the centre of the 960-wide content area.
    static qx::Vec2 getPositionForBackgrounds();
    // The same margin, logged.
    static float getWidthMargin();
    // 480 for every window: the content area's centre counted from its left edge.
    static float getCenterScreenX();
    static float getCenterScreenY();
    static qx::Vec2 getCenterOfScreen();
    // The content area's top-right corner moved in by the button size divided by the divisors (1.5, 1.5).
    static qx::Vec2 getCloseButtonPositionInScreen(const qx::Size& buttonSize, float dx, float dy);
    // The centre of an object whose top-left (top-right) corner sits at that corner of a background
    // centred in the container.
    static qx::Vec2 getTopLeftCornerForObject(const qx::Size& container, const qx::Size& background,
                                              const qx::Size& object);
    static qx::Vec2 getTopRightCornerForObject(const qx::Size& container, const qx::Size& background,
                                               const qx::Size& object);
    static qx::BezierConfig buildBezierWithEndPoint(const qx::Vec2& end, const qx::Vec2& control1,
                                                    const qx::Vec2& control2);
    // Doubled while the high-resolution flag is set.
    static qx::Vec2 nodePositionForPosition(const qx::Vec2& point);
    static float heightOfTextForHeight(float height);
    static float scaleFactorX();
    static float scaleFactorY();
    // The window against the old 480 by 320 screen.
    static float backscaleFactorX();
    static float backscaleFactorY();

    // ---- background overlays (ToolsScreenLayout.cpp) --------------------------------------------
    // Every overlay carries this tag, so screens find and remove their dimming layer by it. Opacities are
    // 0 to 255 (out-of-range values are clamped, then cut to a whole number); durations are in seconds.
    static constexpr int kOverlayTag = 231144;
    static constexpr int kOverlayZOrder = -10;
    // The spotlight shadow layer without a hole, fading in: the overlay behind most popups. It covers the whole
    // window whether its layer sits at x 0 or at the side margin (it reaches that far past each side). The flag plays
    // no part. Nothing (logged) without a layer or when the shadow cannot be built.
    static CShadowLayer* initOpaqueBGEffect(qx::Node* layer, float duration, float opacity, bool flag);
    // Black, the window's size in pixels, centred on the parent's origin, fading in.
    static qx::LayerColor* initCenteredOpaqueBGEffect(qx::Node* layer, float duration, float opacity);
    // Black, the window's size at the parent's origin, shown at once.
    static qx::LayerColor* initInstantOpaqueBGEffect(qx::Node* layer, float opacity);
    // Black, the parent's own size at its origin, added at z order 0, fading in.
    static qx::LayerColor* initOpaqueBGEffectModalLayer(qx::Node* layer, float duration, float opacity);

    // ---- transition layer (ToolsTransition.cpp) -------------------------------------------------
    // A new autoreleased popup that darkens the window and slides up a banner with a random phrase and
    // "Loading"; it removes itself after 1.3 s unless removed before.
    static ModalLayer* generateTransitionLayer();
    // The pictures of the cover, which it keeps decoded from one cover to the next: for the launch to have
    // them decoded before the first.
    static std::vector<std::string> transitionCoverPictures();
    // Covers the node (moved to the window's left edge unless the node is a full-window screen) and, with a
    // target, after 0.3 s removes the cover and calls the selector with the node and the data.
    static void addTransitionLayer(qx::Node* node, int zOrder, qx::Ref* target, qx::SEL_CallFuncND selector,
                                   void* data);
    // The same with a selector without arguments; the cover is never moved.
    static void addTransitionLayer(qx::Node* node, int zOrder, qx::Ref* target, qx::SEL_CallFunc selector);

    // ---- actions on node trees (ToolsNodeActions.cpp) -------------------------------------------
    // The node first, then each child with its whole subtree.
    // Shakes the node around its position by the amplitude (a fraction of its scaled size) and puts it back.
    static void shakeNode(qx::Node* node, float duration, float amplitude);
    // Sprites and image items of equal x and y scale jump to scale x factor and ease back (back-out).
    static void scaleRecursivelyFrom(qx::Node* node, float duration, float startFactor, float delay);
    // Nodes with colour and opacity (sprites, system-font labels, menu items, progress timers; not
    // bitmap-font labels nor layers) jump to the opacity and fade back to their own.
    static void fadeRecursivelyFrom(qx::Node* node, float duration, float startOpacity, float delay);
    // Every node with an opacity fades to it.
    static void fadeRecursively(qx::Node* node, float duration, float opacity);
    // A copy of the action on every node of the tree; a fade only on the nodes that have an opacity.
    static void runActionRecursively(qx::Node* node, qx::Action* action);
    // A direct child with the tag first, else the first hit in each child's subtree in child order.
    static qx::Node* getChildByTagRecursive(int tag, qx::Node* node);

    // ---- particle emitters below a node (ToolsEffects.cpp) --------------------------------------
    // Its children, not the node itself.
    // Direct children stop and remove themselves once their last particles died; deeper ones only stop.
    static void stopAndRemoveAllSubEmitters(qx::Node* node);
    static void stopAllSubEmitters(qx::Node* node);
    static void resetAllSubEmitters(qx::Node* node);

    // ---- frame animations (ToolsEffects.cpp) ----------------------------------------------------
    // The duration is spread evenly over the frames.
    // Nothing (logged) for no frames; a frame whose picture is missing is logged and left out.
    static qx::Animation* buildAnimationWithSpriteFrames(qx::Array* frames, float duration);
    static qx::Animation* buildAnimationWithAnimationFrames(qx::Array* frames, float duration);
    // The frames name_0 .. name_(count-1) of a numbered picture sequence shared by resolution, each loaded once
    // and kept in the frame cache under its own name; missing pictures are left out.
    static qx::Array* cachedFramesOfSequence(const std::string& name, int count);
    // name_0 .. name_(count-1) of the machine (shared by resolution when the tag is empty).
    static qx::Animate* getAnimationForImage(std::string name, std::string stage, int count, float duration,
                                             bool restoreOriginalFrame);
    static qx::Animate* getBlackDiamondAnimation();
    // name_first .. name_last, shared by resolution.
    static qx::Animate* createFrameAnimation(std::string name, int first, int last, float duration,
                                             bool restoreOriginalFrame);
    static qx::Animate* createFrameAnimationFromFeatureAnimationFrames(std::string feature, std::string name, int first,
                                                                       int last, float duration,
                                                                       bool restoreOriginalFrame);
    // ==== end of screen geometry, overlays, actions, shaders, particles and menus ====

    // ==== reward effects, balance popup, lobby decorations, offers and layouts ====
public:
    // ---- reward effects (ToolsRewardEffects.cpp) ------------------------------------------------
    // Each effect builds its own nodes and actions and cleans up after itself. A flight keeps its parent
    // and its callback target alive until its last step has run, so a screen that closes mid-flight is
    // never called after it is gone; removing the parent with clean-up stops the flight and its calls.
    enum ProgressBarType {
        PROGRESS_BAR_HORIZONTAL = 0,
        PROGRESS_BAR_TYPE_1 = 1,
        PROGRESS_BAR_TYPE_2 = 2,
        PROGRESS_BAR_VERTICAL = 3
    };
    // Type 0 fills from the left edge, type 3 from the bottom edge; the others stay as the engine makes them.
    static qx::ProgressTimer* createProgressBar(ProgressBarType type, qx::Sprite* sprite);
    // The pictures of the coins, gems and black diamonds that fly into a balance on every screen (shootCoins with
    // the usual coins, shootGems, shootBlackDiamonds, shootSurpriseCoins): each flight keeps its own decoded for the
    // next, and the launch and the lobby have them decoded for the first.
    static std::vector<std::string> flyingCurrencyPictures();
    // Coins fly from start to end in the parent's space, 0.1 s apart, each landing with the coin sound.
    // A count below 1 flies nothing.
    static void shootCoins(qx::Vec2 start, qx::Vec2 end, int count, qx::Node* parent);
    // The end point is first moved left by the design window's margin beside the 960-wide content area.
    static void shootCoins(qx::Vec2 start, qx::Vec2 end, int count, qx::Node* parent, int zOrder, std::string image);
    // The selector is called on the parent once per landed coin.
    static void shootCoins(qx::Vec2 start, qx::Vec2 end, int count, qx::Node* parent, int zOrder, std::string image,
                           qx::SEL_CallFunc selector);
    // The selector is called on the target once, when the coin launched last lands (flight times differ, so
    // it need not be the last to arrive). Nothing without a parent.
    static void shootCoins(qx::Vec2 start, qx::Vec2 end, int count, qx::Node* parent, int zOrder, std::string image,
                           qx::Ref* target, qx::SEL_CallFunc selector);
    // 0.15 s apart, each with the purchase sound at launch.
    static void shootGems(qx::Vec2 start, qx::Vec2 end, int count, qx::Node* parent, int zOrder);
    static void shootBlackDiamonds(qx::Vec2 start, qx::Vec2 end, int count, qx::Node* parent, int zOrder);
    // The flight of the index-th coin or gem a surprise pays, for a sprite that starts hidden: 0.1 s after the
    // one before it, shown, along a Bezier curve to the target whose control points are 60 and 20 points to
    // its right, in 1 / (k + 1) s with k drawn from 0 to 4. The caller appends its landing step.
    static qx::FiniteTimeAction* surpriseFlight(int index, const qx::Vec2& target);
    // count coins of the picture (an empty sprite where it does not load: the last coin must land) from `from`
    // to the target in the parent at z-order 9, each by surpriseFlight; landed(coin, last) runs as each lands.
    static void shootSurpriseCoins(qx::Node* parent, const qx::Vec2& from, const qx::Vec2& target,
                                   const std::string& picture, int count,
                                   const std::function<void(qx::Node* coin, bool last)>& landed);
    static void addTwinkle(qx::Sprite* sprite);
    // Shows start, then steps times (duration / steps s apart) adds the increment with a tick of the current
    // machine, then shows the final value, which the steps need not reach. Zero or fewer steps show the final
    // value at once.
    static void startWinCoinCountToValue(long long finalValue, long long startValue, long long increment, int steps,
                                         qx::LabelBMFont* label, float duration, std::string tickSound);

    // ---- lobby theme-button decorations (ToolsThemeButtonDecorations.cpp) -----------------------
    // Positions are fractions of the node's content size.
    static constexpr int kReadyToDownloadMarkerTag = 14355477;
    static constexpr int kPurchaseBarIndicationTag = 14355488;
    static constexpr int kAdminFreeSpinsMarkTag = 1;
    // Every decoration the machine's button takes; "coming_soon" takes none.
    static void addSpecialDetailsToThemeImage(qx::Node* node, std::string tag);
    // The pictures of the badges it adds to the machine's banner (VIP, bet currency, puzzle, jackpots, ready to
    // download), for a screen that shows the banner to have them decoded ahead; the particles, the new-chapter
    // and new badges and the jackpot amounts apart.
    static std::vector<std::string> themeImageBadgePictures(const std::string& tag);
    // Every picture addSpecialDetailsToThemeImage shows on the machine's button: the badges', the new-chapter
    // and new badges' and the new badge's shine band (the particles and the jackpot amounts' letters apart).
    static std::vector<std::string> themeImageDetailPictures(const std::string& tag);
    // Once per node: only an unlocked machine whose package is not on the device.
    static void addReadytoDownloadMarkerIfNeededOnTheme(std::string tag, qx::Node* node);
    // The picture of the marker a finished download puts on its machine's button, for a screen that shows a
    // download's progress to have it decoded before the download ends.
    static std::vector<std::string> readyToPlayMarkerPictures();
    // The node's tag is the machine's index in the lobby's list.
    static void addReadyToPlayMarkerOnNode(qx::Node* node);
    // For a node of another list (the VIP lounge's tiles): the machine's theme tag given.
    static void addReadyToPlayMarkerOnNode(qx::Node* node, const std::string& tag);
    // Once per node.
    static void addPurchaseBarIndicationOnTheme(std::string tag, qx::Node* node);
    // The pictures of that mark for the machine; none for a machine without it.
    static std::vector<std::string> purchaseBarIndicationPictures(const std::string& tag);
    static void addChristmasGiftCountToNode(qx::Node* node);
    static void addEasterEggIndicator(std::string tag, qx::Node* node, bool collected);
    // Nothing (logged) when the art cannot be made.
    static qx::Sprite* addAdminFreeSpinsIndicatorToThemeButton(qx::Node* button, std::string tag, bool onThemeButton,
                                                               bool vip);
    // The picture of that mark.
    static std::string adminFreeSpinsIndicatorPicture(bool vip);
    // Only while both are in a tree.
    static void hideJackpotbar(qx::MenuItem* button, qx::Node* sprite);
    static void showJackpotbar(qx::MenuItem* button, qx::Node* sprite);

    // ---- all-in-one offer (ToolsAllInOneOffer.cpp) ----------------------------------------------
    // The offer's content row: origin at its left edge, mid-height; content width the row's width. A
    // multiplier above 0 shows each amount's former value crossed out above it.
    static qx::Node* getAllInOneOffer(qx::Dictionary* offer, double multiplier);
    // Currency "coins", "gems" or "black_diamonds" and size "big", "medium" or "small"; "" for another
    // currency.
    static std::string getFontNameByCurrencyAllInOne(std::string currency, std::string size);
    static std::string getCurrencyIndicatorNameByCurrencyNameAllInOne(std::string currency, std::string size);
    // ==== end of reward effects, balance popup, lobby decorations, offers and layouts ====
};
