// The stage's small services to the rest of the game: the tap on the reels, the visible and coming symbols,
// world positions, nodes of other features, the free-spin music step and the user-activity log line.
#include <cstdio>

#include "base/Director.h"
#include "base/Touch.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/PositionSetting.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// A missing symbol and a symbol without info both read as -1, so callers can compare the result
// with a type number and skip the null checks. A search for -1 itself would match symbols that
// carry no info.
int symbolType(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

}  // namespace

// ---- touches --------------------------------------------------------------------------------------------

void BaseStage::registerWithTouchDispatcher() {
    // The last argument turns swallowing on: a touch claimed by ccTouchBegan is not passed on to
    // the delegates behind the stage.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

// Claims every touch, wherever it lands. The area test waits for ccTouchEnded, which needs this
// flag to know that the release belongs to a touch begun here.
bool BaseStage::ccTouchBegan(Touch*, Event*) {
    m_bTouchBegan = true;
    return true;
}

// A tap on the reels stands in for the spin button, so it obeys the same state: no spin while the
// stage is exiting or auto spin runs, and one of the two spin buttons must be enabled. Only the
// point of release is tested; where the finger went down does not matter.
void BaseStage::ccTouchEnded(Touch* touch, Event*) {
    if (!m_bTouchBegan || isExiting()) return;
    if (isDuringAutoSpin()) return;
    const bool spinEnabled =
        (m_pSpinButton && m_pSpinButton->isEnabled()) || (m_pSpinButtonInactive && m_pSpinButtonInactive->isEnabled());
    if (!spinEnabled) return;
    const Vec2 location = touch ? touch->getLocation() : Vec2::ZERO;
    Rect area;
    if (AppSettings::isOnePieceBackgroundMachine(m_sThemeTag)) {
        // The area is built from symbol centres, widened by half on each side. With reel 0 at x =
        // 100 and reel 4 at x = 900, left is 25, right is 975 and width is 950. Index 0 serves as
        // the bottom symbol and index 2 as the top one.
        const float half = 75.f;
        const Vec2 centre = getSymbolGlobalPositionFromSymbolIndexOnReel(2, 1);
        const float left = getSymbolGlobalPositionFromSymbolIndexOnReel(0, 1).x - half;
        const float right = getSymbolGlobalPositionFromSymbolIndexOnReel(4, 1).x + half;
        const float bottom = getSymbolGlobalPositionFromSymbolIndexOnReel(2, 0).y - half;
        const float top = getSymbolGlobalPositionFromSymbolIndexOnReel(2, 2).y + half;
        const float width = right - left;
        const float height = top - bottom;
        // Rect takes its lower left corner, hence half the size is subtracted from the centre
        // symbol's position.
        area = Rect(centre.x - 0.5f * width, centre.y - 0.5f * height, width, height);
    } else if (m_pBoardSprite) {
        area = m_pBoardSprite->getBoundingBox();
    }
    if (area.containsPoint(location)) {
        Tools::logEvent("Spin Pressed from reels");
        onSpin(this);
    }
    m_bTouchBegan = false;
}

// ---- bets -----------------------------------------------------------------------------------------------

int BaseStage::getMinimalLevelForBetIndex(int index) {
    // An index outside the bet table yields level 0 instead of reading past the array.
    if (index < 0 || index >= kCoinBetCount) return 0;
    return nLevelRaiseBetArray[index];
}

// ---- symbol access --------------------------------------------------------------------------------------

SymbolSprite* BaseStage::getSymbolAtIndex(int index) {
    // Indices run along a row and start at row 2. Index 0 is row 2, reel 0; index 7 gives 2 - 1 =
    // row 1 and 7 % 5 = reel 2; index 14 is row 0, reel 4. The 5 here has to agree with
    // kReelCount.
    if (index < 0 || index > 14) return nullptr;
    return getSymbolAtRow(2 - index / 5, index % 5);
}

SymbolSprite* BaseStage::getNextResultSymbolAtRow(int row, int reel) {
    if (row < 0 || row > 2 || reel < 0 || reel >= kReelCount) return nullptr;
    // The coming symbols sit near the end of the strip, counted backwards. With a length of 30,
    // rows 0, 1 and 2 read positions 28, 27 and 26, and the last slot, 29, is not used. A strip
    // too short for the row gives a negative position and so null.
    const int position = m_nReelLength[reel] - 2 - row;
    if (position < 0 || position >= kMaxReelLength) return nullptr;
    return m_pReelSymbols[reel][position];
}

// Null entries are kept, so the entry for a symbol is found at row * kReelCount + reel; callers
// must check each one. Row 0 comes first here, whereas getSymbolAtIndex starts at row 2.
std::vector<SymbolSprite*> BaseStage::getAllNextResultSymbolsArray() {
    std::vector<SymbolSprite*> symbols;
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) symbols.push_back(getNextResultSymbolAtRow(row, reel));
    }
    return symbols;
}

