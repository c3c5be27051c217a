// The music half of the sound service: the one music channel with the record of what it plays, the music of
// machines, features and bonus games, and the volume fades, which run as actions on the caller's node.
#include "actions/ActionManager.h"
#include "actions/ActionTween.h"
#include "actions/Actions.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "platform/AudioEngine.h"
#include "tools/MusicFader.h"
#include "tools/SoundFader.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

AudioEngine* audio() {
    return AudioEngine::getInstance();
}

// Feature files are the folder and the name joined, as the feature effects are.
std::string featureFile(const std::string& feature, const std::string& name) {
    return Tools::getAssetsPathByFeature(feature) + name;
}

// A fade needs a node to run on; a missing one is a caller's slip, not a reason to crash.
bool hasFadeNode(Node* node, const char* who) {
    if (node) return true;
    SmartLogger::log("SoundHelper::%s - no node to run the fade on", who);
    return false;
}

}  // namespace

// Stage "candy" gives the stage's sound folder plus "spin_candy.mp3". Playing, preloading and
// isCurrentBackgroundMusicForTheme build the path here, so that the comparison with the recorded
// path can match.
std::string SoundHelper::stageMusicPath(const std::string& stage) const {
    return Tools::getSoundPathByStage(stage) + "spin_" + stage + ".mp3";
}

// ---- background music ----------------------------------------------------------------------------

void SoundHelper::playBackgroundMusic(const std::string& path, bool loop) {
    // The step comes before the switch, so it is taken even with music off. Callers that take a
    // step of their own first, such as the stage overload, therefore step twice for one play.
    musicQuirkStep();
    if (!g_fMusic) return;
    // Asking again for the recorded path leaves a running fade and the present volume alone; only
    // a change of path resets them.
    if (path != _currentBackgroundMusic) {
        // A fade of the service's own node (the lobby fade-in) belongs to the music it was started for. Fades
        // on other nodes run on and may still pause the new music when they end.
        stopAllActions();
        // A fade stopped halfway leaves the volume where it was, so new music is put back to the
        // saved volume.
        audio()->setBackgroundMusicVolume(AppSettings::getMusicVolume());
    }
    audio()->playBackgroundMusic(path, loop);
    // Recorded only past the switch: a play asked for with music off leaves the earlier path on
    // record.
    _currentBackgroundMusic = path;
}

void SoundHelper::playBackgroundMusic(const std::string& stage) {
    musicQuirkStep();
    playBackgroundMusic(stageMusicPath(stage), true);
}

void SoundHelper::playStageBackgroundMusic() {
    playBackgroundMusic(g_sCurrentTheme);
}

void SoundHelper::playStageBackgroundMusic(const std::string& name, const std::string& stage, bool loop) {
    if (g_fMusic) playBackgroundMusic(Tools::getSoundPathByStage(stage) + name, loop);
}

void SoundHelper::playBonusBackgroundMusic(const std::string& name, const std::string& stage, bool loop) {
    if (g_fMusic) playBackgroundMusic(Tools::getSoundPathByStage(stage) + name, loop);
}

void SoundHelper::playFeatureBackgroundMusic(const std::string& name, const std::string& feature, bool loop) {
    if (g_fMusic) playBackgroundMusic(featureFile(feature, name), loop);
}

void SoundHelper::playScatterBackgroundMusic() {
    playBackgroundMusic(Tools::getSoundPathByStage(g_sCurrentTheme) + "spin_scatter.mp3", true);
}

void SoundHelper::preloadStageBackgroundMusic() {
    musicQuirkStep();
    if (!g_fMusic) return;
    audio()->preloadBackgroundMusic(stageMusicPath(g_sCurrentTheme));
}

void SoundHelper::preloadBackgroundMusic(const std::string& path) {
    musicQuirkStep();
    if (!g_fMusic) return;
    // The path goes on record at loading, though nothing sounds yet. A play of the same path that
    // follows is then no change: it stops no actions and sets no volume.
    _currentBackgroundMusic = path;
    audio()->preloadBackgroundMusic(path);
}

