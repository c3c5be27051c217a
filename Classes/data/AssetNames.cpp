// The names and folders of the game's assets (shared, of a machine, of a feature, of a lobby banner), the
// skeletons and particle systems built from them, and the reel symbols' pictures.

#include "data/AssetNames.h"

#include <array>
#include <cctype>

#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FilePresence.h"
#include "platform/FileUtils.h"
#include "skeleton/SkeletonAnimation.h"

using namespace qx;

// The tag of the current machine, shared with other source files. The "current machine" names and
// the symbol tests below read it at each call, so a name built before a change still points to the
// previous machine.
std::string g_sCurrentTheme = "casino";

namespace {

// "-hd" while the high-resolution flag is set.
std::string resolutionTag() {
    return AssetNames::isHighRes() ? "-hd" : "";
}

// The resolution tag goes between name and extension: "coin" with ".png" gives "coin-hd.png", or
// "coin.png" with the flag clear. The extension must bring its own dot.
std::string withEnding(const std::string& name, const char* extension) {
    return name + resolutionTag() + extension;
}

std::string upperFirst(std::string tag) {
    // toupper is undefined for a negative char, hence the cast to unsigned char first. Only the
    // first letter changes: "four_seasons" becomes "Four_seasons".
    if (!tag.empty()) tag[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(tag[0])));
    return tag;
}

// The answer "0" is what the folder methods below take as "use the folder shipped with the game";
// anything else names a downloaded version.
std::string themeVersion(const std::string& tag) {
    return AppSettings::getRequiredVersionOfThemeAssets(tag);
}

std::string featureVersion(const std::string& tag) {
    return AppSettings::getRequiredVersionOfFeatureAssets(tag);
}

// The downloaded folder of a package kind ("themeAssets", "featureAssets") for one version, whatever the
// version (also "0" and "").
std::string downloadedFolder(const char* kind, const std::string& tag, const std::string& version) {
    // With the flag set, "themeAssets", "golf" and "3" give themeAssetshd/golf/3/ under the
    // writable path. The suffix has no hyphen here, unlike in file names. The path is only put
    // together; nothing checks that the folder exists.
    return FileUtils::getInstance()->getWritablePath() + kind + AssetNames::getDeviceSuffix() + "/" + tag + "/" +
           version + "/";
}

bool fileExists(const std::string& path) {
    return FileUtils::getInstance()->isFileExist(path);
}

// Only a list that is there: callers add the result to their tree without asking the engine first.
ParticleSystemQuad* emitterIfPresent(const std::string& path) {
    // A missing list gives null, so the callers of emitterByStageWithStage and
    // emitterByFeatureWithFeature must be ready for it.
    if (!fileExists(path)) return nullptr;
    return ParticleSystemQuad::create(path);
}

std::string readText(const String* text) {
    // A null pointer reads as an empty name, so the overloads that take a String give a path
    // without a name instead of crashing.
    return text ? text->getString() : std::string();
}

}  // namespace

// ---- resolution and package folders ----------------------------------------------------------------

bool AssetNames::isHighRes() {
    // Every "-hd", folder suffix and package name here comes from this one launch flag, so that
    // names and folders agree with each other.
    return AppServices::get().launch().highResolutionAssets;
}

std::string AssetNames::getDeviceSuffix() {
    // Without a hyphen, for folder names; resolutionTag gives the form with the hyphen for file
    // names.
    return isHighRes() ? "hd" : "";
}

std::string AssetNames::getAssetType() {
    return isHighRes() ? "android-hd" : "android-sd";
}

std::string AssetNames::getZipType() {
    return isHighRes() ? "androidHD.zip" : "androidSD.zip";
}

std::string AssetNames::getAssetsPathByStage(std::string tag) {
    // Version "0" gives the shipped folder, with a capital first letter: "golf" becomes
    // Stage/Golf/. A downloaded folder keeps the tag as it is written, golf/3/ for version 3. Both
    // end in a slash, so callers append the file name directly.
    const std::string version = themeVersion(tag);
    if (version == "0") return "Stage/" + upperFirst(tag) + "/";
    return downloadedFolder("themeAssets", tag, version);
}

