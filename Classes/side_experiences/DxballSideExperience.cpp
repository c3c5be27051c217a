/*
 * Collects balls into a side bar on winning spins and opens a brick game when the bar is full.
 * Registration loads the stored counters, builds the bar and the game layer, and hooks into the
 * host stage. On each spin end the spin and its bet are counted; a firing then flies marks from
 * the ball symbols to the bar, and the last mark adds one ball. The final ball starts the game,
 * whose posted score becomes a prize scaled by the average bet. Firings finish through
 * endSideExperience, which calls the host back once.
 */
#include "side_experiences/DxballSideExperience.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/FeatureThemes.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/reels/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "side_experiences/DxballGameLayer.h"
#include "side_experiences/DxballSideExperienceRatesService.h"
#include "sprites/Sprite.h"
#include "stage/PositionSetting.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "DxballSideExperience";
constexpr const char* kTheme = FeatureThemes::kDxballTheme;
constexpr const char* kSpinEndEvent = "BASESTAGE_PROCESS_SPIN_END_EVENT";
constexpr const char* kPrizeFont = "game_LobbyFontBig_bars_font";
constexpr const char* kFallbackFont = "LobbyFontBig";
constexpr const char* kMarkParticle = "symbol_collection_side_experience_collection_particle";
// Child orders within the host stage: this node normally sits at 4 and is raised to 21 while the
// brick game is open, which also puts it over the introduction popup at 19.
constexpr int kStageZOrder = 4;
constexpr int kAboveBarsZOrder = 21;
constexpr int kInfoPopupZOrder = 19;
constexpr int kEndActionTag = 1701151410;
// Ahead of the popups' own catch-all and blocker at -259, which would otherwise take the buttons' touches.
constexpr int kButtonTouchPriority = ModalLayer::kTouchPriority - 1;
constexpr const char* kGameBackground = "game_bg";

// The sizes (design points) of the package's pictures, for their stand-ins.
Size standInSize(const std::string& name) {
    static const std::map<std::string, Size> kSizes = {
        {"left_bar_stack", Size(110.f, 420.f)},
        {"left_bar_ball", Size(80.f, 80.f)},
        {"game_bg", Size(1136.f, 640.f)},
        {"game_popup_you_won_bg", Size(600.f, 400.f)},
        {"game_popup_you_won_collect_btn_static", Size(200.f, 70.f)},
        {"game_popup_you_won_collect_btn_pressed", Size(200.f, 70.f)},
        {"popup_info_bg", Size(600.f, 400.f)},
        {"popup_info_ok_btn_static", Size(200.f, 70.f)},
        {"popup_info_ok_btn_pressed", Size(200.f, 70.f)},
    };
    auto it = kSizes.find(name);
    return it == kSizes.end() ? Size(40.f, 40.f) : it->second;
}

std::string themed(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, kTheme);
}

// Gives -1 for a missing symbol or missing info. That value matches no triggering type, so callers
// can compare the result without a null check.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

// Where the symbol's picture stands, in the window.
Vec2 pictureCentre(SymbolSprite* symbol) {
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    Node* parent = picture ? picture->getParent() : nullptr;
    // The picture's position is relative to its own parent, so that parent does the conversion.
    // Without a picture the symbol's own position is used, and without a parent the result is the
    // origin.
    if (parent) return parent->convertToWorldSpace(picture->getPosition());
    return symbol && symbol->getParent() ? symbol->getParent()->convertToWorldSpace(symbol->getPosition()) : Vec2::ZERO;
}

// The game layer posts the score as a Number; an older poster may use a Double or an Integer.
bool readScore(Ref* value, double& score) {
    // The type is checked first so that other object types are refused before any parsing. The
    // range passed below spans the finite doubles, so a negative score gets through here and the
    // caller has to reject it.
    if (!dynamic_cast<Number*>(value) && !dynamic_cast<Double*>(value) && !dynamic_cast<Integer*>(value)) return false;
    return ParseUtils::readNumber(value, -DBL_MAX, DBL_MAX, score);
}

}  // namespace

// ---- themes and lifecycle -----------------------------------------------------------------------------------

bool DxballSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return FeatureThemes::hasDxball(tag);
}

// Symbol type 0 is the ball symbol on this theme. Other tags get an empty list, which makes every
// search in it fail.
std::vector<int> DxballSideExperience::getTriggeringSymbolsTypeForStage(const std::string& tag) {
    if (tag == kTheme) return {0};
    return {};
}

