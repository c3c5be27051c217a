// The VIP collection hall's completion celebration and its snapshot.

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/Log.h"
#include "collections/VipCollectionItemSliderLayer.h"
#include "collections/VipCollectionTools.h"
#include "collections/VipLoungeCollectionZoneLayer.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/RenderTexture.h"
#include "renderer/Texture2D.h"
#include "social/FacebookManager.h"
#include "social/ImageCapturer.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/VipCollectionRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

using Hall = VipLoungeCollectionZoneLayer;

constexpr const char* kStarsPicture = "vip_collection_celebration_bg_stars";
constexpr const char* kLightsPicture = "vip_collection_celebration_bg_lights";
constexpr const char* kWinScreenPicture = "vip_collection_win_screen";
constexpr const char* kCollectButton = "vip_collection_collect_button";
constexpr const char* kCloseButton = "vip_collection_snapshot_x_button";
// Shares its text with kStarsPicture but is looked up another way: this one goes to
// Tools::emitterByStageWithStage, the picture's name goes through hallImage.
constexpr const char* kStarsParticle = "vip_collection_celebration_bg_stars";
constexpr const char* kFrameStarsParticle = "vip_collection_celebration_popup_frame_stars";
// Number 0 is the still picture laid on the button; numbers 1 to kShineFrames are the animation's
// frames.
constexpr const char* kShineFormat = "vip_collection_collect_button_shine_%d";
constexpr int kShineFrames = 32;
constexpr float kShineDuration = 0.6f;
constexpr float kShinePause = 3.0f;
// Each trail has four legs, so a lap of the frame takes 3 s.
constexpr float kFrameLeg = 0.75f;
// A factor for ScaleBy, not a final size: a capture 1000 wide ends up 530 wide.
constexpr float kCapturedScale = 0.53f;
constexpr const char* kSnapshotPicture = "vip_collection_snapshot_bg";
constexpr const char* kSnapshotShareButton = "vip_collection_snapshot_share_button";
constexpr const char* kSnapshotSaveButton = "vip_collection_snapshot_save_button";
constexpr const char* kSnapshotSavedPicture = "vip_collection_snapshot_save_button_disabled";

// A point given as fractions of the node's own content size, for placing its children. The node's
// scale plays no part, so it works while the win screen is still at scale 0. On a 1000 x 800 node,
// (0.5, 0.085) gives (500, 68).
Vec2 at(Node* node, float x, float y) {
    const Size size = node->getContentSize();
    return Vec2(x * size.width, y * size.height);
}

// The celebration's buttons come up: to full size, a little under, back, each eased in and out.
FiniteTimeAction* buttonComesUp() {
    // The three steps take 0.4 + 0.2 + 0.3 = 0.9 s. The first starts from whatever scale the
    // caller has set, which is 0 for both buttons.
    return Sequence::create(EaseInOut::create(ScaleTo::create(0.4f, 1.f), 2.f),
                            EaseInOut::create(ScaleTo::create(0.2f, 0.95f), 2.f),
                            EaseInOut::create(ScaleTo::create(0.3f, 1.f), 2.f), nullptr);
}

// Straight legs of kFrameLeg seconds through the points, then the emitter stops.
void travel(ParticleSystemQuad* stars, const std::vector<Vec2>& points) {
    // A null system is skipped. The legs and the final stop run as the emitter's own actions, so
    // the captured pointer is used only while that emitter is running them.
    if (!stars) return;
    std::vector<FiniteTimeAction*> legs;
    for (const Vec2& point : points) legs.push_back(MoveTo::create(kFrameLeg, point));
    legs.push_back(TZFuncHelper::create([stars] { stars->stopSystem(); }));
    stars->runAction(Sequence::create(legs));
}

// Without a sound helper the effect is skipped silently; the picture side goes on the same.
void playStageEffect(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, Hall::kStage);
}

void playClick() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}

}  // namespace

// ---- the prize --------------------------------------------------------------------------------------------

