// Creation, the odds and their reply, the spin, the shuffle decision, the report, music, surprises and the
// machine-info popup of the shuffle machine.
#include "machines/reels/ShuffleStage.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <map>
#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/LastSpinResultData.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "stage/OddsType.h"
#include "stage/StageScene.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Shared by init, which preloads every entry, and the destructor, which unloads them. The play
// methods repeat these names as literals, so a spelling changed here, odd ones included, must
// change there too.
const char* const kEffects[] = {
    "shuffle_button_appears.mp3", "shuffle_button_disapears.mp3", "shuffle_complete.mp3",
    "shuffle_shuff_1.mp3",        "shuffle_shuff_2.mp3",          "shuffle_shuff_3.mp3",
    "shuffle_wild_pop.mp3",       "shuffle_button_clicked.mp3",   "shuffle_button_rotation_loop.mp3",
    "shuffle_wand_sprinkle.mp3",
};

// Seconds between the decision for a shuffle and the offer of its button.
constexpr float kShuffleModeDelay = 0.5f;
// Used only when the overlay is built; darkenScreen later fades to 130, not to this value.
constexpr GLubyte kOverlayOpacity = 150;

// Falls back to an empty sprite, so that displayInfo can position and add the result without a
// test of its own.
Sprite* pictureOrEmpty(const char* name) {
    const std::string file = Tools::imageNameByStage(name);
    Sprite* sprite = Sprite::create(file);
    if (!sprite) {
        SmartLogger::log("ShuffleStage - missing picture %s", file.c_str());
        sprite = Sprite::create();
    }
    return sprite;
}

// The report's code of a symbol type; nothing for a type outside the table.
std::string symbolCode(int type) {
    // Type 10 yields two characters, so the length of the joined text is not always the number of
    // symbols.
    if (type >= 0 && type <= 10) return std::to_string(type);
    switch (type) {
        case 11:
            return "S";
        case 12:
            return "B";
        case 13:
            return "J";
        case 14:
            return "M";
        case 15:
            return "W";
        default:
            return "";
    }
}

}  // namespace

Scene* ShuffleStage::scene() {
    return sceneHoldingStage<ShuffleStage>("ShuffleStage");
}

// A failed init ends in the destructor. The member initialisers (null pointers, sound ids of -1,
// empty vectors) let it run on a stage that was set up only in part.
ShuffleStage* ShuffleStage::create() {
    auto* stage = new (std::nothrow) ShuffleStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

ShuffleStage::~ShuffleStage() {
    if (m_pWandSparkles) m_pWandSparkles->setAutoRemoveOnFinish(true);
    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* effect : kEffects) sound->unloadStageEffect(effect, m_sThemeTag);
        // A looped sound does not end by itself, so a stage that goes while the button is still on
        // offer has to stop it here. An id of -1 means that no loop is playing.
        if (m_nRotationLoopSoundId != static_cast<unsigned int>(-1)) sound->stopEffect(m_nRotationLoopSoundId);
    }
    // Balances the retains of copyVisibleSprites and processShuffleMode when the stage goes in
    // mid-shuffle; after a finished shuffle both vectors are already empty.
    releaseShuffleSprites();
    releaseVisibleSymbols();
}

