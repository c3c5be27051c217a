/*
 * Turns effect names into paths, checks the global sound switch and hands the plays to the audio
 * engine, whose ids serve to stop them later. The one-shot plays run the quirk step first and read
 * the switch second, while the plain, stage and feature looped plays skip both. Fixed effects and
 * win jingles try the current machine's file and then a shared one; scatter sounds and jingles
 * also keep their id in a member for the matching stop method. Names from other threads pass
 * through a mutex-guarded string to a timer on the game thread.
 */
#include "tools/SoundHelper.h"

#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "tools/Tools.h"

using namespace qx;

// Read when a play starts: turning it off silences nothing that already sounds.
bool g_fSound = true;
bool g_fMusic = true;

namespace {

SoundHelper* s_sharedSoundHelper = nullptr;

// The name the deferred play plays: one for the whole process, written from Java threads.
std::mutex s_pendingEffectMutex;
std::string s_pendingEffect;

AudioEngine* audio() {
    return AudioEngine::getInstance();
}

// The kept effect ids before their first play; never an id of a playing effect.
constexpr unsigned int NO_KEPT_EFFECT = AudioEngine::INVALID_EFFECT_ID;

// A null dictionary or value gives an empty string, so playEffectWithDelay() needs no checks of
// its own.
std::string readString(Dictionary* dictionary, const char* key) {
    String* value = dictionary ? dictionary->valueForKey(key) : nullptr;
    return value ? std::string(value->getCString()) : std::string();
}

}  // namespace

SoundHelper* getSharedSoundHelper() {
    // A failed creation leaves the pointer null: this call returns null, which callers must check,
    // and the next one tries again.
    if (!s_sharedSoundHelper) {
        s_sharedSoundHelper = SoundHelper::create();
        if (s_sharedSoundHelper) {
            // The static pointer counts as an owner; without this reference the node could be
            // freed while later calls still return it.
            s_sharedSoundHelper->retain();
            // Kept active without a scene, so its delayed plays and fades advance.
            s_sharedSoundHelper->onEnter();
        }
    }
    return s_sharedSoundHelper;
}

void playOpenMachineEffect(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

SoundHelper::SoundHelper()
    : _scatterEffectId(NO_KEPT_EFFECT),
      _bigWinEffectId(NO_KEPT_EFFECT),
      _megaWinEffectId(NO_KEPT_EFFECT),
      _velloraWinEffectId(NO_KEPT_EFFECT),
      _lobbyTransitionEffectId(NO_KEPT_EFFECT) {
    SmartLogger::log("SoundHelper::SoundHelper()");
}

SoundHelper::~SoundHelper() {
    // The engine is shared through getInstance(), so destroying one SoundHelper ends it for any
    // other instance too.
    audio()->end();
}

SoundHelper* SoundHelper::create() {
    return createWith(new (std::nothrow) SoundHelper());
}

bool SoundHelper::init() {
    if (!Node::init()) return false;
    // threadPlayEffect() compares its caller with this id, so init() must run on the game thread;
    // otherwise game-thread calls would take the task route and calls from the recorded thread
    // would reach the scheduler directly.
    _gameThread = std::this_thread::get_id();
    // Fixed starting volumes; the saved ones are applied later by other operations.
    audio()->setEffectsVolume(1.0f);
    audio()->setBackgroundMusicVolume(0.9f);
    // The shared jingles every machine plays; not counted with the screens' preloads.
    audio()->preloadEffect("Sound/AllSound/bigwin.mp3");
    audio()->preloadEffect("Sound/AllSound/buycoins.mp3");
    audio()->preloadEffect("Sound/AllSound/buygems.mp3");
    _musicMuted = false;
    _effectMuted = false;
    return true;
}

void SoundHelper::updateTweenAction(float value, const std::string& key) {
    (void)value;
    (void)key;
}

void SoundHelper::effectQuirkStep() {
    // This ends looped effects as well, so a kept id may afterwards name an effect that no longer
    // sounds.
    if (AppSettings::isI9100Model()) audio()->stopAllEffects();
}

void SoundHelper::musicQuirkStep() {
    if (AppSettings::isI9100Model()) {
        audio()->stopBackgroundMusic();
        // Without this, a new request for the same path would match the record and be taken for
        // music that is still current.
        _currentBackgroundMusic.clear();
    }
}

// ---- effects -------------------------------------------------------------------------------------

unsigned int SoundHelper::playEffect(const std::string& name) {
    return playEffect(name, false);
}

unsigned int SoundHelper::playEffect(const std::string& name, bool loop) {
    // Comes before the switch is read: on the flagged model even a play with sound off stops the
    // effects already running.
    effectQuirkStep();
    // 0 means sound off and differs from -1 for a file that cannot play; playStageEffectOrShared()
    // depends on the difference.
    if (!g_fSound) return 0;
    return audio()->playEffect(name, loop);
}

void SoundHelper::playEffect(const std::string& name, float volume) {
    (void)volume;
    playEffect(name, false);
}

void SoundHelper::playEffect(const std::string& name, const std::string& stage, float delay) {
    effectQuirkStep();
    // The switch is read here and again by playStageEffect() after the delay. A request made with
    // sound off is dropped for good, and one still waiting when sound goes off plays nothing.
    if (!g_fSound) return;
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(name), "effectId");
    parameters->setObject(String::create(stage), "themeTag");
    // The wait is an action of this node: it advances only while the node is active, and removing
    // the node's actions cancels the play.
    runAction(Sequence::create(
        DelayTime::create(delay),
        CallFuncO::create(this, callfuncO_selector(SoundHelper::playEffectWithDelay), parameters), nullptr));
}