int64_t VipLoungeCollectionZoneLayer::getVipCollectionCompletedWinningCoins() {
    // A running rates service is used as it is. A new one is made only when there is neither a
    // service nor a stored amount above 0; with a stored amount alone, completionPrize is handed a
    // null service.
    auto* rates = VipCollectionRatesService::instance();
    if (!rates && !(AppSettings::getVipCollectionCompletedWinningCoinsAmount() > 0.0)) {
        rates = VipCollectionRatesService::create();
        if (rates) {
            rates->init();
            // The hall takes its own reference, so the service outlives this call. The one held
            // from an earlier call is released before the member is overwritten, or its reference
            // would be lost.
            rates->retain();
            QX_SAFE_RELEASE(m_ratesService);
            m_ratesService = rates;
        }
    }
    return VipCollectionTools::completionPrize(rates);
}

// ---- the celebration --------------------------------------------------------------------------------------

ModalLayer* VipLoungeCollectionZoneLayer::getCelebrationPopup() const {
    // Null before the win screen is up, and also from the moment it starts to close, because
    // endCelebrationPieces takes the tag away while the popup is still shrinking.
    return dynamic_cast<ModalLayer*>(getChildByTag(kCelebrationPopupTag));
}

// Reads the stored state at every call and needs no hall, so pictures can be chosen before one is
// built.
bool VipLoungeCollectionZoneLayer::celebrationDue() {
    return !VipCollectionTools::getDidUserCelebrateVipCollectionCompletion() &&
           VipCollectionTools::getDoesNeedToShowVipCollectionCompletionCelebration();
}

// Has to keep in step with what showCelebrationPieces creates: three pictures and a pair for each
// of two buttons, seven names. The shine's frames are not among them.
std::vector<std::string> VipLoungeCollectionZoneLayer::celebrationPictures() {
    std::vector<std::string> names = {hallImage(kStarsPicture), hallImage(kLightsPicture),
                                      hallImage(kWinScreenPicture)};
    for (const char* button : {kCollectButton, kCloseButton}) {
        for (std::string& picture : buttonPictures(button)) names.push_back(std::move(picture));
    }
    return names;
}

// Has to keep in step with showScreenShotPopOut, plus the picture that onPressedSaveImageToDevice
// lays over the save button: two pictures and three button pairs, eight names.
std::vector<std::string> VipLoungeCollectionZoneLayer::snapshotPictures() {
    std::vector<std::string> names = {hallImage(kSnapshotPicture), hallImage(kSnapshotSavedPicture)};
    for (const char* button : {kCloseButton, kSnapshotShareButton, kSnapshotSaveButton}) {
        for (std::string& picture : buttonPictures(button)) names.push_back(std::move(picture));
    }
    return names;
}

// A call during a running celebration does nothing, so no second set of pieces appears under the
// same tags. One after the payment, or with nothing due, only starts the music.
void VipLoungeCollectionZoneLayer::startCelebration() {
    if (m_celebrating) return;
    if (m_celebrationPaid || !celebrationDue()) {
        startBgMusic();
        return;
    }
    // Set before the pieces are built: if there is no screen to show, payWithoutScreen pays
    // through the collect handler, which returns at once unless this flag is set.
    m_celebrating = true;
    disableTouches();
    showCelebrationPieces();
}