std::string AssetNames::getAssetsPathByFeature(std::string tag) {
    const std::string version = featureVersion(tag);
    if (version == "0") return "Feature/" + upperFirst(tag) + "/";
    return downloadedFolder("featureAssets", tag, version);
}

std::string AssetNames::getSoundPathByStage(std::string tag) {
    const std::string version = themeVersion(tag);
    // Only shipped sounds have a folder of their own. A downloaded machine keeps its sounds in the
    // same folder as its pictures, so this then equals getAssetsPathByStage.
    if (version == "0") return "Sound/Stage/" + upperFirst(tag) + "/";
    return downloadedFolder("themeAssets", tag, version);
}

std::string AssetNames::getAssetsPathByBanner(std::string tag) {
    // The result is a whole file path, not a folder, and has no version in it. For "golf" with the
    // flag set it ends in bannerAssetshd/golf/ThemeBack_golf-hd.png.
    const std::string r = getDeviceSuffix();
    // With the flag clear the file name keeps a bare hyphen before ".png"; the package is built so.
    return FileUtils::getInstance()->getWritablePath() + "bannerAssets" + r + "/" + tag + "/ThemeBack_" + tag + "-" +
           r + ".png";
}

// ---- shared names ------------------------------------------------------------------------------------

std::string AssetNames::imageNameForName(std::string name) {
    return withEnding(name, ".png");
}

std::string AssetNames::imageNameForName(const String* name) {
    return imageNameForName(readText(name));
}

std::string AssetNames::imageNameForUniAssetSizeName(std::string name) {
    return withEnding(name, ".png");
}

std::string AssetNames::imageNameForNameJpg(std::string name) {
    return withEnding(name, ".jpg");
}

std::string AssetNames::imageNameForSpine(std::string name) {
    return withEnding(name, ".png");
}

std::string AssetNames::fontNameForName(std::string name) {
    return withEnding(name, ".fnt");
}

std::string AssetNames::fontNameNameForUniAssetSizeName(std::string name) {
    return withEnding(name, ".fnt");
}

std::string AssetNames::jsonNameForName(std::string name) {
    return withEnding(name, ".json");
}

std::string AssetNames::atlasNameForName(std::string name) {
    return withEnding(name, ".atlas");
}

std::string AssetNames::plistPathForName(std::string name) {
    // "coins" becomes Particles/coins-hd.plist with the flag set. These are the shared systems;
    // those of a machine or a feature lie in its own folder.
    return "Particles/" + withEnding(name, ".plist");
}

std::string AssetNames::assetNameWithStageAndSuffixForName(std::string name, std::string stage, std::string ext) {
    // Here the extension comes without its dot, unlike in withEnding: "reel", "golf" and "png"
    // give "reel_golf-hd.png". No folder is added.
    return name + "_" + stage + resolutionTag() + "." + ext;
}

// ---- names of the current machine --------------------------------------------------------------------

std::string AssetNames::imageNameByStage(std::string name) {
    return imageNameByStageWithStage(name, g_sCurrentTheme);
}

std::string AssetNames::imageBonusNameByStage(std::string name) {
    // The file name does not carry the machine's tag: "wheel" gives "wheel-hd.png" in the
    // machine's folder, where imageNameByStage would give "wheel_golf-hd.png".
    return getAssetsPathByStage(g_sCurrentTheme) + withEnding(name, ".png");
}

std::string AssetNames::fontNameByStage(std::string name) {
    return fontBonusForName(name);
}

std::string AssetNames::fontBonusForName(std::string name) {
    const std::string& current = g_sCurrentTheme;
    // A shipped machine's font is named without any folder, while a downloaded one gets its full
    // path. fontNameByStageWithStageWithNoCache differs in this: it puts the folder in front in
    // both cases.
    const std::string folder = themeVersion(current) == "0" ? std::string() : getAssetsPathByStage(current);
    return folder + withEnding(name + "_" + current, ".fnt");
}

ParticleSystemQuad* AssetNames::emitterByStage(std::string name) {
    // The path goes to the engine without an existence test, unlike in emitterByStageWithStage.
    return ParticleSystemQuad::create(pathForPlistByStageWithStage(name, g_sCurrentTheme));
}

// ---- names of a given machine ------------------------------------------------------------------------

