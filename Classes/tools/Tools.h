#pragma once
// The shared tools of the game: a static facade (no instances) over asset naming, the device facts and
// dialogs of the Java half, form bodies, the wallet shortcuts and small data utilities.
//
// Asset names follow three rules: the resolution form ("-hd.png" while the application's high-resolution
// flag is set, ".png" otherwise), the owner of the asset (shared, the current machine g_sCurrentTheme, a given
// machine, a downloadable feature, a lobby banner) and where the owner's files live: packaged in the app
// ("Stage/Casino/", "Feature/Inbox/") when its required version is exactly "0", otherwise downloaded into
// the writable folder under a version folder ("<writable>themeAssetshd/casino/3/"). The package downloads
// unzip into exactly these folders, so the names must not drift.
//
// Every function runs on the game thread.

#include <cstdint>
#include <map>
#include <string>

#include "base/Selectors.h"
#include "base/Types.h"

namespace qx {
class Dictionary;
class LabelBMFont;
class MenuItem;
class Node;
class ProgressTimer;
class Ref;
class Sprite;
class ParticleSystemQuad;
class Scene;
class SkeletonAnimation;
class String;
}  // namespace qx

class AdventureModeChallenge;

// The tag of the open machine, or of the last one opened; "casino" before any machine is opened. Only the
// stage factory writes it.
extern std::string g_sCurrentTheme;

class Tools {
public:
    Tools() = delete;

    // ---- resolution and package folders ---------------------------------------------------------
    // The application's high-resolution flag (false while no game application exists).
    static bool isHighRes();
    // "hd" or "".
    static std::string getDeviceSuffix();
    // Sent as the asset type of package requests: "android-hd" / "android-sd".
    static std::string getAssetType();
    // The ending of package archive names: "androidHD.zip" / "androidSD.zip".
    static std::string getZipType();
    // Folders, ending in "/".
    static std::string getAssetsPathByStage(std::string tag);
    static std::string getAssetsPathByFeature(std::string tag);
    // The downloaded lobby banner image of the tag (no version folder).
    static std::string getAssetsPathByBanner(std::string tag);
    // A machine's sound folder: "Sound/Stage/Casino/" when packaged (images and sounds then lie apart), the
    // asset folder when downloaded.
    static std::string getSoundPathByStage(std::string tag);

    // ---- shared names (a bare name is found through the search paths) ---------------------------
    static std::string imageNameForName(std::string name);
    static std::string imageNameForName(const qx::String* name);
    static std::string imageNameForUniAssetSizeName(std::string name);
    static std::string imageNameForNameJpg(std::string name);
    static std::string imageNameForSpine(std::string name);
    static std::string fontNameForName(std::string name);
    static std::string fontNameNameForUniAssetSizeName(std::string name);
    static std::string jsonNameForName(std::string name);
    static std::string atlasNameForName(std::string name);
    // Shared particle plists live in "Particles/".
    static std::string plistPathForName(std::string name);
    // name_stage-hd.ext; the extension is given without its dot.
    static std::string assetNameWithStageAndSuffixForName(std::string name, std::string stage, std::string ext);

    // ---- names of the current machine -----------------------------------------------------------
    static std::string imageNameByStage(std::string name);
    // Without the tag suffix.
    static std::string imageBonusNameByStage(std::string name);
    static std::string fontNameByStage(std::string name);
    // A packaged machine's fonts come from the search paths, so they get no folder in front.
    static std::string fontBonusForName(std::string name);
    // From name_<cur>-hd.plist of the current machine; a missing list is left to the engine (nothing).
    static qx::ParticleSystemQuad* emitterByStage(std::string name);