void VipLoungeCollectionZoneLayer::showCelebrationPieces() {
    const Vec2 centre(m_win.width * 0.5f, m_win.height * 0.5f);
    // The two backdrops start unseen in the middle of the window.
    auto backdrop = [&centre](const char* name, int tag, float scale) {
        Sprite* sprite = Sprite::create(hallImage(name));
        if (!sprite) return sprite;
        sprite->setTag(tag);
        sprite->setOpacity(0);
        sprite->setPosition(centre);
        sprite->setScale(scale);
        return sprite;
    };
    Sprite* stars = backdrop(kStarsPicture, kCelebrationStarsTag, 0.975f);
    Sprite* lights = backdrop(kLightsPicture, kCelebrationLightsTag, 0.6f);
    Sprite* screen = Sprite::create(hallImage(kWinScreenPicture));
    if (!screen) {
        payWithoutScreen();
        return;
    }
    screen->setPosition(centre);
    screen->setScale(0.f);

    const double owed = OwedPrizes::owedCredit(VipCollectionTools::kCompletionPrizeId).coins;
    // An owed prize goes before the rates, so the figure shown is the one the collect handler will
    // pay. The cast drops any fraction. The amount is kept in m_prize for that handler.
    m_prize = owed > 0.0 ? static_cast<int64_t>(owed) : getVipCollectionCompletedWinningCoins();
    m_prizeLabel = LabelBMFont::create(
        ResourceManager::sharedResourceManager()->returnIntegerThousandCommaStringNotCurrency(m_prize),
        Tools::fontNameByStageWithStageWithNoCache("LobbyFontBig", kStage));
    if (m_prizeLabel) {
        m_prizeLabel->setScale(1.5f);
        if (m_prizeLabel->getTexture()) m_prizeLabel->getTexture()->setAntiAliasTexParameters();
        m_prizeLabel->setPosition(at(screen, 0.527f, 0.445f));
        screen->addChild(m_prizeLabel);
    }

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kCelebrationTouchPriority);
    screen->addChild(menu);
    const SEL_MenuHandler pay =
        menu_selector(VipLoungeCollectionZoneLayer::removeVipCollectionCompletedCelebrationAndAddWonCoins);
    m_celebrationCollect = hallButton(kCollectButton, this, pay, kCelebrationCollectTag);
    if (m_celebrationCollect) {
        m_celebrationCollect->setPosition(at(screen, 0.5f, 0.085f));
        m_celebrationCollect->setScale(0.f);
        menu->addChild(m_celebrationCollect);
    }
    m_celebrationClose = hallButton(kCloseButton, this, pay, kCelebrationCloseTag);
    if (m_celebrationClose) {
        m_celebrationClose->setPosition(at(screen, 0.935f, 0.912f));
        m_celebrationClose->setScale(0.f);
        menu->addChild(m_celebrationClose);
    }

    ModalLayer* popup = ModalLayer::create();
    // One button is enough, since both lead to the same handler; only with neither of them is the
    // screen given up.
    if (!popup || (!m_celebrationCollect && !m_celebrationClose)) {
        // These pointers hold no reference of their own, and the screen that carries the buttons
        // and the label has not been added to the hall, so they must not stay set after this exit.
        m_celebrationCollect = m_celebrationClose = nullptr;
        m_prizeLabel = nullptr;
        payWithoutScreen();
        return;
    }
    popup->setTag(kCelebrationPopupTag);
    popup->addChild(screen);
    if (stars) addChild(stars, kCelebrationStarsZOrder);
    if (lights) addChild(lights, kCelebrationLightsZOrder);
    addChild(popup, kCelebrationPopupZOrder);

    // Silence comes before the celebration's sound, because stopAllEffects called afterwards would
    // cut that sound too. The music comes back through startBgMusic when the celebration ends.
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopBackgroundMusic();
        sound->stopAllEffects();
    }
    playStageEffect(kCelebrationSound);

    if (stars) {
        stars->runAction(EaseOut::create(ScaleTo::create(3.0f, 1.f), 2.f));
        stars->runAction(FadeTo::create(0.5f, 255));
    }
    if (lights) {
        lights->runAction(EaseOut::create(ScaleTo::create(8.0f, 1.4f), 2.f));
        // The lights stop at about half strength (132 of 255), unlike the stars, which become
        // fully opaque.
        lights->runAction(FadeTo::create(0.5f, 132));
    }

    // The screen pops up half a second in, and the background stars begin to fall as it does.
    screen->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.4f, 1.f),
                                       TZFuncHelper::create([this, centre] {
                                           ParticleSystemQuad* stars = createMapParticleSystem(kStarsParticle);
                                           if (!stars) return;
                                           stars->setTag(kCelebrationParticleTag);
                                           stars->setPositionType(ParticleSystem::PositionType::GROUPED);
                                           stars->setPosition(centre);
                                           addChild(stars, kCelebrationParticleZOrder);
                                       }),
                                       ScaleTo::create(0.2f, 0.95f), ScaleTo::create(0.3f, 1.f), nullptr));
    // The trails start and end at the close button; when that button is missing, at the place it
    // would have had.
    const Vec2 p0 = m_celebrationClose ? m_celebrationClose->getPosition() : at(screen, 0.935f, 0.912f);
    if (m_celebrationClose) {
        m_celebrationClose->runAction(Sequence::create(DelayTime::create(0.9f), buttonComesUp(), nullptr));
    }
    MenuItem* collect = m_celebrationCollect;
    // The other three corners of the lap: p1 top left, p2 bottom left, p3 bottom right, with p0
    // top right. On a 1000 x 800 screen, p0 is (935, 729.6), p1 (60, 729.6), p2 (60, 64) and p3
    // (935, 64). The first trail runs anticlockwise and its twin clockwise.
    const Vec2 p1(screen->getContentSize().width * 0.06f, p0.y);
    const Vec2 p2 = at(screen, 0.06f, 0.08f);
    const Vec2 p3(p0.x, screen->getContentSize().height * 0.08f);
    auto whenCollectIsUp = [this, collect, screen, p0, p1, p2, p3] {
        if (collect) {
            // Must come before the pulse below: it stops all actions on the button, so a pulse
            // started earlier would end here.
            runAnimationFlashOnSprite(collect);
            collect->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.7f, 0.95f), ScaleTo::create(0.7f, 1.f), nullptr)));
        }
        // Two trails of stars round the screen's frame, one each way.
        const struct {
            int tag;
            std::vector<Vec2> path;
        } trails[] = {{kFrameStarsTag, {p1, p2, p3, p0}}, {kFrameStarsTwinTag, {p3, p2, p1, p0}}};
        for (const auto& trail : trails) {
            ParticleSystemQuad* stars = createMapParticleSystem(kFrameStarsParticle);
            if (!stars) continue;
            stars->setTag(trail.tag);
            // Free particles stay where they were emitted while the emitter moves on, which is
            // what draws a trail.
            stars->setPositionType(ParticleSystem::PositionType::FREE);
            // travel stops the emitter after its last leg; the node then removes itself once its
            // remaining particles have died.
            stars->setAutoRemoveOnFinish(true);
            stars->setPosition(p0);
            // The order counts among the screen's children here, not among the hall's, and puts
            // the trails above the label and the menu.
            screen->addChild(stars, kFrameStarsZOrder);
            travel(stars, trail.path);
        }
    };
    if (collect) {
        collect->runAction(
            Sequence::create(DelayTime::create(0.9f), buttonComesUp(), TZFuncHelper::create(whenCollectIsUp), nullptr));
    } else {
        runAction(Sequence::create(DelayTime::create(1.8f), TZFuncHelper::create(whenCollectIsUp), nullptr));
    }
}