std::vector<SymbolSprite*> BaseStage::getResultsSymbolsOfType(int type) {
    std::vector<SymbolSprite*> found;
    for (SymbolSprite* symbol : getResultSymbolSprites()) {
        if (symbol && symbolType(symbol) == type) found.push_back(symbol);
    }
    return found;
}

int BaseStage::symbolInColumn(int reel, int type) {
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        if (SymbolSprite* symbol = getSymbolAtRow(row, reel)) count += symbolType(symbol) == type ? 1 : 0;
    }
    return count;
}

int BaseStage::specialSymbolsInColumn(int reel) {
    // A symbol has a single type, so the four counts cannot overlap and the sum stays between 0
    // and 3.
    return symbolInColumn(reel, 12) + symbolInColumn(reel, 13) + symbolInColumn(reel, 14) + symbolInColumn(reel, 11);
}

int BaseStage::wildsOnScreen() {
    int count = 0;
    for (int reel = 0; reel < kReelCount; ++reel) count += wildsInColumn(reel);
    return count;
}

void BaseStage::moveSymbolsOnTopIfNeeded() {
    Array* names = PositionSetting::returnSymbolsOnTop();
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    if (!names || !resources) return;
    for (int i = 0; i < static_cast<int>(names->count()); ++i) {
        if (auto* name = dynamic_cast<String*>(names->objectAtIndex(i))) {
            moveSymbolOnTop(resources->returnSymbolIdx(name));
        }
    }
}

void BaseStage::moveSymbolOnTop(int type) {
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = getSymbolAtRow(row, reel);
            if (!symbol || symbolType(symbol) != type) continue;
            Sprite* image = symbol->getM_sprite();
            // The raise is relative to the image's current order and works only among its
            // siblings. Each call adds one more step: an image at 3 goes to 4, and to 5 on the
            // next call.
            if (image && image->getParent()) image->getParent()->reorderChild(image, image->getZOrder() + 1);
        }
    }
}

// ---- positions ------------------------------------------------------------------------------------------