    // ---- names of a given machine ---------------------------------------------------------------
    static std::string imageNameByStageWithStage(std::string name, std::string stage);
    static std::string imageNameByStageWithStage(const qx::String* name, std::string stage);
    static std::string fontNameByStageWithStageWithNoCache(std::string name, std::string stage);
    static std::string jsonNameByStageWithStage(std::string name, std::string stage);
    static std::string atlasNameByStageWithStage(std::string name, std::string stage);
    static std::string pathForPlistByStageWithStage(std::string name, std::string stage);
    static std::string pathForEmitterByStageWithStage(std::string name, std::string stage);
    // Nothing when the machine holds no such list: callers test the result before adding it.
    static qx::ParticleSystemQuad* emitterByStageWithStage(std::string name, std::string stage);
    // The machine's info plist: from its downloaded folder when that holds one, else from "StageInfo/".
    static std::string getMachineInfoPlistByStage(std::string stage);

    // ---- names of a downloadable feature --------------------------------------------------------
    // Always the high-resolution ending, whatever the flag; no feature suffix.
    static std::string imageNameByFeatureTag(std::string name, std::string feature);
    static std::string imageNameForSpineByFeatureTag(std::string name, std::string feature);
    static std::string fontNameByFeatureWithFeatureWithNoCache(std::string name, std::string feature);
    static std::string jsonNameByFeatureWithFeature(std::string name, std::string feature);
    static std::string atlasNameByFeatureWithFeature(std::string name, std::string feature);
    // No feature suffix.
    static std::string pathForPlistByFeatureTag(std::string name, std::string feature);
    static std::string pathForEmitterByFeatureTag(std::string name, std::string feature);
    // Nothing when the feature holds no such list.
    static qx::ParticleSystemQuad* emitterByFeatureWithFeature(std::string name, std::string feature);

    // ---- shared particle systems and skeletal animations ----------------------------------------
    // From "Particles/" (plistPathForName); a missing list is left to the engine (nothing).
    static qx::ParticleSystemQuad* emitterForName(std::string name);
    // Skeletons from the export name-hd.json and its atlas name-hd.atlas (shared, of a given machine, of a
    // feature, each named as the json and atlas functions above name them); nothing when either is missing.
    static qx::SkeletonAnimation* createSkeletonWithName(std::string name, float scale);
    static qx::SkeletonAnimation* createSkeletonWithName(std::string name, std::string stage, float scale);
    static qx::SkeletonAnimation* createSkeletonWithFeature(std::string name, std::string feature, float scale);

    // ---- existence tests ------------------------------------------------------------------------
    static bool isFileExistAtPath(std::string path);
    // Always the downloaded folder of the machine's required version: false for a packaged machine unless
    // such a folder exists.
    static bool isStageFolderContainsAsset(std::string asset, std::string stage);
    static bool doesFeatureFolderContainAsset(std::string asset, std::string feature);

    // ---- reel symbols ---------------------------------------------------------------------------
    // The bare name when the current machine's downloaded folder holds its own image (the caller then
    // builds it with imageNameByStage), else the shared folder of the symbol type + name (the caller then
    // adds the ending with imageNameForName). The stage argument plays no part.
    static std::string symbolPathFromAssetsOrByNType(int type, std::string name, std::string stage);
    // The same, the shared folder chosen by a word in the name; a name without one comes back unchanged.
    static std::string symbolImage(std::string name);

    // ---- the Java half: device facts ------------------------------------------------------------
    // The version name, model, OS version and identifiers are kept once a call gave a non-empty answer; a
    // missing Java method gives the empty text and is asked again at the next call.
    static std::string getVersionApp();
    // -1 until a call succeeds.
    static int getVersionCode();
    static std::string getDeviceModel();
    static std::string getOsVersion();
    static std::string getIMEI();
    static std::string getInstallID();
    // A missing Java method counts as online, so it never makes the game think it is offline.
    static bool isConnectedToInternet();
    static bool canDownloadThemes();
    static std::string getCurrentDeviceName();

    // ---- the Java half: dialogs and files -------------------------------------------------------
    // Native message box (title, message); no message shows nothing. When the Java call fails the
    // engine's own message box stands in.
    static void displayMessage(const char* message, const char* title);
    static std::string getSharedPreferencesFilePath();
    static std::string getExtStorageDefaultsBackupFilePath();
    static bool copyFile(std::string from, std::string to);
    static void deleteRecursive(std::string path);
    static void printFile(std::string path);
    static void restartApplication();
    static void showUserDataRestoreDialog();