// A win screen the player could not press is not shown: the prize is paid as its buttons would pay it, so the
// set is not left unpaid; when even that cannot be stored the hall goes on and the celebration stays due.
void VipLoungeCollectionZoneLayer::payWithoutScreen() {
    SmartLogger::log("VipLoungeCollectionZoneLayer::startCelebration - no win screen to press, the prize is paid");
    // The handler returns no result, so m_celebrationPaid tells how it went. On success it has
    // already turned the touches on and started the music; on failure the lines below do that, and
    // clearing m_celebrating lets a later startCelebration try again.
    removeVipCollectionCompletedCelebrationAndAddWonCoins(nullptr);
    if (m_celebrationPaid) return;
    m_celebrating = false;
    enableTouches();
    startBgMusic();
}

ParticleSystemQuad* VipLoungeCollectionZoneLayer::createMapParticleSystem(const std::string& name) {
    // Both callers accept null and go on without that system, so a missing particle file costs
    // only its effect.
    if (ParticleSystemQuad* system = Tools::emitterByStageWithStage(name, kStage)) return system;
    ParticleSystemQuad* again = Tools::emitterByStageWithStage(name, kStage);
    if (!again) SmartLogger::log("VipLoungeCollectionZoneLayer::createMapParticleSystem - no %s", name.c_str());
    return again;
}