void SoundHelper::playEffectWithDelay(Ref* parameters) {
    // An object of another type casts to null, which readString() turns into empty strings.
    Dictionary* dictionary = dynamic_cast<Dictionary*>(parameters);
    playStageEffect(readString(dictionary, "effectId"), readString(dictionary, "themeTag"));
}

unsigned int SoundHelper::playEffectLooped(const std::string& name) {
    return audio()->playEffect(name, true);
}

unsigned int SoundHelper::playStageEffect(const std::string& name, const std::string& stage) {
    effectQuirkStep();
    if (!g_fSound) return 0;
    return audio()->playEffect(Tools::getSoundPathByStage(stage) + name, false);
}

unsigned int SoundHelper::playStageEffect(const std::string& name, const std::string& stage, float volume) {
    (void)volume;
    return playStageEffect(name, stage);
}

unsigned int SoundHelper::playStageEffectLooped(const std::string& name, const std::string& stage) {
    return audio()->playEffect(Tools::getAssetsPathByStage(stage) + name, true);
}

unsigned int SoundHelper::playFeatureEffect(const std::string& name, const std::string& feature) {
    effectQuirkStep();
    if (!g_fSound) return 0;
    return audio()->playEffect(Tools::getAssetsPathByFeature(feature) + name, false);
}

void SoundHelper::playFeatureEffect(const std::string& name, const std::string& feature, float volume) {
    (void)volume;
    playFeatureEffect(name, feature);
}

unsigned int SoundHelper::playFeatureEffectLooped(const std::string& name, const std::string& feature) {
    return audio()->playEffect(Tools::getAssetsPathByFeature(feature) + name, true);
}

void SoundHelper::threadPlayEffect(const std::string& name) {
    {
        // The lock covers only the assignment and is released before anything is scheduled, so no
        // thread holds it during a call into the scheduler or the task manager.
        std::lock_guard<std::mutex> lock(s_pendingEffectMutex);
        s_pendingEffect = name;
    }
    // The game thread can set the timer directly; another thread must not touch the scheduler, so
    // it queues the same step as a task.
    if (std::this_thread::get_id() == _gameThread) {
        scheduleThreadPlayEffect(nullptr);
    } else {
        TaskManager::getTaskManager()->exceCallBackTask(this, callfuncO_selector(SoundHelper::scheduleThreadPlayEffect),
                                                        nullptr);
    }
}

void SoundHelper::scheduleThreadPlayEffect(Ref* unused) {
    (void)unused;
    // Scheduling again while a play is pending keeps the one timer: the burst plays the last name once.
    Director::getInstance()->getScheduler()->scheduleSelector(schedule_selector(SoundHelper::onThreadPlayEffect), this,
                                                              1.0f, 0, 0.01f, false);
}

void SoundHelper::onThreadPlayEffect(float dt) {
    (void)dt;
    effectQuirkStep();
    if (!g_fSound) return;
    std::string name;
    {
        // Another thread may be assigning the string at this moment, so it is copied under the
        // lock and played from the copy after the lock is released.
        std::lock_guard<std::mutex> lock(s_pendingEffectMutex);
        name = s_pendingEffect;
    }
    audio()->playEffect(name, false);
}

void SoundHelper::stopEffect(unsigned int id) {
    audio()->stopEffect(id);
}