bool ShuffleStage::init() {
    if (!BaseStage::init()) return false;
    m_pWandSparkles = nullptr;
    releaseShuffleSprites();
    releaseVisibleSymbols();
    // Must be known before addSpecialShuffleIndicator below, since the wand's start position is
    // computed from it.
    m_winSize = Director::getInstance()->getWinSize();
    m_nPassesLeft = kPasses;

    m_pDimOverlay = Tools::initOpaqueBGEffect(this, 0.1f, kOverlayOpacity, true);
    if (m_pDimOverlay) {
        // Level with the reel pictures' usual z-order and below the moving copies at 3, which
        // therefore stay bright while the rest is dimmed.
        m_pDimOverlay->setZOrder(2);
        m_pDimOverlay->runAction(FadeTo::create(0.2f, 0));
    }
    initIndexesArray();
    m_bShuffleSpinActive = false;
    m_bShuffleHappened = false;
    m_bShuffleLock = false;

    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* effect : kEffects) sound->preloadStageEffect(effect, m_sThemeTag);
    }
    // The value -1 stands for "no sound" wherever these two ids are tested.
    m_nAppearanceSoundId = static_cast<unsigned int>(-1);
    m_nRotationLoopSoundId = static_cast<unsigned int>(-1);
    addSpecialShuffleIndicator();

    // A player who arrives with free spins granted here plays them first; the popup waits for a later visit.
    if (!AppSettings::getDidEnterShuffleStage() && !AppSettings::hasFreeSpinsForThemeTag(m_sThemeTag)) {
        // Comes before the flag is set, because displayInfo reads the same flag: a first visit
        // gets the play button, and with the flag already set it would get the pay table button.
        displayInfo();
        AppSettings::setDidEnterShuffleStage(true);
    }
    // Both overrides disable the controls while m_bShuffleLock is up, so the lock had to be
    // cleared above first.
    updateBetPlusButtonState();
    updateBetMinusButtonState();
    setBtnEnabled(true);
    // Spins made before the server's answer arrives are drawn with this default.
    m_nShuffleOdds = kDefaultShuffleOdds;
    setShuffleOdds();
    return true;
}

void ShuffleStage::initSymbolRatesService() {
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(ODDS_TYPE_SHUFFLE);
    if (!service) {
        SmartLogger::log("ShuffleStage::initSymbolRatesService - no odds service for %s", m_sThemeTag.c_str());
        return;
    }
    // The new service exists before the old one is released, so a failed creation leaves the old
    // one in use. The member is treated as owning its reference: no retain here, a release when it
    // is replaced.
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

// ---- the odds -------------------------------------------------------------------------------------------

void ShuffleStage::setShuffleOdds() {
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params["deviceid"] = Tools::getIMEI();
    params["theme"] = m_sThemeTag;
    // The answer goes to responseServer. This method leaves m_nShuffleOdds alone, which is why
    // init sets the default before calling it.
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "shuffle/getshuffleodds.php", Tools::mapToPOST(params),
                                           kReplyTag, this, callfuncO_selector(ShuffleStage::responseServer));
}

void ShuffleStage::responseServer(Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    SmartLogger::log("ShuffleStage::responseServer - %s", response ? response->getBody().c_str() : "");
    if (!ReplyReader::answered(reply)) {
        m_nShuffleOdds = kDefaultShuffleOdds;
        SmartLogger::log("ShuffleStage::responseServer - event error");
        SmartLogger::log("ShuffleStage::responseServer - %s: %li", response ? response->getBody().c_str() : "",
                         static_cast<long>(response ? response->getStatus() : 0));
        return;
    }
    rapidjson::Document document;
    // An unreadable body leaves the odds as they are, unlike a failed request or a missing field,
    // which both put the default back.
    if (!ReplyReader::readBody(response->getBody(), document, "ShuffleStage::responseServer")) return;
    SmartLogger::log("Got ShuffleStage data");
    int odds = 0;
    // A value of 8 means one losing spin in eight. Zero is accepted too and turns the offer off,
    // because isShuffleCurrentReelResult tests for it before drawing.
    if (ReplyReader::readInt(document, "shuffleodds", odds)) {
        // One chance in a negative number is read as the unsigned value it becomes: practically never.
        m_nShuffleOdds = static_cast<unsigned int>(odds);
        return;
    }
    m_nShuffleOdds = kDefaultShuffleOdds;
    SmartLogger::log("ShuffleStage::responseServer - JSON Value Exception in: %s:%d", __FILE__, __LINE__);
}

// ---- the spin -------------------------------------------------------------------------------------------

