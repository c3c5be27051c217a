#include "tools/Tools.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <cctype>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "adventure/AdventureModeChallengeManager.h"
#include "app/GameApplication.h"
#include "base/Director.h"
#include "base/Log.h"
#include "collections/DragonEggsCollectionManager.h"
#include "collections/PuzzleExperienceManager.h"
#include "collections/SuperCardsManager.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Rewards.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "events/ValentineStageManager.h"
#include "features/LotteryDudeManager.h"
#include "features/ProgressiveJackpotManager.h"
#include "features/RainbowJackpotManager.h"
#include "machines/PurchaseDependantManager.h"
#include "net/SmartLogger.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "skeleton/SkeletonAnimation.h"
#include "stage/BaseStage.h"
#include "store/AdminFreeSpins.h"
#include "tools/StageFactoryTable.h"
#include "vip/VIPSuitsStageManager.h"
#include "vip/VipCollectionManager.h"

using namespace qx;

std::string g_sCurrentTheme = "casino";

namespace {

const char* const kToolsClass = "com/kestrova/quorvex/utils/Tools";
const char* const kUUIDManagerClass = "com/kestrova/quorvex/utils/UUIDManager";

// "-hd" while the high-resolution flag is set.
std::string resolutionTag() {
    return Tools::isHighRes() ? "-hd" : "";
}

std::string withEnding(const std::string& name, const char* extension) {
    return name + resolutionTag() + extension;
}

std::string upperFirst(std::string tag) {
    if (!tag.empty()) tag[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(tag[0])));
    return tag;
}

std::string themeVersion(const std::string& tag) {
    return AppSettings::getRequiredVersionOfThemeAssets(tag);
}

std::string featureVersion(const std::string& tag) {
    return AppSettings::getRequiredVersionOfFeatureAssets(tag);
}

// The downloaded folder of a package kind ("themeAssets", "featureAssets") for one version, whatever the
// version (also "0" and "").
std::string downloadedFolder(const char* kind, const std::string& tag, const std::string& version) {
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

// A text answer of the Java half kept once it is not empty.
std::string cachedText(std::string& cache, const char* className, const char* method) {
    if (!cache.empty()) return cache;
    cache = JniHelper::callStaticStringMethod(className, method, "()Ljava/lang/String;");
    return cache;
}

// clang-format off
const std::array<const char*, 24> kDownloadableFeatures = {
    "bonus_tnt", "hilogame", "mega_ball", "wishing_well", "sack_hunt_bonus", "bonus_catch_the_dwarf",
    "bonus_vellora_blocks", "money_train", "magical_chest", "puzzle_experience", "jackpot_win_experience",
    "royal_jackpot_bonus", "scratch_off_card", "bubbles_cannon_bonus", "super_cards", "inbox",
    "interactive_watch_video_promo", "diving_underwater", "home_world_portal", "lottery_dude", "easter_2018",
    "world_cup_2018", "halloween_2018", "christmas_2018"
};
// clang-format on

// Percent-encoding of form data: unreserved characters stay, every other byte becomes %XX.
std::string formEncode(const std::string& text) {
    if (text.empty()) return text;
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) {
        SmartLogger::log("Tools::mapToPOST - cannot encode a field");
        return std::string();
    }
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

std::string readText(const String* text) {
    return text ? text->getString() : std::string();
}

}  // namespace

// ---- resolution and package folders ----------------------------------------------------------------