DxballSideExperience::~DxballSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    // Gives back the extra reference taken in initViews. The pointer is already null if
    // unregisterSideExperience ran first.
    QX_SAFE_RELEASE_NULL(m_pGameLayer);
}

// Null before registration, after unregistering, and when the target is not a stage with entry
// points. The other methods rely on this null to skip work that needs the stage, so a call that
// arrives late does nothing to it.
BaseStageWithSideExperienceEntryPoints* DxballSideExperience::host() const {
    return m_bHosted ? dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget) : nullptr;
}

bool DxballSideExperience::isListenerOfSpinMachineType() const {
    return dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget) != nullptr;
}

// The order matters: the target must be stored before its type is tested, m_bHosted must be set
// before host() can answer, and initData must supply the board and window sizes that initViews
// lays out with.
void DxballSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    m_bHosted = isListenerOfSpinMachineType();
    initData();
    initViews();
    showInfoPopup();
    if (m_bHosted) {
        registerOnSpinMachine();
    } else {
        stayOnHost();
    }
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(DxballSideExperience::gameEndedNotification),
                        DxballGameLayer::kGameCompletedEvent);
    center->addObserver(this, notification_selector(DxballSideExperience::removeBallFromStack),
                        DxballGameLayer::kRemoveBallFromStackEvent);
}

void DxballSideExperience::registerOnSpinMachine() {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return;
    // A node that already has a parent keeps it, because adding a child a second time is an error
    // in the scene graph.
    if (!getParent()) stage->addChild(this, kStageZOrder);
    m_picturesAhead.decode(keptPictures());
    NotificationCenter::getInstance()->addObserver(this, notification_selector(DxballSideExperience::onProcessSpin),
                                                   kSpinEndEvent);
}

// Tears down in dependency order: observers and pending actions go first so that nothing calls
// back during the rest, then the game layer and backdrop, then the popup on the stage, and only
// then the link to the host.
void DxballSideExperience::unregisterSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    m_picturesAhead.letGo();
    // This also cancels an end scheduled by endSideExperience, so the host gets no callback from
    // an experience it has dropped.
    stopAllActions();
    m_bFiring = false;
    m_bInGame = false;
    if (m_pGameLayer) {
        m_pGameLayer->removeFromParentAndCleanup(true);
        QX_SAFE_RELEASE_NULL(m_pGameLayer);
    }
    if (m_pGameBackdrop) {
        m_pGameBackdrop->removeFromParentAndCleanup(true);
        m_pGameBackdrop = nullptr;
    }
    // The introduction popup is a child of the stage, not of this node, so it would outlive it
    // with a button still pointing here. It has to be removed while m_bHosted is still true, since
    // host() returns null afterwards.
    if (m_bHosted) {
        if (Node* popup = host()->getChildByTag(kInfoPopupTag)) {
            if (dynamic_cast<ModalLayer*>(popup)) popup->removeFromParentAndCleanup(true);
        }
    }
    m_bHosted = false;
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // The stage may hold the last reference: this goes last.
    if (getParent()) removeFromParentAndCleanup(true);
}

void DxballSideExperience::initData() {
    m_windowSize = Director::getInstance()->getWinSize();
    m_screenCentre = Vec2(0.5f * m_windowSize.width, 0.5f * m_windowSize.height);
    BaseStage* stage = BaseStageWithSideExperienceEntryPoints::Instance();
    // Without a stage the board is assumed to be centred and to cover 60 percent of the window in
    // both directions, for example 681.6 by 384 in a window of 1136 by 640.
    m_boardPosition = stage ? stage->getBgBoardPosition() : m_screenCentre;
    m_boardSize = stage ? stage->getBgBoardSize() : Size(0.6f * m_windowSize.width, 0.6f * m_windowSize.height);
    m_nCollectedBalls = 0;
    // Both counters are restored together because prizeForScore divides one by the other; if
    // either is bad, both are reset.
    m_nSpinsSinceLastGame = AppSettings::getSpinsSinceLastGameInDxballSideExperienceForTheme(kTheme);
    m_dTotalBetsSinceLastGame = AppSettings::getTotalBetsSinceLastGameInDxballSideExperienceForTheme(kTheme);
    // A damaged store must not make the average negative or not a number.
    if (m_nSpinsSinceLastGame < 0 || !std::isfinite(m_dTotalBetsSinceLastGame) || m_dTotalBetsSinceLastGame < 0.0) {
        SmartLogger::log("DxballSideExperience::initData - stored spins %d and bets %f dropped", m_nSpinsSinceLastGame,
                         m_dTotalBetsSinceLastGame);
        m_nSpinsSinceLastGame = 0;
        m_dTotalBetsSinceLastGame = 0.0;
    }
}

