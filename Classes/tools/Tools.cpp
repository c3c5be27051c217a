// The names and folders of the game's assets (shared, of a machine, of a feature, of a lobby banner), the
// skeletons and particle systems built from them, and the reel symbols' pictures.

#include "tools/Tools.h"

#include <array>
#include <cctype>

#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "skeleton/SkeletonAnimation.h"

using namespace qx;

// Read at each call by the functions that take no stage, so their results follow a change at once,
// while a path built earlier still names the previous machine.
std::string g_sCurrentTheme = "casino";

namespace {

// "-hd" while the high-resolution flag is set.
std::string resolutionTag() {
    // Carries its hyphen, for file names; getDeviceSuffix gives the bare "hd" that folder names
    // use.
    return Tools::isHighRes() ? "-hd" : "";
}

// The tag goes between name and extension, so names are passed without an extension: "coin" and
// ".png" give "coin-hd.png" with the flag set and "coin.png" without.
std::string withEnding(const std::string& name, const char* extension) {
    return name + resolutionTag() + extension;
}

// Used for the relative folders only: "casino" becomes "Stage/Casino/", while downloaded folders
// keep the tag as it is written.
std::string upperFirst(std::string tag) {
    // toupper is undefined for negative values, which a plain char may hold, hence the cast.
    if (!tag.empty()) tag[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(tag[0])));
    return tag;
}

// The text "0" selects the relative folders such as "Stage/"; any other text, "" included, selects
// a downloaded folder.
std::string themeVersion(const std::string& tag) {
    return AppSettings::getRequiredVersionOfThemeAssets(tag);
}

std::string featureVersion(const std::string& tag) {
    return AppSettings::getRequiredVersionOfFeatureAssets(tag);
}

// The downloaded folder of a package kind ("themeAssets", "featureAssets") for one version, whatever the
// version (also "0" and "").
std::string downloadedFolder(const char* kind, const std::string& tag, const std::string& version) {
    // For "themeAssets", tag "farm" and version "3" in high resolution this is the writable path
    // followed by "themeAssetshd/farm/3/". The version is part of the path, so once a new version
    // is required, files in the old version's folder are no longer found.
    return FileUtils::getInstance()->getWritablePath() + kind + Tools::getDeviceSuffix() + "/" + tag + "/" + version +
           "/";
}

bool fileExists(const std::string& path) {
    return FileUtils::getInstance()->isFileExist(path);
}

// Only a list that is there: callers add the result to their tree without asking the engine first.
ParticleSystemQuad* emitterIfPresent(const std::string& path) {
    if (!fileExists(path)) return nullptr;
    return ParticleSystemQuad::create(path);
}

std::string readText(const String* text) {
    // A null text counts as an empty name, which leaves just the ending, such as "-hd.png".
    return text ? text->getString() : std::string();
}

}  // namespace

// ---- resolution and package folders ----------------------------------------------------------------

bool Tools::isHighRes() {
    // The cast gives null when there is no application object or when it is not an AppServices;
    // both count as low resolution.
    auto* app = dynamic_cast<AppServices*>(Application::getInstance());
    return app && app->highResolutionAssets;
}

std::string Tools::getDeviceSuffix() {
    return isHighRes() ? "hd" : "";
}

std::string Tools::getAssetType() {
    return isHighRes() ? "android-hd" : "android-sd";
}

std::string Tools::getZipType() {
    return isHighRes() ? "androidHD.zip" : "androidSD.zip";
}

// Builds the path without testing it: the folder of a machine that was never downloaded is
// returned just the same.
std::string Tools::getAssetsPathByStage(std::string tag) {
    const std::string version = themeVersion(tag);
    if (version == "0") return "Stage/" + upperFirst(tag) + "/";
    return downloadedFolder("themeAssets", tag, version);
}

// Follows the rule of getAssetsPathByStage, with the feature's own required version deciding
// between the two folders.
std::string Tools::getAssetsPathByFeature(std::string tag) {
    const std::string version = featureVersion(tag);
    if (version == "0") return "Feature/" + upperFirst(tag) + "/";
    return downloadedFolder("featureAssets", tag, version);
}