// Lays the shine on the node as a child, so it moves and scales with it. Without picture 0 it
// returns before touching the node's actions; without any frame the still picture stays on the
// node unanimated.
void VipLoungeCollectionZoneLayer::runAnimationFlashOnSprite(Node* node) {
    if (!node) return;
    char name[64];
    std::snprintf(name, sizeof name, kShineFormat, 0);
    Sprite* shine = Sprite::create(hallImage(name));
    if (!shine) {
        SmartLogger::log("VipLoungeCollectionZoneLayer::runAnimationFlashOnSprite - no shine picture");
        return;
    }
    shine->setPosition(at(node, 0.5f, 0.5f));
    node->addChild(shine);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    Array* frames = Array::create();
    for (int i = 1; i <= kShineFrames; ++i) {
        std::snprintf(name, sizeof name, kShineFormat, i);
        Sprite* frame = Sprite::create(hallImage(name));
        SpriteFrame* shown = frame ? frame->displayFrame() : nullptr;
        // A missing frame is left out and the animation is built from the others.
        if (!shown) continue;
        cache->addSpriteFrame(shown, name);
        frames->addObject(shown);
    }
    // Ends everything the node itself is running, so a caller that wants the node to move has to
    // start that after this call. The shine's own actions are not affected.
    node->stopAllActions();
    Animation* animation =
        frames->count() > 0 ? Tools::buildAnimationWithSpriteFrames(frames, kShineDuration) : nullptr;
    if (!animation) return;
    // After each run the shine goes back to picture 0, which is what shows during the pause of
    // kShinePause seconds.
    animation->setRestoreOriginalFrame(true);
    shine->runAction(
        RepeatForever::create(Sequence::create(Animate::create(animation), DelayTime::create(kShinePause), nullptr)));
}

// Both buttons and payWithoutScreen arrive here. Until the payment is stored no celebration state
// changes, so a failed try can simply be repeated; after it, the flag, the report, the closing
// pieces, the touches and the music follow in that order.
void VipLoungeCollectionZoneLayer::removeVipCollectionCompletedCelebrationAndAddWonCoins(Ref*) {
    if (!m_celebrating || m_celebrationPaid) return;
    playClick();
    constexpr const char* kWhere =
        "VipLoungeCollectionZoneLayer::removeVipCollectionCompletedCelebrationAndAddWonCoins";
    // The same records go with either way of paying, so the celebration is marked as done together
    // with the coins.
    const Wallet::Records records = VipCollectionTools::completionPaidRecords();
    // The prize owed since the thirtieth item is the one paid; a collection completed before prizes were
    // owed pays the prize shown.
    const double owed = OwedPrizes::owedCredit(VipCollectionTools::kCompletionPrizeId).coins;
    // Owed 5000 with 3000 shown gives 5000; nothing owed with 3000 shown gives 3000; with neither,
    // as when the screen could not be made, the amount is worked out now.
    const int64_t prize =
        owed > 0.0 ? static_cast<int64_t>(owed) : (m_prize > 0 ? m_prize : getVipCollectionCompletedWinningCoins());
    Wallet::Credit credit;
    credit.coins = static_cast<double>(prize);
    // OwedPrizes::pay finds the amount by the prize's id, so the credit above serves only the
    // other branch. With an owed prize, the local amount is used just for the report.
    const bool paid = owed > 0.0 ? OwedPrizes::pay(VipCollectionTools::kCompletionPrizeId, kWhere, records)
                                 : Wallet::creditWithRecords(credit, records, kWhere);
    if (!paid) {
        SmartLogger::log(
            "VipLoungeCollectionZoneLayer::removeVipCollectionCompletedCelebrationAndAddWonCoins - the prize could "
            "not be stored: nothing paid, the win screen stays");
        return;
    }
    // Set only after the payment has been stored; set any earlier, it would make the guard at the
    // top refuse the next press after a failure.
    m_celebrationPaid = true;
    char amount[32];
    // The cast matches %lld on platforms where int64_t is a plain long. The longest value, 20
    // characters with its sign, fits the buffer.
    std::snprintf(amount, sizeof amount, "%lld", static_cast<long long>(prize));
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(amount), "winAmount");
    AnalyticX::reportQXEvent(kCompletedEvent, "parameters", parameters);
    m_prize = 0;
    endCelebrationPieces();
    m_celebrating = false;
    enableTouches();
    startBgMusic();
}