bool Tools::isHighRes() {
    auto* app = dynamic_cast<GameApplication*>(Application::getInstance());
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

std::string Tools::getAssetsPathByStage(std::string tag) {
    const std::string version = themeVersion(tag);
    if (version == "0") return "Stage/" + upperFirst(tag) + "/";
    return downloadedFolder("themeAssets", tag, version);
}

std::string Tools::getAssetsPathByFeature(std::string tag) {
    const std::string version = featureVersion(tag);
    if (version == "0") return "Feature/" + upperFirst(tag) + "/";
    return downloadedFolder("featureAssets", tag, version);
}

std::string Tools::getSoundPathByStage(std::string tag) {
    const std::string version = themeVersion(tag);
    if (version == "0") return "Sound/Stage/" + upperFirst(tag) + "/";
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
    return "Particles/" + withEnding(name, ".plist");
}

std::string Tools::assetNameWithStageAndSuffixForName(std::string name, std::string stage, std::string ext) {
    return name + "_" + stage + resolutionTag() + "." + ext;
}

// ---- names of the current machine --------------------------------------------------------------------

std::string Tools::imageNameByStage(std::string name) {
    return imageNameByStageWithStage(name, g_sCurrentTheme);
}

std::string Tools::imageBonusNameByStage(std::string name) {
    return getAssetsPathByStage(g_sCurrentTheme) + withEnding(name, ".png");
}

std::string Tools::fontNameByStage(std::string name) {
    return fontBonusForName(name);
}

std::string Tools::fontBonusForName(std::string name) {
    const std::string& current = g_sCurrentTheme;
    const std::string folder = themeVersion(current) == "0" ? std::string() : getAssetsPathByStage(current);
    return folder + withEnding(name + "_" + current, ".fnt");
}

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

std::string Tools::pathForPlistByStageWithStage(std::string name, std::string stage) {
    return getAssetsPathByStage(stage) + withEnding(name + "_" + stage, ".plist");
}

std::string Tools::pathForEmitterByStageWithStage(std::string name, std::string stage) {
    return pathForPlistByStageWithStage(name, stage);
}

ParticleSystemQuad* Tools::emitterByStageWithStage(std::string name, std::string stage) {
    return emitterIfPresent(pathForEmitterByStageWithStage(name, stage));
}

std::string Tools::getMachineInfoPlistByStage(std::string stage) {
    const std::string info = stage + "_info.plist";
    if (isStageFolderContainsAsset(info, stage)) return getAssetsPathByStage(stage) + info;
    return "StageInfo/" + info;
}

// ---- names of a downloadable feature -----------------------------------------------------------------

std::string Tools::imageNameByFeatureTag(std::string name, std::string feature) {
    // Feature packages ship only the high-resolution images.
    return getAssetsPathByFeature(feature) + name + "-hd.png";
}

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

SkeletonAnimation* Tools::createSkeletonWithName(std::string name, float scale) {
    return SkeletonAnimation::createWithFile(jsonNameForName(name), atlasNameForName(name), scale);
}

SkeletonAnimation* Tools::createSkeletonWithName(std::string name, std::string stage, float scale) {
    return SkeletonAnimation::createWithFile(jsonNameByStageWithStage(name, stage),
                                             atlasNameByStageWithStage(name, stage), scale);
}

SkeletonAnimation* Tools::createSkeletonWithFeature(std::string name, std::string feature, float scale) {
    return SkeletonAnimation::createWithFile(jsonNameByFeatureWithFeature(name, feature),
                                             atlasNameByFeatureWithFeature(name, feature), scale);
}

// ---- existence tests ---------------------------------------------------------------------------------

bool Tools::isFileExistAtPath(std::string path) {
    return fileExists(path);
}

bool Tools::isStageFolderContainsAsset(std::string asset, std::string stage) {
    return fileExists(downloadedFolder("themeAssets", stage, themeVersion(stage)) + asset);
}

bool Tools::doesFeatureFolderContainAsset(std::string asset, std::string feature) {
    return fileExists(downloadedFolder("featureAssets", feature, featureVersion(feature)) + asset);
}

// ---- reel symbols ------------------------------------------------------------------------------------

std::string Tools::symbolPathFromAssetsOrByNType(int type, std::string name, std::string stage) {
    (void)stage;  // callers pass the current theme or the adventure map; the test is on the current theme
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
        default:
            return "Symbols/normal/" + name;
    }
}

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
        if (name.find(word.first) != std::string::npos) return word.second + name;
    }
    return name;
}

// ---- the Java half: device facts ---------------------------------------------------------------------

std::string Tools::getVersionApp() {
    static std::string cache;
    return cachedText(cache, kToolsClass, "getVersionName");
}

int Tools::getVersionCode() {
    static int cache = -1;
    if (cache != -1) return cache;
    const int code = JniHelper::callStaticIntMethod(kToolsClass, "getVersionCode", "()I");
    if (!JniHelper::lastCallFailed()) cache = code;
    return cache;
}