void ShuffleStage::processSpin() {
    // A shuffle is pending, or the last spin's result display has not begun.
    if (m_bShuffleSpinActive && !m_bFreeSpinMode) return;
    // Raised before the base call, so that whatever the base reaches already sees the spin as
    // active. It is taken back below if no spin began.
    m_bShuffleSpinActive = true;
    BaseStage::processSpin();
    SoundHelper* sound = getSharedSoundHelper();
    // After the base call a lowered m_bSpinFlag means that the spin was not started. Were the
    // active flag left up, the guard at the top would refuse the next press outside free spins.
    if (!m_bSpinFlag) {
        m_bShuffleSpinActive = false;
        if (sound) sound->fadeOutMusic(this);
        return;
    }
    if (!sound) return;
    sound->fadeOutMusic(this);
    // Another track is current and no free-spin music plays: the theme's track is started and
    // paused at once, so that the one resume below serves this case and the ordinary one alike.
    if (!sound->isCurrentBackgroundMusicForTheme(m_sThemeTag) && !isScatterSoundPlaying()) {
        sound->playBackgroundMusic(m_sThemeTag);
        sound->pauseBackgroundMusic();
    }
    sound->resumeBackgroundMusic(this);
}

void ShuffleStage::processStopSpin() {
    // The free-spin music runs on across spins; only the theme's music fades when the reels stop.
    if (!isScatterSoundPlaying()) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
    BaseStage::processStopSpin();
}

bool ShuffleStage::isShuffleCurrentReelResult() {
    // The test for 0 comes first, so odds of 0 use up no draw and never reach the modulo. With
    // odds of 5 the draw gives 0 to 4 and only 0 wins; with odds of 1 every draw wins.
    const bool drawWon = m_nShuffleOdds != 0 && RandomSource::nextModulo(m_nShuffleOdds) == 0;
    // The cells are looked at only after a won draw, so a wild on screen cancels the offer but
    // does not save the draw.
    return drawWon && wildsOnScreen() == 0;
}

// Decides once per spin whether the result is shown now or after a shuffle. endShuffle later calls
// the base version directly; going through this override again could draw a second shuffle for the
// same spin.
void ShuffleStage::dispMatchingInfo() {
    if (isWinningSpin()) {
        // Lowered before the base call, because the display ends the spin and a following spin
        // would be turned away by processSpin while the flag is up.
        m_bShuffleSpinActive = false;
        BaseStage::dispMatchingInfo();
        return;
    }
    if (!isShuffleCurrentReelResult()) {
        m_bShuffleLock = false;
        m_bShuffleSpinActive = false;
        BaseStage::dispMatchingInfo();
        return;
    }
    // The result display waits for the shuffle; the spin stays active so that no spin starts meanwhile.
    m_bShuffleLock = true;
    // From here the chain runs on timers: the offer, the press, the wilds, the passes and
    // endShuffle, which shows the result and drops the lock. A step that failed to call the next
    // would leave the controls locked.
    scheduleOnce(schedule_selector(ShuffleStage::onProcessShuffleModeDelay), kShuffleModeDelay);
}

void ShuffleStage::onProcessShuffleModeDelay(float) {
    processShuffleMode();
}

void ShuffleStage::endOfSpin() {
    BaseStage::endOfSpin();
    // endShuffle raises this flag just before it shows the result. Clearing it after the report
    // gives one report per shuffle and none for ordinary spins.
    if (!m_bShuffleHappened) return;
    reportShuffleEvent();
    m_bShuffleHappened = false;
}

// A win of 12.5 on a total bet of 2 with symbols 3, 15 and 11 gives
// parameters={"winAmount":12.5,"resultsymbols":"3WS","totalbet":2.0,"wildsadded":1}. Without a
// spin record the numbers are zero and the symbol text is empty.
std::string ShuffleStage::shuffleEventParameters() {
    double win = 0.0;
    double totalBet = 0.0;
    std::vector<int> symbols;
    if (m_pLastSpinResultData) {
        win = m_pLastSpinResultData->getWinAmount();
        totalBet = m_pLastSpinResultData->getTotalBet();
        symbols = m_pLastSpinResultData->getResultSymbols();
    }
    std::string codes;
    int wilds = 0;
    for (int type : symbols) {
        codes += symbolCode(type);
        // All wilds in the record count as added, since a shuffle is offered only when no wild is
        // on screen.
        if (type == kWildType) ++wilds;
    }
    char number[64];
    std::string text = "parameters={\"winAmount\":";
    std::snprintf(number, sizeof number, "%.1f", win);
    text += number;
    text += ",\"resultsymbols\":\"" + codes + "\",\"totalbet\":";
    std::snprintf(number, sizeof number, "%.1f", totalBet);
    text += number;
    text += ",\"wildsadded\":" + std::to_string(wilds) + "}";
    return text;
}