Sprite* DxballSideExperience::picture(const std::string& name) const {
    // Falls back to an empty sprite, because the callers use the result without a null check.
    Sprite* sprite = StandInPicture::create(themed(name), standInSize(name), kOwner);
    return sprite ? sprite : Sprite::create();
}

void DxballSideExperience::playSound(const std::string& name) const {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, kTheme);
}

void DxballSideExperience::initViews() {
    if (!m_pStackSprite) {
        m_pStackSprite = picture("left_bar_stack");
        const Size stack = m_pStackSprite->getContentSize();
        // Puts the bar's right edge on the left edge of a board centred in the window. With a
        // window 1136 wide, a board of 800 and a bar of 110, x is 568 - 400 - 55 = 113, so the bar
        // ends at 168, where the board begins.
        m_pStackSprite->setPosition(
            Vec2(0.5f * m_windowSize.width - 0.5f * m_boardSize.width - 0.5f * stack.width, m_boardPosition.y));
        addChild(m_pStackSprite, 2);
    }
    // Clears the bar before the stored balls are drawn at the end, so that running this again does
    // not double them.
    resetBallStack();
    if (!m_pGameLayer) {
        // The machine's reel board leaves the wall no room above it; its layout gives the game a board of its
        // own, lower and smaller (the bar stays beside the reels).
        Size gameBoard = m_boardSize;
        Vec2 gameBoardPosition = m_boardPosition;
        const Vec2 layoutSize = PositionSetting::returnPosition("brickGameBoardSize");
        // A layout entry counts only if both sides are positive; otherwise the game uses the reel
        // board's own size and position. The left margin is added just for the layout position.
        if (layoutSize.x > 0.f && layoutSize.y > 0.f) {
            gameBoard = Size(layoutSize.x, layoutSize.y);
            gameBoardPosition = PositionSetting::returnPosition("brickGameBoard") + Vec2(Tools::getLeftMargin(), 0.f);
        }
        m_pGameLayer = DxballGameLayer::createWithBgboardSize(gameBoard, gameBoardPosition);
        if (m_pGameLayer) {
            // Held in addition to the child list's reference, so the pointer stays valid even if
            // the layer is detached. The bar and the backdrop have no such extra reference and
            // live only as children.
            m_pGameLayer->retain();
            addChild(m_pGameLayer, 4);
        } else {
            SmartLogger::log("DxballSideExperience::initViews - no game layer, the bar collects without a wall");
        }
    }
    updateBallStackFromHistory();
}

// Call this only after m_nCollectedBalls has been raised, because getPositionForBall returns the
// origin while the count is 0. An animated ball starts at scale 0 and stays invisible until the
// caller runs a growing action on it.
void DxballSideExperience::addBallSprite(int index, bool animated) {
    if (!m_pStackSprite) return;
    Sprite* ball = picture("left_bar_ball");
    ball->setPosition(getPositionForBall(index));
    ball->setTag(kBallTag);
    // The index identifies this ball among others that share the same tag; addBallToStack searches
    // for it.
    ball->setUserObject(Integer::create(index));
    m_pStackSprite->addChild(ball, 3);
    if (animated) {
        ball->setScale(0.f);
        playSound("ball_collected.mp3");
    }
}

void DxballSideExperience::updateBallStackFromHistory() {
    const int stored = AppSettings::getNumberOfCollectedBallInDxballSideExperienceForTheme(kTheme);
    // 3 stays stored after a game (the count is cleared only by the next ball): an empty bar.
    if (stored > 2 || stored < 0) return;
    for (int i = 1; i <= stored; ++i) {
        // Raised before the sprite is added, since the position lookup rejects a count below 1.
        m_nCollectedBalls = i;
        addBallSprite(i, false);
    }
    // Each of the first two balls uncovers two rows of the wall. With 2 stored, rows 3, 2, 1 and 0
    // are revealed at once; with 0 stored, the loop starts at -1 and does nothing.
    for (int row = 2 * stored - 1; row >= 0; --row) revealBlocksRow(row, true);
}