std::string Tools::getDeviceModel() {
    static std::string cache;
    return cachedText(cache, kToolsClass, "getDeviceModel");
}

std::string Tools::getOsVersion() {
    static std::string cache;
    return cachedText(cache, kToolsClass, "getOsVersion");
}

std::string Tools::getIMEI() {
    static std::string cache;
    AppSettings::lock();
    const std::string identifier = cachedText(cache, kUUIDManagerClass, "getDeviceIdentifier");
    AppSettings::unlock();
    return identifier;
}

std::string Tools::getInstallID() {
    static std::string cache;
    return cachedText(cache, kUUIDManagerClass, "getInstallIdentifier");
}

bool Tools::isConnectedToInternet() {
    const bool online = JniHelper::callStaticBooleanMethod(kToolsClass, "isConnectedToInternet", "()Z");
    return JniHelper::lastCallFailed() ? true : online;
}

bool Tools::canDownloadThemes() {
    const bool online = JniHelper::callStaticBooleanMethod(kToolsClass, "isConnectedToInternet", "()Z");
    return JniHelper::lastCallFailed() ? true : online;
}

std::string Tools::getCurrentDeviceName() {
    return std::string();
}

// ---- the Java half: dialogs and files ----------------------------------------------------------------

void Tools::displayMessage(const char* message, const char* title) {
    if (!message) return;
    const char* shownTitle = title ? title : "";
    JniHelper::callStaticVoidMethod(kToolsClass, "displayMessage", "(Ljava/lang/String;Ljava/lang/String;)V",
                                    shownTitle, message);
    if (JniHelper::lastCallFailed()) messageBox(message, shownTitle);
}

void Tools::dispAlertViewMessage(const std::string& message, const std::string& title, const std::string& extra) {
    (void)extra;
    displayMessage(message.c_str(), title.c_str());
}

std::string Tools::getSharedPreferencesFilePath() {
    return JniHelper::callStaticStringMethod(kToolsClass, "getSharedPreferencesFilePath", "()Ljava/lang/String;");
}

std::string Tools::getExtStorageDefaultsBackupFilePath() {
    return JniHelper::callStaticStringMethod(kToolsClass, "getExtStorageDefaultsBackupFilePath",
                                             "()Ljava/lang/String;");
}

bool Tools::copyFile(std::string from, std::string to) {
    return JniHelper::callStaticBooleanMethod(kToolsClass, "copyFile", "(Ljava/lang/String;Ljava/lang/String;)Z", from,
                                              to);
}

void Tools::deleteRecursive(std::string path) {
    JniHelper::callStaticVoidMethod(kToolsClass, "deleteRecursive", "(Ljava/lang/String;)V", path);
}

void Tools::printFile(std::string path) {
    JniHelper::callStaticVoidMethod(kToolsClass, "printFile", "(Ljava/lang/String;)V", path);
}

void Tools::restartApplication() {
    JniHelper::callStaticVoidMethod(kToolsClass, "restartApplication", "()V");
}

void Tools::showUserDataRestoreDialog() {
    JniHelper::callStaticVoidMethod(kToolsClass, "showUserDataRestoreDialog", "()V");
}

// ---- utilities ---------------------------------------------------------------------------------------

std::string Tools::generateUUID() {
    try {
        // Seeded from the platform's random source.
        static boost::uuids::random_generator generator;
        return boost::uuids::to_string(generator());
    } catch (const std::exception&) {
        SmartLogger::log("Tools::generateUUID - failed to generate UUID");
        return std::string();
    }
}

bool Tools::hasPrefix(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

void Tools::logEvent(std::string name) {
    (void)name;
}

void Tools::logEvent(std::string name, Dictionary* parameters) {
    (void)name;
    (void)parameters;
}

bool Tools::isDownloadableFeature(std::string name) {
    return std::find(kDownloadableFeatures.begin(), kDownloadableFeatures.end(), name) != kDownloadableFeatures.end();
}

Vec2 Tools::getPositionForBackgrounds() {
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width * 0.5f - (win.width - 960.f) * 0.5f, win.height * 0.5f);
}