// Also runs when no pieces were added, as after payWithoutScreen; each tag that is not found is
// skipped. The popup and the falling stars shrink away, the backdrops fade, and each node removes
// itself at the end.
void VipLoungeCollectionZoneLayer::endCelebrationPieces() {
    m_celebrationCollect = m_celebrationClose = nullptr;
    m_prizeLabel = nullptr;
    for (int tag : {kCelebrationParticleTag, kCelebrationPopupTag}) {
        Node* piece = getChildByTag(tag);
        if (!piece) continue;
        // With the tag gone, a lookup no longer finds a piece that is on its way out.
        piece->setTag(-1);
        piece->stopAllActions();
        piece->runAction(
            Sequence::create(EaseIn::create(ScaleTo::create(0.6f, 0.f), 2.f), RemoveSelf::create(), nullptr));
    }
    // Their running actions are not stopped: the lights grow for 8 s, so after an early press they
    // keep growing while they fade.
    for (int tag : {kCelebrationStarsTag, kCelebrationLightsTag}) {
        Node* piece = getChildByTag(tag);
        if (!piece) continue;
        piece->setTag(-1);
        piece->runAction(Sequence::create(FadeOut::create(1.0f), RemoveSelf::create(), nullptr));
    }
}

// ---- the snapshot -----------------------------------------------------------------------------------------

void VipLoungeCollectionZoneLayer::setSnapshotChromeVisible(bool visible) {
    for (Node* node : {static_cast<Node*>(m_drawer), static_cast<Node*>(m_backButton), static_cast<Node*>(m_infoButton),
                       static_cast<Node*>(m_snapshotButton), static_cast<Node*>(m_topBar)}) {
        if (node) node->setVisible(visible);
    }
}

// m_snapshotBusy holds from the press until closeScreenShotScreen, so one press gives one picture.
// Closing and celebrating halls refuse as well.
void VipLoungeCollectionZoneLayer::onScreenShot(Ref*) {
    if (m_snapshotBusy || m_isClosing || m_celebrating) return;
    m_snapshotBusy = true;
    disableTouches();
    setSnapshotChromeVisible(false);
    playStageEffect(kFlashSound);
    if (!m_flashLayer) {
        takeScreenShotAndPresentIt();
        return;
    }
    m_flashLayer->stopAllActions();
    m_flashLayer->setOpacity(0);
    // The capture waits for the flash to fade out again, 0.2 s after the press, so the flash is
    // not in the picture.
    m_flashLayer->runAction(Sequence::create(FadeIn::create(0.1f), FadeOut::create(0.1f),
                                             TZFuncHelper::create([this] { takeScreenShotAndPresentIt(); }), nullptr));
}

// Captures the hall, brings its buttons back and opens the popup. If nothing was captured, it goes
// through closeScreenShotScreen, which undoes the dimming and the disabled touches.
void VipLoungeCollectionZoneLayer::takeScreenShotAndPresentIt() {
    disableTouches();
    if (m_dimLayer) {
        m_dimLayer->stopAllActions();
        // The fade is only started here; the capture follows in the same call, before the fade has
        // had a frame to darken the hall.
        m_dimLayer->runAction(FadeTo::create(0.2f, 100));
    }
    RenderTexture* texture = ImageCapturer::sharedInstance()->captureScreen();
    // Must stand after the capture and before the check below, so the buttons also return when the
    // capture failed.
    setSnapshotChromeVisible(true);
    Sprite* shown = texture ? Sprite::createWithTexture(texture->getTexture()) : nullptr;
    if (!shown) {
        SmartLogger::log("VipLoungeCollectionZoneLayer::takeScreenShotAndPresentIt - nothing captured");
        closeScreenShotScreen();
        return;
    }
    releaseCapturedTexture();
    // The save and share buttons need the texture many frames later, so the hall holds its own
    // reference until releaseCapturedTexture.
    texture->retain();
    m_capturedTexture = texture;
    showScreenShotPopOut(shown);
}