std::string Tools::getSoundPathByStage(std::string tag) {
    const std::string version = themeVersion(tag);
    if (version == "0") return "Sound/Stage/" + upperFirst(tag) + "/";
    // Relative sounds have their own tree under "Sound/Stage/", but a downloaded package keeps
    // them in the folder that getAssetsPathByStage returns.
    return downloadedFolder("themeAssets", tag, version);
}

std::string Tools::getAssetsPathByBanner(std::string tag) {
    const std::string r = getDeviceSuffix();
    // With the flag clear the file name keeps a bare hyphen before ".png"; the package is built so.
    return FileUtils::getInstance()->getWritablePath() + "bannerAssets" + r + "/" + tag + "/ThemeBack_" + tag + "-" +
           r + ".png";
}

// ---- shared names ------------------------------------------------------------------------------------

std::string Tools::imageNameForName(std::string name) {
    return withEnding(name, ".png");
}

std::string Tools::imageNameForName(const String* name) {
    return imageNameForName(readText(name));
}

std::string Tools::imageNameForUniAssetSizeName(std::string name) {
    return withEnding(name, ".png");
}

std::string Tools::imageNameForNameJpg(std::string name) {
    return withEnding(name, ".jpg");
}

std::string Tools::imageNameForSpine(std::string name) {
    return withEnding(name, ".png");
}

std::string Tools::fontNameForName(std::string name) {
    return withEnding(name, ".fnt");
}

std::string Tools::fontNameNameForUniAssetSizeName(std::string name) {
    return withEnding(name, ".fnt");
}

std::string Tools::jsonNameForName(std::string name) {
    return withEnding(name, ".json");
}

std::string Tools::atlasNameForName(std::string name) {
    return withEnding(name, ".atlas");
}

std::string Tools::plistPathForName(std::string name) {
    // The folder is added here, so "win" gives "Particles/win-hd.plist"; passing a path that
    // already starts with it would double it.
    return "Particles/" + withEnding(name, ".plist");
}

// Unlike the names above, ext comes without its dot: "coin", "casino" and "png" give
// "coin_casino-hd.png". No folder is put in front.
std::string Tools::assetNameWithStageAndSuffixForName(std::string name, std::string stage, std::string ext) {
    return name + "_" + stage + resolutionTag() + "." + ext;
}

// ---- names of the current machine --------------------------------------------------------------------

std::string Tools::imageNameByStage(std::string name) {
    return imageNameByStageWithStage(name, g_sCurrentTheme);
}

// Does not append the machine's tag: for "casino" at version "0", "chest" gives
// "Stage/Casino/chest-hd.png", where imageNameByStage gives "Stage/Casino/chest_casino-hd.png".
std::string Tools::imageBonusNameByStage(std::string name) {
    return getAssetsPathByStage(g_sCurrentTheme) + withEnding(name, ".png");
}

std::string Tools::fontNameByStage(std::string name) {
    return fontBonusForName(name);
}

std::string Tools::fontBonusForName(std::string name) {
    const std::string& current = g_sCurrentTheme;
    // At version "0" the font is named without a folder, as in "win_casino-hd.fnt".
    // fontNameByStageWithStageWithNoCache puts "Stage/Casino/" in front in that case, so the two
    // cannot be swapped.
    const std::string folder = themeVersion(current) == "0" ? std::string() : getAssetsPathByStage(current);
    return folder + withEnding(name + "_" + current, ".fnt");
}

// Goes to the engine without the existence test that emitterByStageWithStage makes, so the machine
// has to have this list.
ParticleSystemQuad* Tools::emitterByStage(std::string name) {
    return ParticleSystemQuad::create(pathForPlistByStageWithStage(name, g_sCurrentTheme));
}

// ---- names of a given machine ------------------------------------------------------------------------