Vec2 DxballSideExperience::getPositionForBall(int ball) const {
    if (!m_pStackSprite || m_nCollectedBalls < 1 || m_nCollectedBalls > kMaxBalls) return Vec2::ZERO;
    // Fractions of the bar's height from its bottom edge, so ball 1 sits highest and later balls
    // go below it. On a bar 420 high, ball 1 is at about 308 and ball 3 at about 108.
    static const float kHeights[kMaxBalls] = {0.733f, 0.495f, 0.258f};
    if (ball < 1 || ball > kMaxBalls) return Vec2::ZERO;
    const Size size = m_pStackSprite->getContentSize();
    return Vec2(0.51f * size.width, kHeights[ball - 1] * size.height);
}

int DxballSideExperience::countBallSprites() const {
    int count = 0;
    if (!m_pStackSprite) return 0;
    for (Node* child : m_pStackSprite->getChildren()) count += child->getTag() == kBallTag ? 1 : 0;
    return count;
}

// Clears only the sprites and the count in memory. The stored count is left alone and is
// overwritten when the next ball is collected.
void DxballSideExperience::resetBallStack() {
    m_nCollectedBalls = 0;
    if (!m_pStackSprite) return;
    while (Node* ball = m_pStackSprite->getChildByTag(kBallTag)) ball->removeFromParentAndCleanup(true);
}

void DxballSideExperience::revealBlocksRow(int row, bool instant) {
    if (m_pGameLayer) m_pGameLayer->removeMaskFromBlocksInRow(row, instant);
}

void DxballSideExperience::setSelfAboveBars() {
    if (host() && getParent()) getParent()->reorderChild(this, kAboveBarsZOrder);
}

void DxballSideExperience::setSelfBelowBars() {
    if (host() && getParent()) getParent()->reorderChild(this, kStageZOrder);
}

int DxballSideExperience::getSpinSpeedState() const {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    // Without a host the state is 0, which leaves the mark's flight at its normal timing.
    return stage ? stage->getSpinSpeedState() : 0;
}

// ---- the introduction popup -----------------------------------------------------------------------------------

void DxballSideExperience::showInfoPopup() {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return;
    // The tag keeps a repeated registration from stacking a second popup on the stage.
    if (stage->getChildByTag(kInfoPopupTag)) return;
    ModalLayer* popup = ModalLayer::create();
    if (!popup) return;
    popup->disableTouchesThrough();
    Sprite* background = picture("popup_info_bg");
    background->setPosition(m_screenCentre);
    popup->addChild(background, 6);
    const Size size = background->getContentSize();
    MenuItem* ok = BarStage::themeButton(themed("popup_info_ok_btn_static"), themed("popup_info_ok_btn_pressed"), this,
                                         menu_selector(DxballSideExperience::removeInfoPopup),
                                         standInSize("popup_info_ok_btn_static"), kOwner);
    if (ok) {
        ok->setPosition(Vec2(0.505f * size.width, 0.11f * size.height));
        ok->setTag(kInfoOkButtonTag);
        Menu* menu = Menu::create(ok, nullptr);
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kButtonTouchPriority);
        background->addChild(menu);
    }
    stage->addChild(popup, kInfoPopupZOrder, kInfoPopupTag);
}

void DxballSideExperience::removeInfoPopup(Ref*) {
    Node* owner = host() ? static_cast<Node*>(host()) : static_cast<Node*>(this);
    Node* popup = owner->getChildByTag(kInfoPopupTag);
    // Checks the type as well as the tag, so that a different child of the stage using the same
    // tag is not removed. A null popup fails the cast too.
    if (!dynamic_cast<ModalLayer*>(popup)) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    popup->removeFromParentAndCleanup(true);
}

// ---- each spin ------------------------------------------------------------------------------------------------

void DxballSideExperience::onProcessSpin(Ref*) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return;
    // Opens the way for one new ball. Unless this is cleared on each spin, the later entry point
    // would stay blocked after the first firing.
    m_bFiredThisSpin = false;
    m_nSpinsSinceLastGame += 1;
    AppSettings::setSpinsSinceLastGameInDxballSideExperienceForTheme(kTheme, m_nSpinsSinceLastGame);
    // Adds the whole stake of the spin: a bet of 50 on 20 lines adds 1000. Both counters are saved
    // at once so that the average survives leaving the stage.
    m_dTotalBetsSinceLastGame += stage->getBet() * stage->getNumberOfBetLines();
    AppSettings::setTotalBetsSinceLastGameInDxballSideExperienceForTheme(kTheme, m_dTotalBetsSinceLastGame);
}