void SoundHelper::stopLoopedEffect(int id) {
    // Effect ids are unsigned: -1 converts to 4294967295, the value INVALID_EFFECT_ID has as an
    // unsigned id.
    audio()->stopEffect(static_cast<unsigned int>(id));
}

void SoundHelper::stopAllEffects() {
    audio()->stopAllEffects();
}

void SoundHelper::pauseAllEffects() {
    audio()->pauseAllEffects();
}

void SoundHelper::resumeAllEffects() {
    audio()->resumeAllEffects();
}

void SoundHelper::setEffectsVolume(float volume) {
    audio()->setEffectsVolume(volume);
}

void SoundHelper::stopKeptEffect(unsigned int id) {
    if (id != NO_KEPT_EFFECT) audio()->stopEffect(id);
}

// ---- preloading ----------------------------------------------------------------------------------

void SoundHelper::preloadEffect(const std::string& name) {
    SmartLogger::log("preloadEffect: EffectID [%s]", name.c_str());
    audio()->preloadEffect(name);
    // Counts calls, not files: two preloads of one name add 2, and a single unload then leaves 1.
    ++_preloadedCount;
}

void SoundHelper::preloadEffect(const String* name) {
    // A null name goes on as an empty string and is counted like any other.
    preloadEffect(name ? std::string(name->getCString()) : std::string());
}

void SoundHelper::preloadEffect(const std::string& name, const std::string& feature) {
    SmartLogger::log("preloadEffect: EffectID [%s]", name.c_str());
    audio()->preloadEffect(Tools::getAssetsPathByFeature(feature) + name);
    ++_preloadedCount;
}

void SoundHelper::unloadEffect(const std::string& name) {
    SmartLogger::log("unloadEffect: EffectID [%s]", name.c_str());
    audio()->unloadEffect(name);
    --_preloadedCount;
}

void SoundHelper::preloadStageEffect(const std::string& name, const std::string& stage) {
    SmartLogger::log("preloadStageEffect: SoundName [%s], Stage [%s]", name.c_str(), stage.c_str());
    // Built the same way as in playStageEffect(), so the file loaded is the one that play will ask
    // for.
    audio()->preloadEffect(Tools::getSoundPathByStage(stage) + name);
    ++_preloadedCount;
}

void SoundHelper::unloadStageEffect(const std::string& name, const std::string& stage) {
    SmartLogger::log("unloadStageEffect: SoundName [%s], Stage [%s]", name.c_str(), stage.c_str());
    // Must match the path built by preloadStageEffect(), or the loaded file would stay in the
    // engine.
    audio()->unloadEffect(Tools::getSoundPathByStage(stage) + name);
    --_preloadedCount;
}

namespace {

// The machine's own file of an overridable effect, else the default: the same choice for the preload and
// the unload, so a win layer unloads what it loaded.
std::string overridedEffectPath(const std::string& name, const std::string& stage, const std::string& defaultPath) {
    const std::string own = Tools::getSoundPathByStage(stage) + name;
    return FileUtils::getInstance()->isFileExist(own) ? own : defaultPath;
}

}  // namespace

void SoundHelper::preloadOverridedEffect(const std::string& name, const std::string& stage,
                                         const std::string& defaultPath) {
    audio()->preloadEffect(overridedEffectPath(name, stage, defaultPath));
    ++_preloadedCount;
    SmartLogger::log("PRELOADEFFECT COUNT: %i", _preloadedCount);
}

void SoundHelper::unloadOverridedEffect(const std::string& name, const std::string& stage,
                                        const std::string& defaultPath) {
    audio()->unloadEffect(overridedEffectPath(name, stage, defaultPath));
    --_preloadedCount;
    SmartLogger::log("PRELOADEFFECT COUNT: %i", _preloadedCount);
}

// ---- fixed effects -------------------------------------------------------------------------------

unsigned int SoundHelper::playStageEffectOrShared(const std::string& stageFile, const std::string& sharedFile) {
    const unsigned int id = playStageEffect(stageFile, g_sCurrentTheme);
    // A machine without its own wheel_stop.mp3 gives -1 here and the shared file is tried next;
    // with an empty sharedFile the -1 itself is returned.
    if (id != AudioEngine::INVALID_EFFECT_ID || sharedFile.empty()) return id;
    return playEffect(sharedFile);
}

unsigned int SoundHelper::playStartSpinEffect() {
    // There is no shared file for this one: a machine without its own start sound spins without
    // it.
    return playStageEffectOrShared("spin_start.mp3", std::string());
}