    // ---- utilities ------------------------------------------------------------------------------
    // A random version-4 UUID, 36 lower-case characters; "" (logged) when it cannot be made.
    static std::string generateUUID();
    static bool hasPrefix(const std::string& text, const std::string& prefix);
    // Event hooks that record nothing: the game's event log goes through AnalyticX.
    static void logEvent(std::string name);
    static void logEvent(std::string name, qx::Dictionary* parameters);
    // One of the downloadable features (exact, case-sensitive).
    static bool isDownloadableFeature(std::string name);
    // Where full-screen backgrounds are placed: the centre of the 960-wide content area.
    static qx::Vec2 getPositionForBackgrounds();
    // An engine integer per key, returned with one reference the caller must release.
    static qx::Dictionary* intMapToDictionary(const std::map<std::string, int>& map);

    // ---- form bodies ----------------------------------------------------------------------------
    // key=value pairs in key order joined by "&", keys and values percent-encoded (unreserved characters
    // stay, every other byte is %XX); an entry with an empty key contributes its value unchanged (a ready
    // form fragment).
    static std::string mapToPOST(const std::map<std::string, std::string>& parameters);
    static std::string addToPOST(const std::string& body, const std::string& key, const std::string& value);
    static std::string addToPOST(const std::string& body, const std::string& fragment);

    // ---- wallet and machine history -------------------------------------------------------------
    // The stored value (not the global) plus the signed amount goes to the global and to the store.
    static void addToCoinBalance(long long amount);
    static void addToGemBalance(long amount);
    static void addToBlackDiamondsBalance(long long amount);
    // Stamps the machine's entry in the entry history (a separate one for the VIP lounge).
    static void AddStageEntryToDefaults(std::string tag);
    // Free spins granted by the server and waiting for the machine (for "vip_lounge": for the lounge).
    static bool isThemeInAdminFreeSpins(std::string tag);

    // ---- opening machines ---------------------------------------------------------------------------
    // The tap on a machine (lobby banner, lounge tile, map, message, offer); layer is the screen that holds
    // the machine. Records the entry and opens the machine through the stage factory. The entry checks
    // (locks, downloads, currencies) that may refuse the tap come with the lobby's machine entry.
    static void openStage(std::string theme, qx::Node* layer);

    // The stage factory. Makes a known tag the current theme (an unknown one is logged and the current
    // theme is reopened), builds the screen of the current theme, attaches its stage managers, hands the
    // new reel stage the free spins the server granted for the machine and replaces the running scene
    // behind a fade of 0.4 s through black. Never fails: a screen whose class comes later opens as the
    // plain stage, with a log line naming the class.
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
    // ==== end of device bridge, analytics, statistics and localisation ====

    // ==== general utilities, containers, dates and level helpers ====
public:
    // ==== end of general utilities, containers, dates and level helpers ====

    // ==== screen geometry, overlays, actions, shaders, particles and menus ====
public:
    // ==== end of screen geometry, overlays, actions, shaders, particles and menus ====