std::string AssetNames::imageNameByStageWithStage(std::string name, std::string stage) {
    // The pattern for the files of a machine: its folder, the name, an underscore, the tag and the
    // ending. For a shipped "golf", "reel" gives Stage/Golf/reel_golf-hd.png.
    return getAssetsPathByStage(stage) + withEnding(name + "_" + stage, ".png");
}

std::string AssetNames::imageNameByStageWithStage(const String* name, std::string stage) {
    return imageNameByStageWithStage(readText(name), stage);
}

std::string AssetNames::fontNameByStageWithStageWithNoCache(std::string name, std::string stage) {
    return getAssetsPathByStage(stage) + withEnding(name + "_" + stage, ".fnt");
}

std::string AssetNames::jsonNameByStageWithStage(std::string name, std::string stage) {
    return getAssetsPathByStage(stage) + withEnding(name + "_" + stage, ".json");
}

std::string AssetNames::atlasNameByStageWithStage(std::string name, std::string stage) {
    return getAssetsPathByStage(stage) + withEnding(name + "_" + stage, ".atlas");
}

std::string AssetNames::pathForPlistByStageWithStage(std::string name, std::string stage) {
    return getAssetsPathByStage(stage) + withEnding(name + "_" + stage, ".plist");
}

std::string AssetNames::pathForEmitterByStageWithStage(std::string name, std::string stage) {
    return pathForPlistByStageWithStage(name, stage);
}

ParticleSystemQuad* AssetNames::emitterByStageWithStage(std::string name, std::string stage) {
    return emitterIfPresent(pathForEmitterByStageWithStage(name, stage));
}

std::string AssetNames::getMachineInfoPlistByStage(std::string stage) {
    const std::string info = stage + "_info.plist";
    // A downloaded info list is preferred; without one the shared StageInfo folder is used. The
    // name has no resolution tag, so "golf_info.plist" serves both resolutions.
    if (isStageFolderContainsAsset(info, stage)) return getAssetsPathByStage(stage) + info;
    return "StageInfo/" + info;
}

// ---- names of a downloadable feature -----------------------------------------------------------------

std::string AssetNames::imageNameByFeatureTag(std::string name, std::string feature) {
    // Feature packages ship only the high-resolution images.
    return getAssetsPathByFeature(feature) + name + "-hd.png";
}

std::string AssetNames::imageNameForSpineByFeatureTag(std::string name, std::string feature) {
    // The skeleton's picture carries the feature's tag and follows the resolution flag, as its
    // atlas does; imageNameByFeatureTag does neither.
    return getAssetsPathByFeature(feature) + withEnding(name + "_" + feature, ".png");
}

std::string AssetNames::fontNameByFeatureWithFeatureWithNoCache(std::string name, std::string feature) {
    return getAssetsPathByFeature(feature) + withEnding(name + "_" + feature, ".fnt");
}

std::string AssetNames::jsonNameByFeatureWithFeature(std::string name, std::string feature) {
    return getAssetsPathByFeature(feature) + withEnding(name + "_" + feature, ".json");
}

std::string AssetNames::atlasNameByFeatureWithFeature(std::string name, std::string feature) {
    return getAssetsPathByFeature(feature) + withEnding(name + "_" + feature, ".atlas");
}

std::string AssetNames::pathForPlistByFeatureTag(std::string name, std::string feature) {
    // The feature's tag is not part of a particle list's name, as it is for the feature's fonts
    // and skeletons: "spark" gives "spark-hd.plist" in the feature's folder.
    return getAssetsPathByFeature(feature) + withEnding(name, ".plist");
}

std::string AssetNames::pathForEmitterByFeatureTag(std::string name, std::string feature) {
    return pathForPlistByFeatureTag(name, feature);
}

ParticleSystemQuad* AssetNames::emitterByFeatureWithFeature(std::string name, std::string feature) {
    return emitterIfPresent(pathForEmitterByFeatureTag(name, feature));
}

// ---- shared particle systems and skeletal animations -------------------------------------------------

ParticleSystemQuad* AssetNames::emitterForName(std::string name) {
    return ParticleSystemQuad::create(plistPathForName(name));
}

SkeletonAnimation* AssetNames::createSkeletonWithName(std::string name, float scale) {
    // The skeleton and its atlas are found by the same name, so the two files must be named alike
    // and exist for the same resolution.
    return SkeletonAnimation::createWithFile(jsonNameForName(name), atlasNameForName(name), scale);
}