void ShuffleStage::reportShuffleEvent() {
    AnalyticX::reportQXEvent("SHUFFLE_GOT_SHUFFLE", getCurrentOddsID(), shuffleEventParameters());
}

// ---- controls -------------------------------------------------------------------------------------------

void ShuffleStage::updateBetPlusButtonState() {
    // The base version is skipped under the lock, so that it cannot switch a button back on while
    // a shuffle is pending. The minus button follows the same rule.
    if (m_bShuffleLock) {
        setBtnEnabled(false);
        return;
    }
    BaseStage::updateBetPlusButtonState();
}

void ShuffleStage::updateBetMinusButtonState() {
    if (m_bShuffleLock) {
        setBtnEnabled(false);
        return;
    }
    BaseStage::updateBetMinusButtonState();
}

// ---- music and surprises --------------------------------------------------------------------------------

bool ShuffleStage::isScatterSoundPlaying() {
    // Judged from the free-spin state, not from the sound device, so it can be true while nothing
    // is heard.
    return m_bFreeSpinMode && m_nScatterMusicState != 0;
}

void ShuffleStage::playBackgroundMusic() {
    // Outside free-spin music this does nothing: the theme's track is started by processSpin and
    // musicAfterSurprise instead.
    if (isScatterSoundPlaying()) BaseStage::playBackgroundMusic();
}

void ShuffleStage::stopBackgroundMusic() {
    if (isScatterSoundPlaying()) BaseStage::stopBackgroundMusic();
}

void ShuffleStage::stopHighlightSpin() {
    BaseStage::stopHighlightSpin();
    // The music is kept while a spin runs or more than one free spin remains, so it does not drop
    // out between free spins.
    if (!m_bSpinFlag && m_nFreeSpinsLeft <= 1) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
}

void ShuffleStage::stopAutoSpinParticles() {
    // Names the base version on purpose: this class's stopHighlightSpin could also fade the music,
    // which has to play on during the offer.
    BaseStage::stopHighlightSpin();
}

void ShuffleStage::resumeAutoSpinParticles() {
    BaseStage::highlightSpin();
}

bool ShuffleStage::isNeedToPlayBackgroundMusicFromStart() {
    SoundHelper* sound = getSharedSoundHelper();
    // Without a sound helper the answer is true, as if no track were current.
    return !sound || !sound->isCurrentBackgroundMusicForTheme(m_sThemeTag);
}

void ShuffleStage::dispGenie() {
    BaseStage::dispGenie();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->resumeBackgroundMusic(this);
}

void ShuffleStage::dispLeprechaunSurprise() {
    BaseStage::dispLeprechaunSurprise();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->resumeBackgroundMusic(this);
}

void ShuffleStage::dispHotMachineSurprise() {
    BaseStage::dispHotMachineSurprise();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->resumeBackgroundMusic();
}

namespace {

// After a surprise: the free-spin music back, or the theme's when another plays.
void musicAfterSurprise(ShuffleStage* stage) {
    if (stage->isScatterSoundPlaying()) {
        stage->processScatterSpinSound();
        return;
    }
    SoundHelper* sound = getSharedSoundHelper();
    // The theme's track is left alone if it is already current, so closing a surprise does not
    // restart it.
    if (sound && !sound->isCurrentBackgroundMusicForTheme(stage->getThemeTag())) {
        sound->playBackgroundMusic(stage->getThemeTag());
    }
}

}  // namespace

void ShuffleStage::removeGenie(Ref* sender, Ref* genie) {
    BaseStage::removeGenie(sender, genie);
    musicAfterSurprise(this);
}