    // ==== reward effects, balance popup, lobby decorations, offers and layouts ====
public:
    // ---- reward effects ---------------------------------------------------------------------------
    // Each effect builds its own nodes and actions and cleans up after itself. A flight keeps its parent
    // and its callback target alive until its last step has run, so a screen that closes mid-flight is
    // never called after it is gone; removing the parent with clean-up stops the flight and its calls.
    enum ProgressBarType { PROGRESS_BAR_HORIZONTAL = 0, PROGRESS_BAR_TYPE_1 = 1, PROGRESS_BAR_TYPE_2 = 2,
                           PROGRESS_BAR_VERTICAL = 3 };
    // Type 0 fills from the left edge, type 3 from the bottom edge; the others stay as the engine makes them.
    static qx::ProgressTimer* createProgressBar(ProgressBarType type, qx::Sprite* sprite);
    // Coins fly from start to end in the parent's space, 0.1 s apart, each landing with the coin sound.
    // A count below 1 flies nothing.
    static void shootCoins(qx::Vec2 start, qx::Vec2 end, int count, qx::Node* parent);
    // The end point is first moved left by the design window's margin beside the 960-wide content area.
    static void shootCoins(qx::Vec2 start, qx::Vec2 end, int count, qx::Node* parent, int zOrder,
                           std::string image);
    // The selector is called on the parent once per landed coin.
    static void shootCoins(qx::Vec2 start, qx::Vec2 end, int count, qx::Node* parent, int zOrder,
                           std::string image, qx::SEL_CallFunc selector);
    // The selector is called on the target once, when the coin launched last lands (flight times differ, so
    // it need not be the last to arrive). Nothing without a parent.
    static void shootCoins(qx::Vec2 start, qx::Vec2 end, int count, qx::Node* parent, int zOrder,
                           std::string image, qx::Ref* target, qx::SEL_CallFunc selector);
    // 0.15 s apart, each with the purchase sound at launch.
    static void shootGems(qx::Vec2 start, qx::Vec2 end, int count, qx::Node* parent, int zOrder);
    static void shootBlackDiamonds(qx::Vec2 start, qx::Vec2 end, int count, qx::Node* parent, int zOrder);
    static void addTwinkle(qx::Sprite* sprite);
    // Shows start, then steps times (duration / steps s apart) adds the increment with a tick of the current
    // machine, then shows the final value, which the steps need not reach. Zero or fewer steps show the final
    // value at once.
    static void startWinCoinCountToValue(long long finalValue, long long startValue, long long increment, int steps,
                                         qx::LabelBMFont* label, float duration, std::string tickSound);

    // ---- lobby theme-button decorations (positions are fractions of the node's content size) -------------
    static constexpr int kReadyToDownloadMarkerTag = 14355477;
    static constexpr int kPurchaseBarIndicationTag = 14355488;
    static constexpr int kAdminFreeSpinsMarkTag = 1;
    // Every decoration the machine's button takes; "coming_soon" takes none.
    static void addSpecialDetailsToThemeImage(qx::Node* node, std::string tag);
    // Once per node: only an unlocked machine whose package is not on the device.
    static void addReadytoDownloadMarkerIfNeededOnTheme(std::string tag, qx::Node* node);
    // The node's tag is the machine's index.
    static void addReadyToPlayMarkerOnNode(qx::Node* node);
    // Once per node.
    static void addPurchaseBarIndicationOnTheme(std::string tag, qx::Node* node);
    static void addChristmasGiftCountToNode(qx::Node* node);
    static void addEasterEggIndicator(std::string tag, qx::Node* node, bool collected);
    // Nothing (logged) when the art cannot be made.
    static qx::Sprite* addAdminFreeSpinsIndicatorToThemeButton(qx::Node* button, std::string tag, bool onThemeButton,
                                                               bool vip);
    // Only while both are in a tree.
    static void hideJackpotbar(qx::MenuItem* button, qx::Node* sprite);
    static void showJackpotbar(qx::MenuItem* button, qx::Node* sprite);

    // ---- all-in-one offer -------------------------------------------------------------------------------
    // The offer's content row: origin at its left edge, mid-height; content width the row's width. A
    // multiplier above 0 shows each amount's former value crossed out above it.
    static qx::Node* getAllInOneOffer(qx::Dictionary* offer, double multiplier);
    // Currency "coins", "gems" or "black_diamonds" and size "big", "medium" or "small"; "" for another
    // currency.
    static std::string getFontNameByCurrencyAllInOne(std::string currency, std::string size);
    static std::string getCurrencyIndicatorNameByCurrencyNameAllInOne(std::string currency, std::string size);

    // ---- screen geometry (shared with the slot stage) ------------------------------------------------------
    static float getLeftMargin();
    // ==== end of reward effects, balance popup, lobby decorations, offers and layouts ====
};