Dictionary* Tools::intMapToDictionary(const std::map<std::string, int>& map) {
    auto* dictionary = new (std::nothrow) Dictionary();
    if (!dictionary) return nullptr;
    for (const auto& entry : map) dictionary->setObject(Integer::create(entry.second), entry.first);
    return dictionary;
}

// ---- form bodies -------------------------------------------------------------------------------------

std::string Tools::mapToPOST(const std::map<std::string, std::string>& parameters) {
    std::string body;
    for (const auto& entry : parameters) body = addToPOST(body, entry.first, entry.second);
    return body;
}

std::string Tools::addToPOST(const std::string& body, const std::string& key, const std::string& value) {
    std::string result = body;
    if (!result.empty()) result += "&";
    if (key.empty()) {
        result += value;
    } else {
        result += formEncode(key) + "=" + formEncode(value);
    }
    return result;
}

std::string Tools::addToPOST(const std::string& body, const std::string& fragment) {
    return addToPOST(body, std::string(), fragment);
}

// ---- wallet and machine history ----------------------------------------------------------------------

// The stored value, not the global, is the base of these sums.
void Tools::addToCoinBalance(long long amount, const char* source) {
    Wallet::putBalance(AppSettings::getBalance() + static_cast<double>(amount), source);
}

void Tools::addToGemBalance(long amount, const char* source) {
    const int64_t stored = AppSettings::getGems();
    int64_t sum = 0;
    if (__builtin_add_overflow(stored, static_cast<int64_t>(amount), &sum))
        sum = amount < 0 ? 0 : std::numeric_limits<int64_t>::max();
    Wallet::putGems(sum, source);
}

void Tools::addToBlackDiamondsBalance(long long amount, const char* source) {
    const int64_t stored = AppSettings::getBlackDiamonds();
    int64_t sum = 0;
    if (__builtin_add_overflow(stored, static_cast<int64_t>(amount), &sum))
        sum = amount < 0 ? 0 : std::numeric_limits<int64_t>::max();
    Wallet::putBlackDiamonds(sum, source);
}

void Tools::AddStageEntryToDefaults(std::string tag) {
    const bool vipLounge = AppSettings::isVipLoungeTheme(tag);
    // A lounge machine opened only for a sneak peek does not count as played.
    if (vipLounge && AppSettings::getSneakPeekUnlockGranted(tag)) return;
    const std::string key = vipLounge ? "StagesEntryHistoryVip" : "StagesEntryHistory";
    KeyValueStore* store = KeyValueStore::getInstance();
    nlohmann::json history = nlohmann::json::parse(store->getStringForKey(key, "{}"), nullptr, false);
    if (!history.is_object()) history = nlohmann::json::object();
    history.erase(tag);
    history[tag] = Rewards::currentDateStr();
    store->setStringForKey(key, history.dump());
    store->flush();
}