void SoundHelper::preloadBackgroundMusicByStage(const std::string& name, const std::string& stage) {
    musicQuirkStep();
    if (!g_fMusic) return;
    _currentBackgroundMusic = name;
    audio()->preloadBackgroundMusic(Tools::getSoundPathByStage(stage) + name);
}

void SoundHelper::stopBackgroundMusic() {
    // Not tied to the music switch, so music still sounding after the switch goes off can be
    // stopped.
    audio()->stopBackgroundMusic();
    // With the record empty, the next play of the same file counts as a change and gets the saved
    // volume again.
    _currentBackgroundMusic.clear();
}

void SoundHelper::pauseBackgroundMusic() {
    if (g_fMusic) audio()->pauseBackgroundMusic();
}

void SoundHelper::resumeBackgroundMusic() {
    if (g_fMusic) audio()->resumeBackgroundMusic();
}

void SoundHelper::resumeBackgroundMusic(Node* node) {
    if (!g_fMusic) return;
    // The fade is set up first and starts at the present volume: after a fade-out that ended at 0
    // with a pause, the music comes back silent and rises over 0.5 s. Without a node the fade is
    // logged and skipped, but the music still resumes at the volume it has.
    fadeInMusic(0.5f, node, false);
    audio()->resumeBackgroundMusic();
}

void SoundHelper::setBackgroundMusicVolume(float volume) {
    audio()->setBackgroundMusicVolume(volume);
}

bool SoundHelper::isBackgroundMusicPlaying() const {
    return audio()->isBackgroundMusicPlaying();
}

bool SoundHelper::isCurrentBackgroundMusicForTheme(const std::string& stage) const {
    // Compares the record, not the engine: it stays true while the music is paused, and also after
    // preloadBackgroundMusic has recorded that path.
    return _currentBackgroundMusic == stageMusicPath(stage);
}

bool SoundHelper::isCurrentScatterMusicForTheme(const std::string& stage) const {
    return _currentBackgroundMusic == Tools::getAssetsPathByStage(stage) + "spin_scatter.mp3";
}

// ---- fades ---------------------------------------------------------------------------------------

void SoundHelper::fadeOutMusic(Node* node) {
    // With the 0.2 s delay inside the longer form, the music is silent and paused about 0.5 s
    // after this call.
    fadeOutMusic(0.3f, node, true);
}

void SoundHelper::fadeOutMusic(float duration, Node* node, bool pauseAtEnd) {
    if (!g_fMusic || !hasFadeNode(node, "fadeOutMusic")) return;
    // Two fades on one node would both set the volume, so the earlier one is ended first. The tag
    // is looked up on this node alone.
    node->stopActionByTag(MUSIC_FADE_TAG);
    const float volume = audio()->getBackgroundMusicVolume();
    Action* fade =
        Sequence::create(DelayTime::create(0.2f), MusicFader::create(duration, volume, 0.f, pauseAtEnd), nullptr);
    // The tag sits on the whole sequence, so a fade-in on the same node during the delay cancels
    // the fade-out before it begins.
    fade->setTag(MUSIC_FADE_TAG);
    node->runAction(fade);
}

void SoundHelper::fadeInMusic(Node* node) {
    fadeInMusic(0.5f, node, false);
}

void SoundHelper::fadeInMusic(float duration, Node* node, bool fromZero) {
    if (!g_fMusic || !hasFadeNode(node, "fadeInMusic")) return;
    node->stopActionByTag(MUSIC_FADE_TAG);
    // Starting from the present volume lets a fade-in take over from a half-done fade-out without
    // a jump; from zero it begins in silence whatever the volume was.
    const float from = fromZero ? 0.f : audio()->getBackgroundMusicVolume();
    Action* fade = MusicFader::create(duration, from, AppSettings::getMusicVolume(), false);
    fade->setTag(MUSIC_FADE_TAG);
    node->runAction(fade);
}

