#include "tools/SoundHelper.h"

#include "base/Director.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "platform/AudioEngine.h"
#include "tools/Tools.h"

using namespace qx;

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

}  // namespace

SoundHelper* getSharedSoundHelper() {
    if (!s_sharedSoundHelper) {
        s_sharedSoundHelper = SoundHelper::create();
        if (s_sharedSoundHelper) {
            s_sharedSoundHelper->retain();
            // Kept active without a scene, so its delayed plays and fades advance.
            s_sharedSoundHelper->onEnter();
        }
    }
    return s_sharedSoundHelper;
}

SoundHelper::SoundHelper() {
    SmartLogger::log("SoundHelper::SoundHelper()");
}

SoundHelper::~SoundHelper() {
    audio()->end();
}

SoundHelper* SoundHelper::create() {
    return createWith(new (std::nothrow) SoundHelper());
}

bool SoundHelper::init() {
    if (!Node::init()) return false;
    _gameThread = std::this_thread::get_id();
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
    if (AppSettings::isI9100Model()) audio()->stopAllEffects();
}

void SoundHelper::musicQuirkStep() {
    if (AppSettings::isI9100Model()) {
        audio()->stopBackgroundMusic();
        _currentBackgroundMusic.clear();
    }
}

// ---- effects -------------------------------------------------------------------------------------

unsigned int SoundHelper::playEffect(const std::string& name) {
    return playEffect(name, false);
}

unsigned int SoundHelper::playEffect(const std::string& name, bool loop) {
    effectQuirkStep();
    if (!g_fSound) return 0;
    return audio()->playEffect(name, loop);
}

unsigned int SoundHelper::playStageEffect(const std::string& name, const std::string& stage) {
    effectQuirkStep();
    if (!g_fSound) return 0;
    return audio()->playEffect(Tools::getSoundPathByStage(stage) + name, false);
}

void SoundHelper::threadPlayEffect(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(s_pendingEffectMutex);
        s_pendingEffect = name;
    }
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
        std::lock_guard<std::mutex> lock(s_pendingEffectMutex);
        name = s_pendingEffect;
    }
    audio()->playEffect(name, false);
}

void SoundHelper::stopEffect(unsigned int id) {
    audio()->stopEffect(id);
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

void SoundHelper::preloadEffect(const std::string& name) {
    SmartLogger::log("preloadEffect: EffectID [%s]", name.c_str());
    audio()->preloadEffect(name);
    ++_preloadedCount;
}

void SoundHelper::unloadEffect(const std::string& name) {
    SmartLogger::log("unloadEffect: EffectID [%s]", name.c_str());
    audio()->unloadEffect(name);
    --_preloadedCount;
}

// ---- background music ----------------------------------------------------------------------------

void SoundHelper::preloadBackgroundMusic(const std::string& path) {
    musicQuirkStep();
    if (!g_fMusic) return;
    _currentBackgroundMusic = path;
    audio()->preloadBackgroundMusic(path);
}

void SoundHelper::stopBackgroundMusic() {
    audio()->stopBackgroundMusic();
    _currentBackgroundMusic.clear();
}

void SoundHelper::pauseBackgroundMusic() {
    if (g_fMusic) audio()->pauseBackgroundMusic();
}

void SoundHelper::resumeBackgroundMusic() {
    if (g_fMusic) audio()->resumeBackgroundMusic();
}

void SoundHelper::setBackgroundMusicVolume(float volume) {
    audio()->setBackgroundMusicVolume(volume);
}

bool SoundHelper::isBackgroundMusicPlaying() const {
    return audio()->isBackgroundMusicPlaying();
}