SkeletonAnimation* AssetNames::createSkeletonWithName(std::string name, std::string stage, float scale) {
    // Both paths use the same machine tag and therefore the same folder and version, so a skeleton
    // is not paired with the atlas of another download.
    return SkeletonAnimation::createWithFile(jsonNameByStageWithStage(name, stage),
                                             atlasNameByStageWithStage(name, stage), scale);
}

SkeletonAnimation* AssetNames::createSkeletonWithFeature(std::string name, std::string feature, float scale) {
    return SkeletonAnimation::createWithFile(jsonNameByFeatureWithFeature(name, feature),
                                             atlasNameByFeatureWithFeature(name, feature), scale);
}

// ---- existence tests ---------------------------------------------------------------------------------

bool AssetNames::isFileExistAtPath(std::string path) {
    return fileExists(path);
}

bool AssetNames::isStageFolderContainsAsset(std::string asset, std::string stage) {
    // Looks only in the download folder of the required version. An asset that lies just in the
    // shipped Stage folder answers false.
    return FilePresence::getInstance()->exists(downloadedStageFolder(stage) + asset);
}

std::string AssetNames::downloadedStageFolder(const std::string& stage) {
    // Gives a download path for version "0" too, where getAssetsPathByStage would answer the
    // shipped folder.
    return downloadedFolder("themeAssets", stage, themeVersion(stage));
}

bool AssetNames::doesFeatureFolderContainAsset(std::string asset, std::string feature) {
    // As for machines, only the download folder of the required version is asked, not the shipped
    // Feature folder.
    return FilePresence::getInstance()->exists(downloadedFolder("featureAssets", feature, featureVersion(feature)) +
                                               asset);
}

// ---- reel symbols ------------------------------------------------------------------------------------

std::string AssetNames::symbolPathFromAssetsOrByNType(int type, std::string name, std::string stage) {
    (void)stage;  // callers pass the current theme or the adventure map; the test is on the current theme
    // If the machine has its own picture the name comes back bare, otherwise with a shared folder
    // in front: a wild named "wild" becomes "Symbols/wild/wild". The result has no extension or
    // resolution tag in either case.
    if (isStageFolderContainsAsset(ownSymbolPictureName(name), g_sCurrentTheme)) return name;
    // The type alone picks the folder, whatever words the name holds, and an unlisted type goes to
    // the normal symbols.
    switch (type) {
        case SCATTER_SYMBOL:
            return "Symbols/scatter/" + name;
        case BONUS_SYMBOL:
            return "Symbols/bonus/" + name;
        case JACKPOT_SYMBOL:
            return "Symbols/jackpot/" + name;
        case WILD_SYMBOL:
            return "Symbols/wild/" + name;
        default:
            return "Symbols/normal/" + name;
    }
}

std::string AssetNames::ownSymbolPictureName(const std::string& name) {
    // On "golf" with the flag set, "item_1" gives "item_1_golf-hd.png". This is the file whose
    // presence makes a machine's own picture win over the shared one.
    return withEnding(name + "_" + g_sCurrentTheme, ".png");
}

std::string AssetNames::symbolImage(std::string name) {
    // The same test as in symbolPathFromAssetsOrByNType, for callers that have no symbol type; the
    // folder is then guessed from the name.
    if (isStageFolderContainsAsset(withEnding(name + "_" + g_sCurrentTheme, ".png"), g_sCurrentTheme)) return name;
    // "item_" first: a normal symbol's name may also hold one of the other words.
    static const std::array<std::pair<const char*, const char*>, 5> kWords = {{
        {"item_", "Symbols/normal/"},
        {"bonus", "Symbols/bonus/"},
        {"jackpot", "Symbols/jackpot/"},
        {"scatter", "Symbols/scatter/"},
        {"wild", "Symbols/wild/"},
    }};
    // The first word found wins, so "item_wild" goes to Symbols/normal/. A word counts anywhere in
    // the name, but only in lower case.
    for (const auto& word : kWords) {
        if (name.find(word.first) != std::string::npos) return word.second + name;
    }
    // A name with none of the words comes back unchanged, while symbolPathFromAssetsOrByNType
    // would fall back to the normal folder.
    return name;
}