void SoundHelper::fadeMusicTo(float volume, float duration, Node* node) {
    if (!g_fMusic || !hasFadeNode(node, "fadeMusicTo")) return;
    node->runAction(MusicFader::create(duration, audio()->getBackgroundMusicVolume(), volume, false));
}

void SoundHelper::fadeInEffects(float duration, Node* node) {
    if (!hasFadeNode(node, "fadeInEffects")) return;
    node->stopActionByTag(EFFECT_FADE_TAG);
    Action* fade = SoundFader::create(duration, audio()->getEffectsVolume(), AppSettings::getSoundVolume(), false,
                                      SoundFader::NO_EFFECT);
    fade->setTag(EFFECT_FADE_TAG);
    node->runAction(fade);
}

void SoundHelper::fadeOutEffects(float duration, Node* node) {
    if (!hasFadeNode(node, "fadeOutEffects")) return;
    node->stopActionByTag(EFFECT_FADE_TAG);
    Action* fade = SoundFader::create(duration, AppSettings::getSoundVolume(), 0.f, false, SoundFader::NO_EFFECT);
    fade->setTag(EFFECT_FADE_TAG);
    node->runAction(fade);
}

void SoundHelper::fadeInMusicFromZero() {
    if (!g_fMusic) return;
    // The service itself is the target, so no caller's node is needed, and the fade ends with the
    // service's other actions when a new path is played.
    getActionManager()->addAction(
        ActionTween::create(1.0f, "backgroundMusicVolume", 0.f, AppSettings::getMusicVolume()), this, false);
}

void SoundHelper::resumeBackgroundMusicFromZero() {
    // Runs before the switch is tested, so an earlier fade of the service ends even with music
    // off. It has to come before the new fade, which it would remove too.
    getActionManager()->removeAllActionsFromTarget(this);
    if (!g_fMusic) return;
    fadeInMusicFromZero();
    audio()->resumeBackgroundMusic();
}

void SoundHelper::playLobbyTransitionEffect() {}

void SoundHelper::stopLobbyTransitionEffect(Node* node) {
    if (!hasFadeNode(node, "stopLobbyTransitionEffect")) return;
    // In order: 0.2 s wait, 1 s fade to 0, stop, 0.1 s wait, volume back, so the saved effects
    // volume returns after about 1.3 s. It comes back only after the stop, so that it cannot raise
    // a transition still sounding.
    Action* sequence = Sequence::create(
        DelayTime::create(0.2f),
        SoundFader::create(1.0f, audio()->getEffectsVolume(), 0.f, false, static_cast<int>(_lobbyTransitionEffectId)),
        CallFunc::create(this, callfunc_selector(SoundHelper::stopLobbyTransition)), DelayTime::create(0.1f),
        CallFunc::create(this, callfunc_selector(SoundHelper::setEffectsVolumeBack)), nullptr);
    sequence->setTag(EFFECT_FADE_TAG);
    node->runAction(sequence);
}

void SoundHelper::stopLobbyTransition() {
    stopKeptEffect(_lobbyTransitionEffectId);
}

void SoundHelper::setEffectsVolumeBack() {
    audio()->setEffectsVolume(AppSettings::getSoundVolume());
}

// ---- fixed music ---------------------------------------------------------------------------------

void SoundHelper::playFixedMusic(const std::string& path, bool loop) {
    // One step with music off, two with it on, since playBackgroundMusic takes its own.
    musicQuirkStep();
    if (g_fMusic) playBackgroundMusic(path, loop);
}

void SoundHelper::playLobbyBackgroundMusic() {
    // The play has to come before the fade: a play that changes the path stops all actions of the
    // service, and a fade started earlier would go with them.
    playBackgroundMusic("Sound/AllSound/lobby_bg_music.ogg", true);
    // The play keeps the volume of music it already had as current (the launch preload), so the lobby
    // rises from silence to the saved volume.
    fadeInMusic(1.5f, this, true);
}