bool DxballSideExperience::didGotAnyLineWinWithBallSymbol() {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return false;
    const std::vector<int> triggering = getTriggeringSymbolsTypeForStage(kTheme);
    // The lines are read from the stage after this call, so it has to come first for them to
    // reflect the current reels.
    stage->processMatchingSymbols();
    Array* lines = stage->getWinningLinesOnly();
    if (!lines) return false;
    for (Ref* object : *lines) {
        auto* win = dynamic_cast<WinInfo*>(object);
        SymbolInfo* symbol = win ? win->getSymInfo() : nullptr;
        if (!symbol) continue;
        if (std::find(triggering.begin(), triggering.end(), static_cast<int>(symbol->getNType())) != triggering.end()) {
            return true;
        }
    }
    return false;
}

// Collects the triggering symbols among all the result sprites, not just those on a winning line,
// so a ball symbol off the line also sends a mark.
std::vector<SymbolSprite*> DxballSideExperience::getCollectableSymbols() {
    std::vector<SymbolSprite*> collectable;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return collectable;
    const std::vector<int> triggering = getTriggeringSymbolsTypeForStage(kTheme);
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        if (std::find(triggering.begin(), triggering.end(), typeOf(symbol)) != triggering.end()) {
            collectable.push_back(symbol);
        }
    }
    return collectable;
}

bool DxballSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // One ball a winning spin: point 7 asks again after point 6 has added it.
    if (point == ENTRY_POINT_PRE_LINE_WIN_CALCULATED && m_bFiredThisSpin) return false;
    return didGotAnyLineWinWithBallSymbol();
}

void DxballSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    // Set before the early exits below, because endCurrentExperience ignores an end while no
    // firing is active and the host would then wait forever.
    m_bFiring = true;
    m_bFiredThisSpin = true;
    if (!didGotAnyLineWinWithBallSymbol()) {
        endSideExperience(0.f);
        return;
    }
    const std::vector<SymbolSprite*> symbols = getCollectableSymbols();
    // No mark would fly, so nothing would call the host back.
    if (symbols.empty()) {
        SmartLogger::log("DxballSideExperience::fireExperience - a ball line won with no ball symbol in view");
        endSideExperience(0.f);
        return;
    }
    SmartLogger::log("DxballSideExperience::fireExperience - %d ball symbols fly to the bar",
                     static_cast<int>(symbols.size()));
    // Up to three symbols each play the sound. With more, each one plays it on an even random
    // number, so a screen full of balls is not as loud.
    const bool fewSymbols = symbols.size() <= 3;
    for (size_t i = 0; i < symbols.size(); ++i) {
        const bool playSound = fewSymbols || RandomSource::next() % 2 == 0;
        // Every symbol sends a mark, but only the last in the list adds a ball: five ball symbols
        // still fill one place in the bar.
        shootMarkFromSymbolToCounterAndIncreaseCount(symbols[i], playSound, i + 1 == symbols.size());
    }
}

void DxballSideExperience::shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol, bool playSound,
                                                                        bool isLast) {
    if (!host()) return;
    const Vec2 start = pictureCentre(symbol);
    const Vec2 stack = m_pStackSprite ? m_pStackSprite->getPosition() : Vec2::ZERO;
    const float stackHeight = m_pStackSprite ? m_pStackSprite->getContentSize().height : 0.f;
    // The marks aim at a point below the bar's centre by a fifth of its height. For a bar 420 high
    // that is 84 points down.
    const Vec2 target(stack.x, stack.y - 0.2f * stackHeight);
    float flight = Tools::randomFloatBetween(0.35f, 0.55f);
    float wait = 0.5f;
    const int speed = getSpinSpeedState();
    // Both faster speed states shorten the animation in the same way. A flight of 0.4 becomes 0.34
    // and the wait 0.4, so the ball comes after 0.34 + 0.74 = 1.08 seconds instead of 0.4 + 0.9 =
    // 1.3.
    if (speed == 1 || speed == 2) {
        flight *= 0.85f;
        wait = 0.4f;
    }
    if (playSound) this->playSound("collect_symbol_effect.mp3");
    // The mark is a plain node when the package's particle list is missing, so the ball still comes.
    Node* mark = Tools::emitterByStageWithStage(kMarkParticle, g_sCurrentTheme);
    auto* emitter = dynamic_cast<ParticleSystemQuad*>(mark);
    if (emitter) {
        // The sequence below runs on the emitter itself. If the emitter removed itself once its
        // particles ran out, the remaining steps would be cancelled and the last mark would never
        // add its ball.
        emitter->setAutoRemoveOnFinish(false);
        emitter->setPositionType(ParticleSystem::PositionType::FREE);
    } else {
        mark = Node::create();
    }
    mark->setPosition(start);
    addChild(mark, 6);
    // The second delay repeats the flight time and adds the wait, letting the particles fade after
    // the emitter stops. It also means the last mark adds the ball after the others have landed:
    // 1.2 seconds at the earliest against a longest flight of 0.55.
    mark->runAction(Sequence::create(MoveTo::create(flight, target), TZFuncHelper::create([emitter] {
                                         if (emitter) emitter->stopSystem();
                                     }),
                                     DelayTime::create(flight + wait), TZFuncHelper::create([this, isLast] {
                                         if (isLast) addBallToStack();
                                     }),
                                     RemoveSelf::create(), nullptr));
}

