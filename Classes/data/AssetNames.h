#pragma once
// The names and folders of the game's assets, the skeletons and particle systems built from them, the reel
// symbols' pictures and the downloadable packages by name: static only. They need nothing above the player
// data, so the data and the server code name their folders here; Tools (tools/Tools.h) carries them on for
// the screens.
//
// Asset names follow three rules: the resolution form ("-hd.png" while the application's high-resolution
// flag is set, ".png" otherwise), the owner of the asset (shared, the current machine g_sCurrentTheme, a given
// machine, a downloadable feature, a lobby banner) and where the owner's files live: packaged in the app
// ("Stage/Casino/", "Feature/Inbox/") when its required version is exactly "0", otherwise downloaded into
// the writable folder under a version folder ("<writable>themeAssetshd/casino/3/"). The package downloads
// unzip into exactly these folders, so the names must not drift.
//
// Every function runs on the game thread. Each section below names the .cpp file that holds it.

#include <string>

namespace qx {
class ParticleSystemQuad;
class SkeletonAnimation;
class String;
}  // namespace qx

// The tag of the open machine, or of the last one opened; "casino" before any machine is opened. Only the
// stage factory writes it.
extern std::string g_sCurrentTheme;

class AssetNames {
public:
    AssetNames() = delete;

    // ---- resolution and package folders (AssetNames.cpp) ---------------------------------------------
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

    // ---- shared names (AssetNames.cpp) ---------------------------------------------------------------
    // A bare name is found through the search paths.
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

    // ---- names of the current machine (AssetNames.cpp) -----------------------------------------------
    static std::string imageNameByStage(std::string name);
    // Without the tag suffix.
    static std::string imageBonusNameByStage(std::string name);
    static std::string fontNameByStage(std::string name);
    // A packaged machine's fonts come from the search paths, so they get no folder in front.
    static std::string fontBonusForName(std::string name);
    // From name_<cur>-hd.plist of the current machine; a missing list is left to the engine (nothing).
    static qx::ParticleSystemQuad* emitterByStage(std::string name);

    // ---- names of a given machine (AssetNames.cpp) ---------------------------------------------------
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

    // ---- names of a downloadable feature (AssetNames.cpp) --------------------------------------------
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

    // ---- shared particle systems and skeletal animations (AssetNames.cpp) ----------------------------
    // From "Particles/" (plistPathForName); a missing list is left to the engine (nothing).
    static qx::ParticleSystemQuad* emitterForName(std::string name);
    // Skeletons from the export name-hd.json and its atlas name-hd.atlas (shared, of a given machine, of a
    // feature, each named as the json and atlas functions above name them); nothing when either is missing.
    static qx::SkeletonAnimation* createSkeletonWithName(std::string name, float scale);
    static qx::SkeletonAnimation* createSkeletonWithName(std::string name, std::string stage, float scale);
    static qx::SkeletonAnimation* createSkeletonWithFeature(std::string name, std::string feature, float scale);

    // ---- existence tests (AssetNames.cpp) ------------------------------------------------------------
    static bool isFileExistAtPath(std::string path);
    // Always the downloaded folder of the machine's required version: false for a packaged machine unless
    // such a folder exists.
    static bool isStageFolderContainsAsset(std::string asset, std::string stage);
    // The downloaded folder isStageFolderContainsAsset looks in (with its ending "/").
    static std::string downloadedStageFolder(const std::string& stage);
    static bool doesFeatureFolderContainAsset(std::string asset, std::string feature);

    // ---- reel symbols (AssetNames.cpp) ---------------------------------------------------------------
    // The bare name when the current machine's downloaded folder holds its own image (the caller then
    // builds it with imageNameByStage), else the shared folder of the symbol type + name (the caller then
    // adds the ending with imageNameForName). The stage argument plays no part.
    static std::string symbolPathFromAssetsOrByNType(int type, std::string name, std::string stage);
    // The file name of a symbol's own picture in the current machine's downloaded folder (name_tag, the
    // resolution ending, ".png"): what symbolPathFromAssetsOrByNType looks for.
    static std::string ownSymbolPictureName(const std::string& name);
    // The same, the shared folder chosen by a word in the name; a name without one comes back unchanged.
    static std::string symbolImage(std::string name);

    // ---- downloadable packages (AssetNamesPackages.cpp) ----------------------------------------------
    // One of the downloadable features (exact, case-sensitive).
    static bool isDownloadableFeature(std::string name);
    // A machine of the ordered machine list (GameConstants::getStageTags); nothing in the game calls it.
    static bool isDownloadableBanner(std::string tag);
};