void SoundHelper::playBonusWheelBkSound() {
    playFixedMusic("Sound/bonuswheelspin.mp3", true);
}

void SoundHelper::stopBonusWheelBkSound() {
    audio()->stopBackgroundMusic();
}

void SoundHelper::playVaultBkSound() {
    playFixedMusic("Sound/BonusVault/vault_bg_music.mp3", false);
}

void SoundHelper::playBubblesBkSound() {
    playFixedMusic("Sound/BonusBubbles/bubbleGameBg.mp3", true);
}

void SoundHelper::stopBubblesBkSound() {
    // Leaves the path on record, so the same music started next is no change of path and keeps the
    // volume it had.
    if (g_fMusic) audio()->stopBackgroundMusic();
}

void SoundHelper::playGenieBkSound() {
    playFixedMusic(std::string("Sound/Genie/") + "genie_background_music.mp3", false);
}

void SoundHelper::stopGenieBkSound() {
    if (g_fMusic) audio()->stopBackgroundMusic();
}

void SoundHelper::playGenieBkSoundWithThemeTag(const std::string& stage, bool loop) {
    (void)stage;
    if (g_fMusic) playBackgroundMusic(Tools::getSoundPathByStage(g_sCurrentTheme) + "genie_background_music.mp3", loop);
}

void SoundHelper::playGemsBkSound() {
    playFixedMusic("Sound/BonusSpaceGems/gems_bg_music.mp3", true);
}

void SoundHelper::stopGemsBkSound() {
    if (g_fMusic) audio()->stopBackgroundMusic();
}

void SoundHelper::playLeprechaunBkSound() {
    playFixedMusic("Sound/IrishLuck/irish-luck-bg-music.mp3", true);
}

void SoundHelper::stopLeprechaunBkSound() {
    if (g_fMusic) audio()->stopBackgroundMusic();
}

void SoundHelper::playSuperSpinWheelBkSound() {
    // Held to the effects switch and the effects step; playBackgroundMusic then tests the music
    // switch too, so both must be on for this music to sound.
    effectQuirkStep();
    if (g_fSound) playBackgroundMusic("Sound/SuperSpin/super-spin-music.mp3", true);
}

void SoundHelper::stopSuperSpinWheelBkSound() {
    audio()->stopBackgroundMusic();
}

void SoundHelper::playCoinFlowBkSound() {
    effectQuirkStep();
    if (g_fSound) playBackgroundMusic("Sound/BonusCoinFlow/coinflow_bg_music.mp3", false);
}

void SoundHelper::playChristmasGenieBkSound() {
    playFixedMusic(Tools::getSoundPathByStage("christmas") + "christmas_genie_background_music.mp3", false);
}

void SoundHelper::playFallingGiftsBkSound() {
    playFixedMusic(Tools::getSoundPathByStage("christmas") + "falling-gifts-bg.mp3", false);
}

void SoundHelper::playFlyingSantaBkSound() {
    playFixedMusic(Tools::getSoundPathByStage("christmas") + "flying_santa_background_music.mp3", false);
}

void SoundHelper::playClawCraneBkSound() {
    playFixedMusic(Tools::getSoundPathByStage("candy") + "clawcrane_bg_music.mp3", false);
}

void SoundHelper::playMoneyGrabbersBkSound() {
    // The switch is tested before the step here, so with music off no step is taken, unlike in
    // playFixedMusic.
    if (!g_fMusic) return;
    musicQuirkStep();
    playBackgroundMusic("Sound/MoneyGrabbers/moneygrabbers_music.mp3", true);
}

void SoundHelper::stopMoneyGrabbersBkSound() {
    if (!g_fMusic) return;
    audio()->stopBackgroundMusic();
    // Clearing the record makes the next start of this music a change of path, which restores the
    // saved volume.
    _currentBackgroundMusic.clear();
}

void SoundHelper::playBehindReelsBkSoundWithFeatureTag(const std::string& feature, bool loop) {
    playFeatureBackgroundMusic("behind_reels_background_music.mp3", feature, loop);
}