void DxballSideExperience::addBallToStack() {
    // A full bar takes no more balls, but the firing still has to end so that the host goes on.
    if (m_nCollectedBalls >= kMaxBalls) {
        endSideExperience(0.05f);
        return;
    }
    m_nCollectedBalls += 1;
    // Saved before the animation, so leaving the stage while the ball grows does not lose it.
    AppSettings::setNumberOfCollectedBallInDxballSideExperienceForTheme(kTheme, m_nCollectedBalls);
    const int ball = m_nCollectedBalls;
    SmartLogger::log("DxballSideExperience::addBallToStack - ball %d of %d", ball, kMaxBalls);
    // Ball 1 uncovers rows 0 and 1, ball 2 rows 2 and 3, and the last ball only row 4.
    // updateBallStackFromHistory uses the same mapping and must change along with this.
    if (ball < kMaxBalls) {
        revealBlocksRow(2 * ball - 2, false);
        revealBlocksRow(2 * ball - 1, false);
    } else {
        revealBlocksRow(4, false);
    }
    addBallSprite(ball, true);
    Node* sprite = nullptr;
    if (m_pStackSprite) {
        for (Node* child : m_pStackSprite->getChildren()) {
            auto* index = dynamic_cast<Integer*>(child->getUserObject());
            if (child->getTag() == kBallTag && index && index->getValue() == ball) sprite = child;
        }
    }
    // The last ball opens the game: its pictures are decoded while the ball grows, and it starts in the frame
    // after they are in.
    if (ball >= kMaxBalls) TextureCache::getInstance()->preloadImages(gamePictures());
    auto afterGrowth = TZFuncHelper::create([this, ball] {
        // Only the full bar keeps the firing open: it ends when the prize popup is closed. For
        // earlier balls the host is called back shortly after the growth.
        if (ball >= kMaxBalls) {
            openScreenWhenDecoded(this, gamePictures(), [this] { startGame(); });
        } else {
            endSideExperience(0.05f);
        }
    });
    // Without a sprite the same wait runs on this node, so the firing still reaches its end when
    // the bar could not be drawn.
    if (sprite) {
        sprite->runAction(Sequence::create(EaseBounceOut::create(ScaleTo::create(0.4f, 1.f)), afterGrowth, nullptr));
    } else {
        runAction(Sequence::create(DelayTime::create(0.4f), afterGrowth, nullptr));
    }
}

// ---- the game ---------------------------------------------------------------------------------------------------

std::vector<std::string> DxballSideExperience::keptPictures() {
    std::vector<std::string> kept = {themed("game_ball"), themed("game_popup_you_won_bg"),
                                     themed("game_popup_you_won_collect_btn_static"),
                                     themed("game_popup_you_won_collect_btn_pressed")};
    for (int block = 0; block <= 5; ++block) kept.push_back(themed("game_block_" + std::to_string(block)));
    return kept;
}

// Used both for the preload and for the wait that follows it, so the game opens only once the same
// set of pictures is in.
std::vector<std::string> DxballSideExperience::gamePictures() {
    std::vector<std::string> names = DxballGameLayer::startPictures();
    names.push_back(themed(kGameBackground));
    return names;
}