void ShuffleStage::removeLeprechaunSurprise() {
    BaseStage::removeLeprechaunSurprise();
    musicAfterSurprise(this);
}

void ShuffleStage::removeHotMachineSurprise(Ref* sender) {
    BaseStage::removeHotMachineSurprise(sender);
    musicAfterSurprise(this);
}

// ---- the machine-info popup -----------------------------------------------------------------------------

void ShuffleStage::displayInfo() {
    // One popup at a time; only removeMachineInfo clears the pointer again.
    if (m_pInfoLayer) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    layer->setAnchorPoint(Vec2::ZERO);
    // Above the wand at 18, so the popup covers the whole machine.
    addChild(layer, kInfoZOrder);
    m_pInfoLayer = layer;

    Sprite* picture = pictureOrEmpty("machine_info");
    picture->setPosition(Vec2(0.5f * m_winSize.width, 0.5f * m_winSize.height));
    layer->addChild(picture);

    std::vector<MenuItem*> items;
    const Vec2 lower(0.5f * m_winSize.width, 0.15f * m_winSize.height);
    if (AppSettings::getDidEnterShuffleStage()) {
        MenuItem* paytable = PictureButton::create(
            Tools::imageNameByStage("pay_table_button_static"), Tools::imageNameByStage("pay_table_button_pressed"),
            this, menu_selector(ShuffleStage::displayPayTable), PictureButton::fingerSize(), "ShuffleStage");
        paytable->setPosition(lower);
        items.push_back(paytable);
    } else {
        MenuItem* play = PictureButton::create(Tools::imageNameByStage("play_machine_button_static"),
                                               Tools::imageNameByStage("play_machine_button_pressed"), this,
                                               menu_selector(ShuffleStage::onInfoPlayNow), PictureButton::fingerSize(),
                                               "ShuffleStage");
        play->setPosition(lower);
        items.push_back(play);
    }
    MenuItem* close = PictureButton::create(
        Tools::imageNameByStage("close_button_static"), Tools::imageNameByStage("close_button_pressed"), this,
        menu_selector(ShuffleStage::onInfoPlayNow), PictureButton::fingerSize(), "ShuffleStage");
    // With a window of 1000 by 600 and a picture 800 wide, the picture's centre is at 500 and the
    // button lands at 500 + 320 = 820, 540: near the right edge, whatever the picture's width.
    close->setPosition(Vec2(picture->getPositionX() + 0.4f * picture->getContentSize().width, 0.9f * m_winSize.height));
    items.push_back(close);
    if (Menu* menu = Menu::createWithItems(items)) {
        // The popup's buttons work at the modal layer's own touch priority instead of that of an
        // ordinary menu.
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        menu->setAnchorPoint(Vec2::ZERO);
        menu->setPosition(Vec2::ZERO);
        layer->addChild(menu);
    }
}

void ShuffleStage::onInfo(Ref*) {
    // Two quick presses may both get here before the pictures are decoded; the second displayInfo
    // then returns at its own guard.
    if (isContinueProcess()) openScreenWhenDecoded(this, infoPictures(), [this] { displayInfo(); });
}

std::vector<std::string> ShuffleStage::infoPictures() {
    // Has to name the pictures of both branches of displayInfo; one left out would be loaded in
    // the frame that opens the popup.
    return stagePictures({"machine_info", "pay_table_button_static", "pay_table_button_pressed",
                          "play_machine_button_static", "play_machine_button_pressed", "close_button_static",
                          "close_button_pressed"});
}

// Serves the play and the close button alike: neither starts a spin, both just close the popup.
void ShuffleStage::onInfoPlayNow(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    removeMachineInfo();
}

void ShuffleStage::displayPayTable(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    removeMachineInfo();
    dispSymbolLayer();
}

void ShuffleStage::removeMachineInfo() {
    if (!m_pInfoLayer) return;
    m_pInfoLayer->removeFromParentAndCleanup(true);
    // Cleared because the layer may be gone after the removal; it also lets displayInfo open a new
    // popup.
    m_pInfoLayer = nullptr;
}