Vec2 BaseStage::getGlobalPositionForNode(Node* node) {
    // A node's position is given in its parent's space, so the parent does the conversion. A null
    // or detached node gives Vec2::ZERO, which a caller cannot tell from a real position at the
    // origin.
    if (!node || !node->getParent()) return Vec2::ZERO;
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// The symbol is matched by pointer, not by type, within the first three slots of each strip. One
// that is further along the strip, or on no reel, gives Vec2::ZERO.
Vec2 BaseStage::getResultSymbolsPositionOnScreen(SymbolSprite* symbol) {
    if (!symbol) return Vec2::ZERO;
    for (int reel = 0; reel < kReelCount; ++reel) {
        SymbolSprite** strip = getSymbolsForReel(reel);
        if (!strip) continue;
        for (int index = 0; index < 3; ++index) {
            if (strip[index] == symbol) return getSymbolGlobalPositionFromSymbolIndexOnReel(reel, index);
        }
    }
    return Vec2::ZERO;
}

Vec2 BaseStage::getGlobalBalancePosition() {
    return getGlobalPositionForNode(m_pBalanceLabel);
}

Vec2 BaseStage::getGlobalGemBalancePosition() {
    return getGlobalPositionForNode(m_pGemsLabel);
}

Vec2 BaseStage::getGlobalBlackDiamondBalancePosition() {
    return getGlobalPositionForNode(m_pBlackDiamondsLabel);
}

Vec2 BaseStage::getBalanceLabelGlobalPositionForMachineCurrency() {
    switch (m_eBetCurrencyType) {
        case CURRENCY_GEMS:
            return getGlobalGemBalancePosition();
        case CURRENCY_BLACK_DIAMONDS:
            return getGlobalBlackDiamondBalancePosition();
        // Any currency other than gems and black diamonds uses the main balance label.
        default:
            return getGlobalBalancePosition();
    }
}

Vec2 BaseStage::getGlobalWinLabelPosition() {
    return getGlobalPositionForNode(m_pWinLabel);
}

Vec2 BaseStage::getGlobalTotalBetPosition() {
    return getGlobalPositionForNode(m_eBetCurrencyType == CURRENCY_GEMS ? m_pBetLabel : m_pTotalBetLabel);
}

// Unlike the getGlobal functions above, this returns the position in the board's parent, with no
// conversion to world space.
Vec2 BaseStage::getBgBoardPosition() {
    return m_pBoardSprite ? m_pBoardSprite->getPosition() : Vec2::ZERO;
}

Size BaseStage::getBgBoardSize() {
    return m_pBoardSprite ? m_pBoardSprite->getContentSize() : Size();
}

// ---- nodes of other features ----------------------------------------------------------------------------

void BaseStage::addExternalNode(Node* node, int tag, const Vec2& position, int z) {
    if (!node) return;
    // The tag is what removeExternalNodeWithTag later searches for, so it should be unique among
    // the stage's children: a removal by tag takes out one child per call.
    node->setTag(tag);
    node->setPosition(position);
    addChild(node, z);
}

void BaseStage::removeExternalNodeWithTag(int tag) {
    if (Node* child = getChildByTag(tag)) removeChild(child, true);
}

void BaseStage::removeExternalNodeWithNode(Node* node) {
    // The parent check leaves a node alone when it has been moved elsewhere or already removed.
    if (node && node->getParent() == this) removeChild(node, true);
}

// The stage holds the layer as its child, and the returned pointer lets the caller take it away
// again, for instance through removeExternalNodeWithNode. It is null if the layer could not be
// created.
Layer* BaseStage::addDarkLayerOnZOrder(int z, float duration, float opacity) {
    Layer* layer = Layer::create();
    if (!layer) return nullptr;
    layer->setPosition(Vec2::ZERO);
    addChild(layer, z);
    Tools::initOpaqueBGEffect(layer, duration, opacity, true);
    return layer;
}

// The first argument is ignored; the node to remove is the second one.
void BaseStage::removeNode(Node*, Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void BaseStage::removeSprite(Node*, Node* sprite) {
    if (ResourceManager* resources = ResourceManager::sharedResourceManager()) resources->removeSprite(sprite);
}

// ---- the win label --------------------------------------------------------------------------------------

void BaseStage::stopWinLabelPulse() {
    if (!m_pWinLabel || !m_pDownBar) return;
    const Size bar = m_pDownBar->getContentSize();
    // The label must fit a box taken from the bar. For a bar of 1000 by 100 that is 148 wide and
    // 48 high, or 90 high on a VIP lounge theme.
    const float heightLimit = bar.height * (AppSettings::isVipLoungeTheme(m_sThemeTag) ? 0.9f : 0.48f);
    const float scale = Tools::getLabelScaleByContainerMaxWidth(bar.width * 0.148f, heightLimit, m_pWinLabel, false);
    // Running actions are stopped before colour and scale are set, otherwise a pulse still in
    // progress would overwrite both on its next step.
    m_pWinLabel->stopAllActions();
    m_pWinLabel->setColor(Color3B(255, 255, 255));
    m_pWinLabel->setScale(scale - 0.1f);
}

// ---- free-spin music and the activity log ---------------------------------------------------------------

void BaseStage::processScatterSpinSound() {
    // State 0 plays the ordinary background music and stays at 0. States 1 and 2 are single steps,
    // start and resume, that both lead to 3. From 3 on, the scatter music is started again only if
    // the current one does not belong to this theme. The state advances even when there is no
    // sound helper.
    SoundHelper* sound = getSharedSoundHelper();
    switch (m_nScatterMusicState) {
        case 0:
            playBackgroundMusic();
            break;
        case 1:
            if (sound) sound->playScatterBackgroundMusic();
            m_nScatterMusicState = 3;
            break;
        case 2:
            if (sound) sound->resumeBackgroundMusic(this);
            m_nScatterMusicState = 3;
            break;
        default:
            if (sound && !sound->isCurrentScatterMusicForTheme(m_sThemeTag)) sound->playScatterBackgroundMusic();
            m_nScatterMusicState = 3;
            break;
    }
}

void BaseStage::logUserActivity() {
    const char* currency = currencyName(m_eBetCurrencyType);
    char line[512];
    // snprintf cuts the text at 511 characters plus the terminator, so a long theme tag shortens
    // the line but cannot overrun the buffer.
    std::snprintf(line, sizeof line,
                  "[User Status][Level=%d][Balance=%.2f][Gems=%ld][Black_Diamonds=%lld][ThemeTag:%s][Is bet with "
                  "gems=%s][Bet:%f][Lines:%d]",
                  g_nLevel, g_rMyBalance, static_cast<long>(g_rMyGems), static_cast<long long>(g_rMyBlackDiamonds),
                  m_sThemeTag.c_str(), currency, m_dBet, m_nNumberOfBetLines);
    SmartLogger::log("%s", line);
}

// ---- spin speed -----------------------------------------------------------------------------------------

int BaseStage::getSpinSpeedState() {
    // While the options panel exists its value wins; the stage's own copy answers otherwise.
    // setSpinSpeedState writes both so that the answer does not depend on whether the panel is
    // there.
    return m_pSpinOptionsLayer ? m_pSpinOptionsLayer->m_nSpinSpeed : m_nSpinSpeed;
}

void BaseStage::setSpinSpeedState(int speed) {
    m_nSpinSpeed = speed;
    if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->m_nSpinSpeed = speed;
}

void BaseStage::changeSpinSpeed(bool quick) {
    if (m_pSpinOptionsLayer) {
        // The panel steps the speed, reports the press and saves it.
        if (quick) {
            m_pSpinOptionsLayer->onQuickSpin(this);
        } else {
            m_pSpinOptionsLayer->onTurboSpin(this);
        }
        // The panel has already chosen and saved the new speed, so the stage only copies it to
        // keep its own value in step.
        m_nSpinSpeed = m_pSpinOptionsLayer->m_nSpinSpeed;
        return;
    }
    const int speed = getSpinSpeedState();
    int next;
    if (quick) {
        // Each button toggles its own speed. Quick turns 1 into 0 and 0 or 2 into 1; turbo turns 2
        // into 0 and 0 or 1 into 2.
        next = speed == 1 ? 0 : 1;
    } else {
        next = speed == 2 ? 0 : 2;
    }
    setSpinSpeedState(next);
    // Without the panel nothing else stores the choice, so it is saved here.
    AppSettings::setSpinSpeedConfiguration(next);
}