unsigned int SoundHelper::playReelStopEffect() {
    return playStageEffectOrShared("wheel_stop.mp3", "Sound/AllSound/wheel_stop.mp3");
}

unsigned int SoundHelper::playJackpotWinEffect() {
    return playStageEffectOrShared("jackpotwin.mp3", "Sound/AllSound/jackpotwin.mp3");
}

unsigned int SoundHelper::playScatterWinEffect() {
    return playStageEffectOrShared("wonfreespins.mp3", "Sound/AllSound/wonfreespins.mp3");
}

unsigned int SoundHelper::playButtonIncreaseEffect() {
    return playStageEffectOrShared("button_increase.mp3", "Sound/AllSound/button_increase.mp3");
}

unsigned int SoundHelper::playButtonDecreaseEffect() {
    return playStageEffectOrShared("button_decrease.mp3", "Sound/AllSound/button_decrease.mp3");
}

unsigned int SoundHelper::playButtonMaxBetEffect() {
    return playStageEffectOrShared("button_maxbet.mp3", "Sound/AllSound/button_maxbet.mp3");
}

unsigned int SoundHelper::playBonusWinAmountEffect() {
    return playStageEffectOrShared("totalbonuswin.mp3", "Sound/AllSound/totalbonuswin.mp3");
}

unsigned int SoundHelper::playButtonClickSound() {
    // Goes straight to the shared file, so a machine cannot replace the click as it can the bet
    // button sounds.
    return playEffect("Sound/AllSound/button_press.mp3");
}

unsigned int SoundHelper::playScatterSound(int count) {
    // Runs before the count is looked at, so on the flagged model a count of 5 stops the other
    // effects although it plays nothing.
    effectQuirkStep();
    if (!g_fSound) return 0;
    const char* file = nullptr;
    switch (count) {
        case 2:
            file = "Sound/AllSound/fire1.mp3";
            break;
        case 3:
            file = "Sound/AllSound/fire2.mp3";
            break;
        case 4:
            file = "Sound/AllSound/fire3.mp3";
            break;
        default:
            break;
    }
    // A count of 3 plays fire2.mp3. With a count of 5 the file stays null and the id returned is
    // that of an earlier play, or NO_KEPT_EFFECT before the first. A play that fails stores -1,
    // which stopScatterSound() ignores.
    if (file) _scatterEffectId = audio()->playEffect(file, false);
    return _scatterEffectId;
}

void SoundHelper::stopScatterSound() {
    stopKeptEffect(_scatterEffectId);
}

void SoundHelper::playWinJingle(const std::string& stageFile, const std::string& sharedFile, unsigned int& keptId) {
    // Returns before keptId is written, so with sound off the member still holds the id of the
    // last jingle.
    if (!g_fSound) return;
    unsigned int id = audio()->playEffect(Tools::getAssetsPathByStage(g_sCurrentTheme) + stageFile, true);
    if (id == AudioEngine::INVALID_EFFECT_ID) id = audio()->playEffect(sharedFile, true);
    // The jingle loops until its id is stopped, so the id has to be kept. If both files fail it is
    // -1, equal to NO_KEPT_EFFECT, and the matching stop does nothing.
    keptId = id;
}

void SoundHelper::playBigWinSound() {
    // Also ends an earlier big-win loop, whose id is about to be overwritten; left running, it
    // would be out of reach of stopBigWinSound().
    audio()->stopAllEffects();
    playWinJingle("bigwin.mp3", "Sound/AllSound/bigwin.mp3", _bigWinEffectId);
}

void SoundHelper::stopBigWinSound() {
    stopKeptEffect(_bigWinEffectId);
}

void SoundHelper::playMegaWinSound() {
    // A big-win jingle still looping ends here, so the two do not sound together.
    audio()->stopAllEffects();
    playWinJingle("megawin.mp3", "Sound/AllSound/megawin.mp3", _megaWinEffectId);
}

void SoundHelper::stopMegaWinSound() {
    stopKeptEffect(_megaWinEffectId);
}

void SoundHelper::playVelloraWinSound() {
    // Stops other effects on the flagged model only; elsewhere this jingle starts on top of
    // whatever is playing, unlike the big and mega wins.
    effectQuirkStep();
    playWinJingle("vellorawin.mp3", "Sound/AllSound/vellorawin.mp3", _velloraWinEffectId);
}

void SoundHelper::stopVelloraWinSound() {
    // The member is not reset, so a repeated stop passes the same id to the engine again.
    stopKeptEffect(_velloraWinEffectId);
}