// The background and the close button are required; without the share or the save button the popup
// still opens. The member pointers to the buttons are valid until closeScreenShotScreen clears
// them.
void VipLoungeCollectionZoneLayer::showScreenShotPopOut(Sprite* shown) {
    m_snapshotPopup = Sprite::create(hallImage(kSnapshotPicture));
    MenuItemImage* close =
        m_snapshotPopup
            ? hallButton(kCloseButton, this, menu_selector(VipLoungeCollectionZoneLayer::onPressedCancelScreenShot),
                         kSnapshotCloseTag)
            : nullptr;
    if (!close) {
        // A picture the player could not close is not shown.
        SmartLogger::log("VipLoungeCollectionZoneLayer::showScreenShotPopOut - the popup's pictures are missing");
        // This popup may exist but was not added to the hall, so the pointer is dropped before the
        // common closing runs.
        m_snapshotPopup = nullptr;
        releaseCapturedTexture();
        closeScreenShotScreen();
        return;
    }
    const Vec2 place = m_background ? m_background->getPosition() : Vec2(m_win.width * 0.5f, m_win.height * 0.5f);
    m_snapshotPopup->setPosition(Vec2(place.x, 1.06f * place.y));
    addChild(m_snapshotPopup, kPopupZOrder);
    const Size box = m_snapshotPopup->getContentSize();
    close->setPosition(at(m_snapshotPopup, 0.98f, 0.98f));
    m_snapshotShare =
        hallButton(kSnapshotShareButton, this,
                   menu_selector(VipLoungeCollectionZoneLayer::onPressedUploadScreenShotToFacebook), kSnapshotShareTag);
    // The save button is placed with the share button's width too, so the two mirror each other:
    // in a box 1000 wide with a share button of 200, they stand at x 800 and 200. Without a share
    // button the width is 0 and save stands at 100.
    const float shareWidth = m_snapshotShare ? m_snapshotShare->getContentSize().width : 0.f;
    if (m_snapshotShare) m_snapshotShare->setPosition(Vec2(0.9f * box.width - shareWidth * 0.5f, 0.f));
    m_snapshotSave =
        hallButton(kSnapshotSaveButton, this, menu_selector(VipLoungeCollectionZoneLayer::onPressedSaveImageToDevice),
                   kSnapshotSaveTag);
    if (m_snapshotSave) m_snapshotSave->setPosition(Vec2(0.1f * box.width + shareWidth * 0.5f, 0.f));
    m_snapshotClose = close;
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kCelebrationTouchPriority);
    for (MenuItem* item : {static_cast<MenuItem*>(close), m_snapshotShare, m_snapshotSave}) {
        if (item) menu->addChild(item);
    }
    m_snapshotPopup->addChild(menu, 1);
    m_capturedSprite = shown;
    m_capturedSprite->setPosition(at(m_snapshotPopup, 0.5f, 0.5f));
    m_snapshotPopup->addChild(m_capturedSprite, 0);
    // The capture starts at its full size and shrinks into the frame, as if the screen itself
    // became the photo.
    m_capturedSprite->runAction(ScaleBy::create(0.1f, kCapturedScale));
    m_snapshotPosting = m_snapshotSaved = m_snapshotClosing = false;
}

// Clears the pointer along with the reference, so the second call in closeScreenShotScreen after a
// cancel or a share does nothing.
void VipLoungeCollectionZoneLayer::releaseCapturedTexture() {
    QX_SAFE_RELEASE_NULL(m_capturedTexture);
}