void DxballSideExperience::startGame() {
    if (m_bInGame) return;
    // Set before the game layer is started, since gameEndedNotification refuses a result while no
    // game is open, and the path without a layer calls it directly from here.
    m_bInGame = true;
    m_bPrizeShown = false;
    setSelfAboveBars();
    if (!m_pGameBackdrop) {
        m_pGameBackdrop = ModalLayer::create();
        if (m_pGameBackdrop) {
            m_pGameBackdrop->disableTouchesThrough();
            // Order 0 puts the backdrop behind the bar at 2, the game layer at 4 and the prize
            // popup at 5, all children of this node.
            addChild(m_pGameBackdrop, 0);
            Sprite* background = picture(kGameBackground);
            background->setPosition(m_screenCentre);
            background->setOpacity(0);
            m_pGameBackdrop->addChild(background, 1);
            background->runAction(FadeTo::create(1.0f, 150));
        }
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    SmartLogger::log("DxballSideExperience::startGame - the brick game opens after %d spins", m_nSpinsSinceLastGame);
    if (m_pGameLayer) {
        m_pGameLayer->startGame();
    } else {
        // Without a game there is no score to wait for: a game of 0.
        Dictionary* result = Dictionary::create();
        result->setObject(Number::create(0.0), DxballGameLayer::kWinAmountKey);
        gameEndedNotification(result);
    }
}

// Multiplies the score by the average stake per spin and a factor. For instance, 20 spins with
// 5000 staked average 250; a score of 40 with a factor of 0.5 then pays 5000. Fractions are cut
// off, not rounded.
int64_t DxballSideExperience::prizeForScore(double score) const {
    double average = 0.0;
    if (m_nSpinsSinceLastGame > 0) {
        average = m_dTotalBetsSinceLastGame / m_nSpinsSinceLastGame;
    } else if (BaseStageWithSideExperienceEntryPoints* stage = host()) {
        // No spin counted since the last game (the bar was filled before the counters were kept, or they were
        // cleared): the bet in force stands for the average instead of a division by zero.
        average = stage->getBet() * stage->getNumberOfBetLines();
    }
    const float factor = m_pGameLayer && m_pGameLayer->getRatesService()
                             ? m_pGameLayer->getRatesService()->gamePrizeFactor
                             : DxballSideExperienceRatesService::kDefaultGamePrizeFactor;
    const double prize = score * average * static_cast<double>(factor);
    if (!std::isfinite(prize) || prize <= 0.0) return 0;
    // Converting a double beyond the range of int64_t is undefined, so the prize is capped at
    // 9.0e18, just below the type's limit of about 9.22e18.
    if (prize >= 9.0e18) return static_cast<int64_t>(9.0e18);
    return static_cast<int64_t>(prize);
}

void DxballSideExperience::gameEndedNotification(Ref* object) {
    // One prize a game: a second completion, or one with no game open, pays nothing.
    if (!m_bInGame || m_bPrizeShown) {
        SmartLogger::log("DxballSideExperience::gameEndedNotification - no game waits for a prize");
        return;
    }
    double score = 0.0;
    auto* dictionary = dynamic_cast<Dictionary*>(object);
    if (!dictionary || !readScore(dictionary->objectForKey(DxballGameLayer::kWinAmountKey), score) || score < 0.0) {
        SmartLogger::log("DxballSideExperience::gameEndedNotification - no score in the game's result, 0 taken");
        score = 0.0;
    }
    // Set before paying, so that a completion posted again while the popup is open is turned away
    // at the top.
    m_bPrizeShown = true;
    const int64_t prize = prizeForScore(score);
    SmartLogger::log("DxballSideExperience::gameEndedNotification - score %.0f pays %lld", score,
                     static_cast<long long>(prize));
    Dictionary* parameters = Dictionary::create();
    // The report and the prize both need the counters of the finished period, so they come before
    // the reset further down.
    parameters->setObject(Integer::create(m_nSpinsSinceLastGame), "total_spins_since_last_game");
    parameters->setObject(Double::create(m_dTotalBetsSinceLastGame), "total_bets_since_last_game");
    parameters->setObject(Double::create(static_cast<double>(prize)), "win_amount");
    AnalyticX::reportQXEvent(kBarCompleteEvent, "parameters", parameters);
    // The prize is credited here, before the popup appears. Closing the popup pays nothing more,
    // and without a host nothing is credited.
    if (BaseStageWithSideExperienceEntryPoints* stage = host()) {
        stage->addToCurrentWin(static_cast<double>(prize));
        stage->addToBlackDiamondsAndSave(prize, "DxballSideExperience::gameEndedNotification");
    }
    m_nSpinsSinceLastGame = 0;
    m_dTotalBetsSinceLastGame = 0.0;
    AppSettings::setSpinsSinceLastGameInDxballSideExperienceForTheme(kTheme, 0);
    AppSettings::setTotalBetsSinceLastGameInDxballSideExperienceForTheme(kTheme, 0.0);
    showWinningPopup(static_cast<double>(prize));
}

void DxballSideExperience::showWinningPopup(double prize) {
    if (getChildByTag(kPrizePopupTag)) return;
    Sprite* popup = picture("game_popup_you_won_bg");
    const Size size = popup->getContentSize();
    popup->setTag(kPrizePopupTag);
    // Starts fully above the window: at a height of 640 and a popup of 400 the centre is at 1040
    // and the lower edge at 840. The action at the end drops it to the centre.
    popup->setPosition(Vec2(0.5f * m_windowSize.width, m_windowSize.height + size.height));
    addChild(popup, 5);
    const std::string text = ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(prize);
    LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameByStageWithStageWithNoCache(kPrizeFont, kTheme));
    // If the theme's font cannot be loaded, the shared lobby font is tried; if that fails as well,
    // the popup opens without an amount but still with its button.
    if (!label) label = LabelBMFont::create(text, Tools::fontNameForName(kFallbackFont));
    if (label) {
        if (label->getTexture()) label->getTexture()->setAntiAliasTexParameters();
        label->setPosition(Vec2(0.61f * size.width, 0.41f * size.height));
        // Scales the amount to a box of 37 by 9 percent of the popup, which is 222 by 36 on a
        // popup of 600 by 400, so that long prizes stay inside the picture.
        label->setScale(Tools::getLabelScaleByContainerMaxWidth(0.37f * size.width, 0.09f * size.height, label, false));
        popup->addChild(label, 7);
    }
    MenuItem* collect = BarStage::themeButton(themed("game_popup_you_won_collect_btn_static"),
                                              themed("game_popup_you_won_collect_btn_pressed"), this,
                                              menu_selector(DxballSideExperience::removeWinningPopupAndFinishGame),
                                              standInSize("game_popup_you_won_collect_btn_static"), kOwner);
    if (collect) {
        collect->setPosition(Vec2(0.505f * size.width, 0.11f * size.height));
        collect->setTag(kPrizeCollectButtonTag);
        Menu* menu = Menu::create(collect, nullptr);
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kButtonTouchPriority);
        popup->addChild(menu);
    }
    playSound("you_win_popup.mp3");
    popup->runAction(EaseBounceOut::create(MoveTo::create(0.8f, m_screenCentre)));
}