std::string Tools::imageNameByStageWithStage(std::string name, std::string stage) {
    return getAssetsPathByStage(stage) + withEnding(name + "_" + stage, ".png");
}

std::string Tools::imageNameByStageWithStage(const String* name, std::string stage) {
    return imageNameByStageWithStage(readText(name), stage);
}

std::string Tools::fontNameByStageWithStageWithNoCache(std::string name, std::string stage) {
    return getAssetsPathByStage(stage) + withEnding(name + "_" + stage, ".fnt");
}

std::string Tools::jsonNameByStageWithStage(std::string name, std::string stage) {
    return getAssetsPathByStage(stage) + withEnding(name + "_" + stage, ".json");
}

std::string Tools::atlasNameByStageWithStage(std::string name, std::string stage) {
    return getAssetsPathByStage(stage) + withEnding(name + "_" + stage, ".atlas");
}

// Particle lists of a machine lie beside its other files, not under "Particles/" as those of
// plistPathForName do.
std::string Tools::pathForPlistByStageWithStage(std::string name, std::string stage) {
    return getAssetsPathByStage(stage) + withEnding(name + "_" + stage, ".plist");
}

std::string Tools::pathForEmitterByStageWithStage(std::string name, std::string stage) {
    return pathForPlistByStageWithStage(name, stage);
}

// Gives nullptr when the machine has no such list, so the result must be checked before use.
ParticleSystemQuad* Tools::emitterByStageWithStage(std::string name, std::string stage) {
    return emitterIfPresent(pathForEmitterByStageWithStage(name, stage));
}

std::string Tools::getMachineInfoPlistByStage(std::string stage) {
    // This name takes no resolution tag: one "casino_info.plist" serves both resolutions. The copy
    // in the downloaded folder wins; without it the one under "StageInfo/" is named, and that one
    // is not tested for.
    const std::string info = stage + "_info.plist";
    if (isStageFolderContainsAsset(info, stage)) return getAssetsPathByStage(stage) + info;
    return "StageInfo/" + info;
}

// ---- names of a downloadable feature -----------------------------------------------------------------

std::string Tools::imageNameByFeatureTag(std::string name, std::string feature) {
    // Feature packages ship only the high-resolution images.
    return getAssetsPathByFeature(feature) + name + "-hd.png";
}

// Takes the feature's tag and follows the resolution flag, whereas imageNameByFeatureTag does
// neither; the two name different files for the same arguments.
std::string Tools::imageNameForSpineByFeatureTag(std::string name, std::string feature) {
    return getAssetsPathByFeature(feature) + withEnding(name + "_" + feature, ".png");
}

std::string Tools::fontNameByFeatureWithFeatureWithNoCache(std::string name, std::string feature) {
    return getAssetsPathByFeature(feature) + withEnding(name + "_" + feature, ".fnt");
}

std::string Tools::jsonNameByFeatureWithFeature(std::string name, std::string feature) {
    return getAssetsPathByFeature(feature) + withEnding(name + "_" + feature, ".json");
}

std::string Tools::atlasNameByFeatureWithFeature(std::string name, std::string feature) {
    return getAssetsPathByFeature(feature) + withEnding(name + "_" + feature, ".atlas");
}

// Leaves out the feature's tag, unlike the skeleton and font names: "glow" gives "glow-hd.plist".
std::string Tools::pathForPlistByFeatureTag(std::string name, std::string feature) {
    return getAssetsPathByFeature(feature) + withEnding(name, ".plist");
}

std::string Tools::pathForEmitterByFeatureTag(std::string name, std::string feature) {
    return pathForPlistByFeatureTag(name, feature);
}

ParticleSystemQuad* Tools::emitterByFeatureWithFeature(std::string name, std::string feature) {
    return emitterIfPresent(pathForEmitterByFeatureTag(name, feature));
}

// ---- shared particle systems and skeletal animations -------------------------------------------------

ParticleSystemQuad* Tools::emitterForName(std::string name) {
    return ParticleSystemQuad::create(plistPathForName(name));
}