bool Tools::isThemeInAdminFreeSpins(std::string tag) {
    AdminFreeSpins* freeSpins = AppSettings::getAdminFreeSpins();
    if (!freeSpins) return false;
    if (tag == "vip_lounge") return freeSpins->isVip();
    const std::vector<std::string>& tags = freeSpins->getThemeTags();
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// ---- opening machines --------------------------------------------------------------------------------

namespace {

// The stage of the scene just built. Instance() alone is not enough: after building a screen without reels
// it still names the previous machine's stage, which must get nothing meant for the new machine.
BaseStage* stageOfScene(Scene* scene) {
    BaseStage* stage = BaseStage::Instance();
    for (Node* node = stage; node; node = node->getParent()) {
        if (node == scene) return stage;
    }
    return nullptr;
}

// Server-granted free spins for the machine the caller asked for, given to the reel stage just built. The
// record is used up only when the spins were actually handed over.
void grantAdminFreeSpins(const std::string& theme, BaseStage* stage) {
    if (AdventureModeChallengeManager::sharedManager()->isCurrentlyOpeningChallenge()) return;
    AdminFreeSpins* record = AppSettings::getAdminFreeSpins();
    if (!record || !AppSettings::isMachine(theme)) return;
    const std::vector<std::string>& tags = record->getThemeTags();
    if (std::find(tags.begin(), tags.end(), theme) == tags.end()) return;
    const int freeSpins = record->getFreeSpins();
    const double bet = record->getBet();
    if (freeSpins < 1 || !(bet > 0.0)) return;
    if (!stage) {
        SmartLogger::log("Tools::trasitToStage - %s has no reels: the free spins stay for later", theme.c_str());
        return;
    }
    stage->simulateFreeSpinsWin(freeSpins);
    stage->setBet(static_cast<float>(bet));
    stage->showAdminFreeSpins();
    AppSettings::removeAdminFreeSpins();
    stage->setBtnStates(false);
    stage->scheduleOnce(schedule_selector(BaseStage::continueFreeSpinIfNeeded), 2.0f);
}

}  // namespace

// Tools::openStage and its entry checks: ToolsStageEntry.cpp.

void Tools::trasitToStage(std::string theme) {
    if (StageFactoryTable::isKnownTag(theme)) {
        g_sCurrentTheme = theme;
    } else {
        SmartLogger::log("onStage: theme selected is not indexed");
    }
    const std::string current = g_sCurrentTheme;

    const StageScreen& screen = StageFactoryTable::screenForTheme(current);
    if (screen.prepare) screen.prepare();
    Scene* scene = nullptr;
    if (screen.build) {
        scene = screen.build(current);
    } else {
        SmartLogger::log("Tools::trasitToStage - %s opens the plain stage until %s exists", current.c_str(),
                         screen.className);
        scene = BaseStage::scene();
    }
    if (!scene) {
        SmartLogger::log("Tools::trasitToStage - %s: no scene could be built", current.c_str());
        return;
    }
    BaseStage* stage = screen.reelStage ? stageOfScene(scene) : nullptr;

    if (!StageFactoryTable::isManagerException(current)) registerStageManagers(scene);

    if (SuperCardsManager::doesStageManagerHandleTheme(current)) {
        SmartLogger::log("'%s' theme has super cards, registering to SuperCardsManager...", current.c_str());
        SuperCardsManager::sharedManager()->registerStageManager();
        SmartLogger::log("SuperCardsManager was registered successfully");
    }

    grantAdminFreeSpins(theme, stage);

    Director::getInstance()->replaceScene(TransitionFade::create(0.4f, scene, Color3B::BLACK));
}

void Tools::openStageWithoutEntryChecks(std::string theme) {
    trasitToStage(theme);
}

bool Tools::openChallenge(AdventureModeChallenge* challenge) {
    return AdventureModeChallengeManager::sharedManager()->openChallenge(challenge);
}

void Tools::registerStageManagers(Scene* scene) {
    const std::string theme = g_sCurrentTheme;
    if (ValentineStageManager::doesStageManagerHandleTheme(theme)) {
        ValentineStageManager::sharedManager()->registerStageManager(scene);
    }
    if (VIPSuitsStageManager::doesStageManagerHandleTheme(theme)) {
        VIPSuitsStageManager::sharedManager()->registerStageManager();
    }
    if (LotteryDudeManager::doesStageManagerHandleTheme(theme)) {
        LotteryDudeManager::sharedManager()->registerStageManager();
    }
    if (PuzzleExperienceManager::doesStageManagerHandleTheme(theme)) {
        PuzzleExperienceManager::sharedManager()->registerStageManager();
    }
    if (VipCollectionManager::doesStageManagerHandleTheme(theme)) {
        VipCollectionManager::sharedManager()->registerStageManager();
    }
    if (ProgressiveJackpotManager::doesStageManagerHandleTheme(theme)) {
        ProgressiveJackpotManager::sharedManager()->registerStageManager();
    }
    if (RainbowJackpotManager::doesStageManagerHandleTheme(theme)) {
        RainbowJackpotManager::sharedManager()->registerStageManager();
    }
    if (DragonEggsCollectionManager::doesStageManagerHandleTheme(theme)) {
        DragonEggsCollectionManager::sharedManager()->registerStageManager();
    }
    // Made before its question whatever the theme: the bar manager watches the store from its first use.
    PurchaseDependantManager* purchaseBar = PurchaseDependantManager::sharedManager();
    if (PurchaseDependantManager::doesStageManagerHandleTheme(theme)) purchaseBar->registerStageManager();
}