void DxballSideExperience::removeWinningPopupAndFinishGame(Ref* sender) {
    // Acts once: a second press would reset the game again and call the host back twice.
    Node* popup = getChildByTag(kPrizePopupTag);
    if (!popup || !m_bInGame) return;
    // The button belongs to the popup, so it is disabled before the popup's removal can free it.
    if (auto* button = dynamic_cast<MenuItem*>(sender)) button->setEnabled(false);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    popup->removeFromParentAndCleanup(true);
    if (m_pGameLayer) m_pGameLayer->finishAndResetGame();
    removeGameLayer();
}

// Closes the game round but leaves the game layer attached, ready for the next full bar. Only the
// backdrop is removed, and startGame builds a new one.
void DxballSideExperience::removeGameLayer() {
    if (m_pGameBackdrop) {
        m_pGameBackdrop->removeFromParentAndCleanup(true);
        m_pGameBackdrop = nullptr;
    }
    m_bInGame = false;
    m_bPrizeShown = false;
    resetBallStack();
    setSelfBelowBars();
    // Ends the firing that began with the last ball; the host has been waiting since then, through
    // the whole game and the popup.
    endSideExperience(0.05f);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
}

void DxballSideExperience::removeBallFromStack(Ref*) {
    if (m_pStackSprite) {
        // Takes the first ball found among the bar's children, and the count follows in memory
        // only. The stored count does not change, so a ball used up in the game is not written
        // back.
        if (Node* ball = m_pStackSprite->getChildByTag(kBallTag)) ball->removeFromParentAndCleanup(true);
    }
    if (m_nCollectedBalls > 0) m_nCollectedBalls -= 1;
}

// ---- the end of a firing ------------------------------------------------------------------------------------------

void DxballSideExperience::endSideExperience(float delay) {
    // Drops an end that is still pending, so two calls close together lead to a single one, timed
    // by the later call.
    stopActionByTag(kEndActionTag);
    // Even with a delay of 0 the end runs through an action and not inside this call, so
    // fireExperience returns before the host is called back.
    Action* end = Sequence::create(DelayTime::create(std::max(0.f, delay)),
                                   TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    end->setTag(kEndActionTag);
    runAction(end);
}

void DxballSideExperience::endCurrentExperience() {
    if (!m_bFiring) return;
    // Cleared before the callback, so that a new firing started by the host from within it keeps
    // its own flag.
    m_bFiring = false;
    notifyTarget();
}