// Skeleton data and atlas are found by the same base name, so a pair has to be stored under one
// name and, in high resolution, both with "-hd".
SkeletonAnimation* Tools::createSkeletonWithName(std::string name, float scale) {
    return SkeletonAnimation::createWithFile(jsonNameForName(name), atlasNameForName(name), scale);
}

// With a stage, both files come from that machine's folder and carry its tag, as in
// "hero_casino.json" and "hero_casino.atlas".
SkeletonAnimation* Tools::createSkeletonWithName(std::string name, std::string stage, float scale) {
    return SkeletonAnimation::createWithFile(jsonNameByStageWithStage(name, stage),
                                             atlasNameByStageWithStage(name, stage), scale);
}

// The same pairing within a feature's folder, with the feature's tag in both names.
SkeletonAnimation* Tools::createSkeletonWithFeature(std::string name, std::string feature, float scale) {
    return SkeletonAnimation::createWithFile(jsonNameByFeatureWithFeature(name, feature),
                                             atlasNameByFeatureWithFeature(name, feature), scale);
}

// ---- existence tests ---------------------------------------------------------------------------------

bool Tools::isFileExistAtPath(std::string path) {
    return fileExists(path);
}

// Looks in the downloaded folder even at version "0", so a file that exists only under "Stage/"
// gives false. The asset is the complete file name, with tag, resolution ending and extension.
bool Tools::isStageFolderContainsAsset(std::string asset, std::string stage) {
    return fileExists(downloadedFolder("themeAssets", stage, themeVersion(stage)) + asset);
}

// As for machines: "Feature/" is not searched, and the complete file name is expected.
bool Tools::doesFeatureFolderContainAsset(std::string asset, std::string feature) {
    return fileExists(downloadedFolder("featureAssets", feature, featureVersion(feature)) + asset);
}

// ---- reel symbols ------------------------------------------------------------------------------------

std::string Tools::symbolPathFromAssetsOrByNType(int type, std::string name, std::string stage) {
    (void)stage;  // callers pass the current theme or the adventure map; the test is on the current theme
    // A picture in the current machine's package wins, and the bare name comes back. For "wild" in
    // "casino", finding "wild_casino-hd.png" gives "wild"; otherwise a WILD_SYMBOL gives
    // "Symbols/wild/wild". Neither result has an ending yet.
    if (isStageFolderContainsAsset(withEnding(name + "_" + g_sCurrentTheme, ".png"), g_sCurrentTheme)) return name;
    switch (type) {
        case SCATTER_SYMBOL:
            return "Symbols/scatter/" + name;
        case BONUS_SYMBOL:
            return "Symbols/bonus/" + name;
        case JACKPOT_SYMBOL:
            return "Symbols/jackpot/" + name;
        case WILD_SYMBOL:
            return "Symbols/wild/" + name;
        // Every type without a case of its own lands here, so a new special type needs a case to
        // get its own folder.
        default:
            return "Symbols/normal/" + name;
    }
}

// For callers that have no symbol type: the package is tested as above, then the folder is derived
// from the name itself.
std::string Tools::symbolImage(std::string name) {
    if (isStageFolderContainsAsset(withEnding(name + "_" + g_sCurrentTheme, ".png"), g_sCurrentTheme)) return name;
    // "item_" first: a normal symbol's name may also hold one of the other words.
    static const std::array<std::pair<const char*, const char*>, 5> kWords = {{
        {"item_", "Symbols/normal/"},
        {"bonus", "Symbols/bonus/"},
        {"jackpot", "Symbols/jackpot/"},
        {"scatter", "Symbols/scatter/"},
        {"wild", "Symbols/wild/"},
    }};
    for (const auto& word : kWords) {
        // The word may stand anywhere in the name, in lower case, and the first entry that matches
        // decides: "item_wild" goes to "Symbols/normal/" and "bonus_jackpot" to "Symbols/bonus/".
        if (name.find(word.first) != std::string::npos) return word.second + name;
    }
    // A name with none of the words stays as it is, with no folder in front.
    return name;
}