// The popup runs the fade itself and is taken down 0.1 s later. Callers set m_snapshotClosing
// first, so presses during the fade are ignored.
void VipLoungeCollectionZoneLayer::fadeOutScreenShotPopup() {
    if (!m_snapshotPopup) {
        closeScreenShotScreen();
        return;
    }
    m_snapshotPopup->runAction(
        Sequence::create(FadeOut::create(0.1f), TZFuncHelper::create([this] { closeScreenShotScreen(); }), nullptr));
}

void VipLoungeCollectionZoneLayer::onPressedCancelScreenShot(Ref*) {
    if (!m_snapshotPopup || m_snapshotClosing) return;
    for (MenuItem* item : {m_snapshotSave, m_snapshotShare}) {
        if (item) item->setEnabled(false);
    }
    m_snapshotClosing = true;
    releaseCapturedTexture();
    fadeOutScreenShotPopup();
}

// Both connection checks come before any state changes, so after a message the popup is still open
// and the player can try again or save instead.
void VipLoungeCollectionZoneLayer::onPressedUploadScreenShotToFacebook(Ref*) {
    if (!m_snapshotPopup || m_snapshotClosing || m_snapshotPosting) return;
    if (!Tools::isConnectedToInternet()) {
        Tools::dispAlertViewMessage("Please connect to the internet to share on facebook", "Not Connected", "");
        return;
    }
    if (!FacebookManager::getInstance()->isConnectedToFacebook()) {
        messageBox("Please connect to facebook first in order to share your image.", "Not connected to facebook!");
        return;
    }
    m_snapshotPosting = true;
    m_snapshotClosing = true;
    AnalyticX::reportQXEvent(kSharedEvent);
    // The texture has to be handed over before releaseCapturedTexture, which sets the pointer to
    // null.
    ImageCapturer::sharedInstance()->postImageOnFB(m_capturedTexture, kShareTitle, kShareMessage, "");
    releaseCapturedTexture();
    fadeOutScreenShotPopup();
}

// Leaves the popup open, so a saved picture can still be shared. The saved flag lasts until the
// popup closes, and the next snapshot can be saved again.
void VipLoungeCollectionZoneLayer::onPressedSaveImageToDevice(Ref*) {
    if (!m_snapshotPopup || m_snapshotClosing || m_snapshotSaved) return;
    m_snapshotSaved = true;
    if (m_snapshotSave) {
        // Lies at z 2, above the menu at z 1, and so covers the button. If the picture is missing,
        // the button is still disabled.
        if (Sprite* saved = Sprite::create(hallImage(kSnapshotSavedPicture))) {
            saved->setPosition(m_snapshotSave->getPosition());
            m_snapshotPopup->addChild(saved, 2);
        }
        m_snapshotSave->setEnabled(false);
    }
    ImageCapturer::sharedInstance()->saveImageToDevice(m_capturedTexture);
}

// The common end of a snapshot, for a normal close as well as a failed capture or missing
// pictures, so each piece is checked before it is removed.
void VipLoungeCollectionZoneLayer::closeScreenShotScreen() {
    playClick();
    // The picture is a child of the popup, so it is removed while the popup still holds it; the
    // popup goes next.
    if (m_capturedSprite) m_capturedSprite->removeFromParentAndCleanup(true);
    m_capturedSprite = nullptr;
    if (m_snapshotPopup) m_snapshotPopup->removeFromParentAndCleanup(true);
    m_snapshotPopup = nullptr;
    m_snapshotSave = m_snapshotShare = m_snapshotClose = nullptr;
    releaseCapturedTexture();
    if (m_dimLayer) {
        m_dimLayer->stopAllActions();
        m_dimLayer->runAction(FadeTo::create(0.2f, 0));
    }
    m_snapshotPosting = m_snapshotSaved = m_snapshotClosing = false;
    // From here onScreenShot accepts a press again.
    m_snapshotBusy = false;
    enableTouches();
}
