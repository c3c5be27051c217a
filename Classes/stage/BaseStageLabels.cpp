// The labels of the machine screen: level, balance, gems and black diamonds in the top bar, bet, total bet
// and win in the bottom bar and the jackpot in its sliding header; how a value becomes its text, how each
// label is fitted to its place in the bar, the short form of large total bets with its symbol and pop-up,
// the pulse of the win label, the jackpot tooltip and whether the bet can win the jackpot.
#include <cstdio>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The symbol and the pop-up are found again by these tags under their parent, which lets a redraw
// remove the previous one without relying on a stored pointer.
constexpr int kBigNumberSymbolTag = 230320174;
constexpr int kBigNumberPopupTag = 230320175;
constexpr int kTooltipZOrder = 16;

constexpr double kThousand = 1000.0;
constexpr double kMillion = 1000000.0;
constexpr double kBillion = 1000000000.0;

// The bands of a total bet: small below 100000, thousands up to a million, millions up to a billion,
// billions from there.
enum Band { SMALL = 0, THOUSANDS = 1, MILLIONS = 2, BILLIONS = 3 };

// Each limit belongs to the band above it: 99999 is SMALL, 100000 is THOUSANDS and 1000000 is
// MILLIONS. The thousands start at 100000, not at 1000, so 25000 is still written in full.
Band bandOf(double value) {
    if (value < 100000.0) return SMALL;
    if (value < kMillion) return THOUSANDS;
    if (value < kBillion) return MILLIONS;
    return BILLIONS;
}

// Pairs with bandOf to give the short number: 250000 is in THOUSANDS and becomes 250, 2500000 is
// in MILLIONS and becomes 2.5. SMALL is left as it is.
double divisorOf(Band band) {
    switch (band) {
        case THOUSANDS:
            return kThousand;
        case MILLIONS:
            return kMillion;
        case BILLIONS:
            return kBillion;
        default:
            return 1.0;
    }
}

// The result is part of picture file names. SMALL would also come out as "thousand", so the
// callers rule it out before asking.
const char* bandName(Band band) {
    switch (band) {
        case MILLIONS:
            return "million";
        case BILLIONS:
            return "billion";
        default:
            return "thousand";
    }
}

ResourceManager* numbers() {
    return ResourceManager::sharedResourceManager();
}

std::string full(double value) {
    return numbers()->returnDoubleThousandCommaStringNoPoint(value);
}

std::string integer(int64_t value) {
    return numbers()->returnLongThousandCommaStringNotCurrency(value);
}

std::string shortForm(double value) {
    return numbers()->returnDoubleThousandCommaStringBy(value, 2);
}

// Accepts null because the factories return null when a font cannot be loaded.
void smooth(LabelBMFont* label) {
    if (label) label->getTexture()->setAntiAliasTexParameters();
}

// A missing node counts as zero by zero, which lets the layout code below run without a check for
// each bar or button.
Size sizeOf(const Node* node) {
    return node ? node->getContentSize() : Size();
}

float fit(float width, float height, LabelBMFont* label, bool grow) {
    return Tools::getLabelScaleByContainerMaxWidth(width, height, label, grow);
}

}  // namespace

// Returns six names, a symbol and a pop-up for each band except SMALL. They are put together the
// same way as where the sprites are created; a changed path has to change in both places.
std::vector<std::string> BaseStage::bigNumberSymbolPictures() {
    std::vector<std::string> pictures;
    for (Band band : {THOUSANDS, MILLIONS, BILLIONS}) {
        pictures.push_back(
            Tools::imageNameForName(std::string("Others/GenericUI/total_bet_big_number_symbol_") + bandName(band)));
        pictures.push_back(Tools::imageNameForName(std::string("Others/GenericUI/total_bet_big_number_symbol_popup_") +
                                                   bandName(band)));
    }
    return pictures;
}

// ---- label factories -----------------------------------------------------------------------------------------

LabelBMFont* BaseStage::createStageLabel(const std::string& text, const std::string& vipFont, const std::string& font) {
    // The two font arguments are alternatives: the first is looked up among the vip_lounge stage
    // fonts, the second by its plain name. A font that does not load is logged and gives null, so
    // callers have to check.
    const std::string file = m_bIsVipLoungeTheme ? Tools::fontNameByStageWithStageWithNoCache(vipFont, "vip_lounge")
                                                 : Tools::fontNameForName(font);
    LabelBMFont* label = LabelBMFont::create(text, file);
    if (!label) SmartLogger::log("BaseStage::createStageLabel - no font %s", file.c_str());
    return label;
}

LabelBMFont* BaseStage::createScaledStageLabel(const std::string& text, const std::string& vipFont,
                                               const std::string& font) {
    LabelBMFont* label = createStageLabel(text, vipFont, font);
    if (label) label->setScale(m_fLabelScale);
    return label;
}

LabelBMFont* BaseStage::createLevelLabel() {
    LabelBMFont* label = createScaledStageLabel("0", "LobbyFontBig", "LobbyFont");
    smooth(label);
    return label;
}

LabelBMFont* BaseStage::createBalanceLabel() {
    return createScaledStageLabel("0", "LobbyFontBig", "LobbyFont");
}

LabelBMFont* BaseStage::createGemsLabel() {
    return createScaledStageLabel("0", "LobbyFontBig", "LobbyFont");
}

// The text is a placeholder that dispLabelInfo replaces with the real total bet.
LabelBMFont* BaseStage::createTotalBetLabel() {
    return createScaledStageLabel("11", "LobbyFontBig", "LobbyFont");
}

LabelBMFont* BaseStage::createBetLabel() {
    return createScaledStageLabel("0", "LobbyFontBig", "LobbyFont");
}

LabelBMFont* BaseStage::createWinLabel() {
    LabelBMFont* label = createScaledStageLabel("0", "LobbyFontBig", "LobbyFontBig");
    smooth(label);
    return label;
}

LabelBMFont* BaseStage::createScoreLabel() {
    return createScaledStageLabel("0", "vip_machine_bet_and_win_labels", "LobbyFont");
}

LabelBMFont* BaseStage::createJackpotLabel() {
    return createScaledStageLabel("0", "vip_machine_bet_and_win_labels", "LobbyFont");
}

LabelBMFont* BaseStage::createLinesMessagesLabel() {
    return createScaledStageLabel("0", "vip_machine_bet_and_win_labels", "LobbyFont");
}

// Starts empty and, unlike the other stage labels, does not get m_fLabelScale.
LabelBMFont* BaseStage::createSideBetIndicationLabel() {
    return createStageLabel("", "vip_machine_bet_and_win_labels", "LobbyFont");
}

// ---- the labels of the bars ------------------------------------------------------------------------------------

void BaseStage::loadScreenLabels() {
    // Skips a missing bar or label, so one font that fails to load does not stop the rest of the
    // pass. The methods that show values check their labels for null for the same reason.
    auto attach = [](Node* bar, LabelBMFont* label, int z) {
        if (bar && label) bar->addChild(label, z);
    };
    m_pBetLabel = createBetLabel();
    m_pTotalBetLabel = createTotalBetLabel();
    m_pSideBetIndicationLabel = createSideBetIndicationLabel();
    m_pWinLabel = createWinLabel();
    attach(m_pDownBar, m_pBetLabel, 10);
    attach(m_pDownBar, m_pTotalBetLabel, 10);
    attach(m_pDownBar, m_pSideBetIndicationLabel, 10);
    attach(m_pDownBar, m_pWinLabel, 10);

    m_pBalanceLabel = createBalanceLabel();
    m_pGemsLabel = createGemsLabel();
    attach(m_pUpBar, m_pBalanceLabel, 10);
    attach(m_pUpBar, m_pGemsLabel, 10);
    m_pLevelLabel = createLevelLabel();
    attach(m_pUpBar, m_pLevelLabel, 13);
    m_pScoreLabel = createScoreLabel();
    attach(m_pUpBar, m_pScoreLabel, 13);
    // The jackpot header, built right after the labels in the same pass, takes this label as its child.
    m_pJackpotLabel = createJackpotLabel();

    // The starting text differs by theme, but dispBlackDiamondLabel replaces it in both cases once
    // dispScreenFirstValues runs.
    if (m_bIsVipLoungeTheme) {
        m_pBlackDiamondsLabel =
            LabelBMFont::create("0", Tools::fontNameByStageWithStageWithNoCache("LobbyFontBig", "vip_lounge"));
    } else {
        char diamonds[32];
        std::snprintf(diamonds, sizeof diamonds, "%lld", static_cast<long long>(g_rMyBlackDiamonds));
        m_pBlackDiamondsLabel = LabelBMFont::create(diamonds, Tools::fontNameForName("LobbyFontBig"));
    }
    smooth(m_pBlackDiamondsLabel);
    attach(m_pUpBar, m_pBlackDiamondsLabel, 10);

    // The lines message hangs on the stage itself rather than on a bar, so a label from an earlier
    // pass is taken off before the new one is added.
    if (m_pLinesMessageLabel) m_pLinesMessageLabel->removeFromParentAndCleanup(true);
    m_pLinesMessageLabel = createLinesMessagesLabel();
    if (m_pLinesMessageLabel) {
        char lines[48];
        // The longest int takes 11 characters, so the text needs at most 25 plus the terminator
        // and fits the buffer.
        std::snprintf(lines, sizeof lines, "PLAYING %d LINES", m_nNumberOfBetLines);
        m_pLinesMessageLabel->setString(lines);
        m_pLinesMessageLabel->setVisible(false);
        addChild(m_pLinesMessageLabel, 8);
    }
}

void BaseStage::dispScreenFirstValues() {
    // Has to come first: it calculates the total bet, and the pop-up on the next line picks its
    // band from that amount.
    dispLabelInfo();
    displayTotalBetBigNumberSymbolPopup();
    dispScoreLabel();
    m_dDisplayedBalance = g_rMyBalance;
    dispBalanceLabel(g_rMyBalance);
    m_nDisplayedGems = g_rMyGems;
    // Must be set before dispBlackDiamondLabel, which takes no argument and reads this member. The
    // balance and gems methods get their amount passed in instead.
    m_nDisplayedBlackDiamonds = g_rMyBlackDiamonds;
    dispGemsLabel(g_rMyGems);
    dispBlackDiamondLabel();
    dispJackpotLabel();
    dispWinLabel(m_dLastWin);
}

// ---- the top bar -------------------------------------------------------------------------------------------------

void BaseStage::updateLevelLabel(Ref*) {
    if (!m_pLevelLabel) return;
    m_pLevelLabel->setString(integer(g_nLevel));
    smooth(m_pLevelLabel);
    // The width and height limits are shares of the top bar, so the label follows the bar's size.
    // The VIP lounge has its own shares because its bar and font differ.
    const Size bar = sizeOf(m_pUpBar);
    m_pLevelLabel->setScale(m_bIsVipLoungeTheme ? fit(0.023f * bar.width, 0.75f * bar.height, m_pLevelLabel, false)
                                                : fit(0.026f * bar.width, 0.7f * bar.height, m_pLevelLabel, false));
}

// Writes the amount it is given and leaves m_dDisplayedBalance alone, so a caller can show a value
// other than the player's real balance.
void BaseStage::dispBalanceLabel(double balance) {
    if (!m_pBalanceLabel) return;
    m_pBalanceLabel->setString(full(balance));
    const Size bar = sizeOf(m_pUpBar);
    m_pBalanceLabel->setScale(m_bIsVipLoungeTheme ? fit(0.075f * bar.width, 0.7f * bar.height, m_pBalanceLabel, true)
                                                  : fit(0.086f * bar.width, 0.41f * bar.height, m_pBalanceLabel, true));
}

void BaseStage::dispGemsLabel(int64_t gems) {
    if (!m_pGemsLabel) return;
    m_pGemsLabel->setString(full(static_cast<double>(gems)));
    const Size bar = sizeOf(m_pUpBar);
    m_pGemsLabel->setScale(m_bIsVipLoungeTheme ? fit(0.041f * bar.width, 0.7f * bar.height, m_pGemsLabel, true)
                                               : fit(0.046f * bar.width, 0.41f * bar.height, m_pGemsLabel, true));
}

void BaseStage::dispBlackDiamondLabel() {
    if (!m_pBlackDiamondsLabel) return;
    m_pBlackDiamondsLabel->setString(integer(m_nDisplayedBlackDiamonds));
    const Size bar = sizeOf(m_pUpBar);
    m_pBlackDiamondsLabel->setScale(m_bIsVipLoungeTheme
                                        ? fit(0.044f * bar.width, 0.7f * bar.height, m_pBlackDiamondsLabel, true)
                                        : fit(0.045f * bar.width, 0.41f * bar.height, m_pBlackDiamondsLabel, true));
}

// ---- bet and total bet --------------------------------------------------------------------------------------------

void BaseStage::dispLabelInfo() {
    // Both labels are needed; if one is missing, the bet is neither stored nor recalculated here.
    if (!m_pBetLabel || !m_pTotalBetLabel) return;
    m_pBetLabel->setString(full(m_dBet + getAdditionalTotalBet()));
    // The stored bet is the plain one. The additional total bet is added just for the text,
    // otherwise it would be counted again when the stored bet is used.
    AppSettings::setBetOfCurrency(m_eBetCurrencyType, m_dBet);
    const Size bar = sizeOf(m_pDownBar);
    m_pBetLabel->setScale(fit(0.1f * bar.width, 0.45f * bar.height, m_pBetLabel, false));

    // Must run before m_dTotalBet is read for the text, the big number form and the band.
    calculateTotalBet();
    m_pTotalBetLabel->setString(full(m_dTotalBet + getAdditionalTotalBet()));

    // The free space between the two bet buttons.
    if (m_pBetPlusButton && m_pBetMinusButton) {
        // Measured from the right edge of the minus button to the left edge of the plus button,
        // taking their positions as centres. With minus at 300, plus at 500 and both 40 wide, the
        // gap is 480 - 320 = 160.
        const float gap = (m_pBetPlusButton->getPositionX() - 0.5f * sizeOf(m_pBetPlusButton).width) -
                          (m_pBetMinusButton->getPositionX() + 0.5f * sizeOf(m_pBetMinusButton).width);
        m_pTotalBetLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(gap, m_pTotalBetLabel, false));
        // The VIP lounge replaces the scales set above: both labels are fitted to the gap and also
        // limited in height, while other themes limit the total bet by width alone.
        if (m_bIsVipLoungeTheme) {
            m_pTotalBetLabel->setScale(fit(gap, 0.45f * bar.height, m_pTotalBetLabel, false));
            m_pBetLabel->setScale(fit(gap, 0.45f * bar.height, m_pBetLabel, false));
        }
    }
    smooth(m_pTotalBetLabel);
    // Comes after the full texts and fitted scales because it overrides them: it moves the label
    // of the current currency and, from 100000 up, gives it the short text and a fixed scale.
    displayTotalBetWithBigNumberSymbol();
    dispJackpotLabel();
    updateLevelLabel();
}

// A range test, so it depends on the order of the enumerators from coins to black diamonds. A
// currency outside the range keeps the full number from dispLabelInfo.
bool BaseStage::isBigNumberCurrency() const {
    return m_eBetCurrencyType >= CURRENCY_COINS && m_eBetCurrencyType <= CURRENCY_BLACK_DIAMONDS;
}

// For gems the amount is the bet, for the other currencies the total bet. getBigNumberLabel makes
// the same choice for the label; if the two disagreed, an amount would be written into the wrong
// label.
double BaseStage::getBigNumberAmount() {
    const double base = m_eBetCurrencyType == CURRENCY_GEMS ? m_dBet : m_dTotalBet;
    return base + getAdditionalTotalBet();
}

LabelBMFont* BaseStage::getBigNumberLabel() const {
    return m_eBetCurrencyType == CURRENCY_GEMS ? m_pBetLabel : m_pTotalBetLabel;
}

void BaseStage::displayTotalBetWithBigNumberSymbol() {
    if (!isBigNumberCurrency()) return;
    LabelBMFont* label = getBigNumberLabel();
    if (!label) return;
    const Size bar = sizeOf(m_pDownBar);
    const float plusWidth = sizeOf(m_pBetPlusButton).width;
    // A number with a symbol sits further left than a small one, as the symbol is placed to its
    // right. With a bar 1000 wide and a plus button 50 wide, x is 500 - 193.5 = 306.5 for a small
    // amount and 500 - 205 = 295 for a large one outside the VIP lounge.
    const bool small = bandOf(getBigNumberAmount()) == SMALL;
    const float k = m_bIsVipLoungeTheme ? (small ? -5.9f : -6.15f) : (small ? -3.87f : -4.1f);
    const float f = m_bIsVipLoungeTheme ? 0.28f : 0.29f;
    // The position must be set before the call below, which places the symbol relative to it.
    label->setPosition(Vec2(0.5f * bar.width + k * plusWidth, f * bar.height));
    showCurrentTotalBetOnALabel(label);
}

void BaseStage::showCurrentTotalBetOnALabel(LabelBMFont* label) {
    if (!isBigNumberCurrency() || !label) return;
    Node* parent = label->getParent();
    // The old symbol goes before the band is examined, so a bet that drops back to SMALL does not
    // keep the symbol of its former band.
    if (parent) parent->removeChildByTag(kBigNumberSymbolTag, true);
    const double amount = getBigNumberAmount();
    const Band band = bandOf(amount);
    if (band == SMALL) {
        label->setString(full(amount));
        return;
    }
    // The amount is divided down to its band: 2500000 passes 2.5, and the symbol beside the number
    // supplies the million.
    label->setString(shortForm(amount / divisorOf(band)));
    // The fixed scale replaces the fitted one, since the short text has a bounded length. It must
    // be set before the symbol is placed, because the symbol's x uses the scaled width.
    label->setScale(m_bIsVipLoungeTheme ? 0.71f : 1.25f);
    m_pBigNumberSymbol = Sprite::create(
        Tools::imageNameForName(std::string("Others/GenericUI/total_bet_big_number_symbol_") + bandName(band)));
    if (!m_pBigNumberSymbol) {
        SmartLogger::log("BaseStage::showCurrentTotalBetOnALabel - no %s symbol", bandName(band));
        return;
    }
    float u = 0.6f;
    if (!m_bIsVipLoungeTheme) u = band == THOUSANDS ? 0.75f : band == MILLIONS ? 0.65f : 0.7f;
    const float e = m_bIsVipLoungeTheme ? 0.02f : 0.05f;
    const Size symbol = m_pBigNumberSymbol->getContentSize();
    // Starts at the label's right edge and adds a share of the symbol's width. For a label at 300,
    // 80 wide at scale 1.25, and a 40 wide million symbol outside the VIP lounge, x is 300 + 50 +
    // 26 = 376.
    m_pBigNumberSymbol->setPosition(
        Vec2(label->getPositionX() + 0.5f * label->getContentSize().width * label->getScaleX() + u * symbol.width,
             label->getPositionY() + e * symbol.height));
    if (parent) parent->addChild(m_pBigNumberSymbol, 10, kBigNumberSymbolTag);
}

void BaseStage::displayTotalBetBigNumberSymbolPopup() {
    const Band band = bandOf(getBigNumberAmount());
    // Small amounts have no pop-up. One that is already running is left to finish and remove
    // itself.
    if (band == SMALL || !m_pDownBar) return;
    Sprite* popup = Sprite::create(
        Tools::imageNameForName(std::string("Others/GenericUI/total_bet_big_number_symbol_popup_") + bandName(band)));
    if (!popup) {
        SmartLogger::log("BaseStage::displayTotalBetBigNumberSymbolPopup - no %s popup", bandName(band));
        return;
    }
    const Size bar = sizeOf(m_pDownBar);
    const Size size = popup->getContentSize();
    popup->setPosition(Vec2(0.5f * bar.width - 1.72f * size.width, 0.85f * bar.height));
    // A quick second change replaces the running pop-up instead of stacking another on it.
    m_pDownBar->removeChildByTag(kBigNumberPopupTag, true);
    // A negative order draws the pop-up behind the bar, so it appears to rise from behind it.
    m_pDownBar->addChild(popup, -1, kBigNumberPopupTag);
    if (Node* parent = m_pDownBar->getParent()) {
        parent->reorderChild(m_pDownBar, 11);
    } else {
        m_pDownBar->setZOrder(11);
    }
    // The pop-up overshoots and settles: at a height of 100 it rises 65.3, drops 5.3 and rests 60
    // above its start. With the pause and the fade it lasts 3.2 seconds and then removes itself.
    popup->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0.f, 0.653f * size.height)),
                                      EaseIn::create(MoveBy::create(0.2f, Vec2(0.f, -0.053f * size.height)), 2.f),
                                      DelayTime::create(1.5f), FadeOut::create(1.f), RemoveSelf::create(true),
                                      nullptr));
}

void BaseStage::processBigNumberDisplay() {
    const double shown = getBigNumberAmount();
    // The last amount is rebuilt from the two remembered parts. Going from 90000 to 150000 changes
    // the band and shows the pop-up, 150000 to 200000 does not, 2000000 to 500000 does, and 500000
    // to 50000 does not.
    const double last = m_dDisplayedTotalBet + m_dDisplayedAdditionalTotalBet;
    const Band band = bandOf(shown);
    // Only a step up into a band, or down from millions or billions into a lower one that is not small.
    if (band != SMALL && band != bandOf(last)) displayTotalBetBigNumberSymbolPopup();
    // Remembered on each call, with or without a pop-up, so the next comparison starts from the
    // latest bet. The choice by currency has to match getBigNumberAmount, or a change of band
    // would be misjudged.
    m_dDisplayedTotalBet = m_eBetCurrencyType == CURRENCY_GEMS ? m_dBet : m_dTotalBet;
    m_dDisplayedAdditionalTotalBet = getAdditionalTotalBet();
}

void BaseStage::onBetChanged(Ref*) {
    processBigNumberDisplay();
}

// ---- win ---------------------------------------------------------------------------------------------------------

void BaseStage::dispWinLabel(double win) {
    if (!m_pWinLabel) return;
    m_pWinLabel->setString(full(win));
    const Size bar = sizeOf(m_pDownBar);
    // This is the scale at the top of the pulse. The label rests 0.1 below it, so the number still
    // fits its place when it is largest.
    const float s = m_bIsVipLoungeTheme ? fit(0.148f * bar.width, 0.9f * bar.height, m_pWinLabel, false)
                                        : fit(0.15f * bar.width, 0.48f * bar.height, m_pWinLabel, false);
    if (win > 0.0) {
        // A new win starts its pulse from the resting scale, not from the middle of the last one.
        m_pWinLabel->stopAllActions();
        m_pWinLabel->setScale(s - 0.1f);
        // Each of the three pulses grows and shrinks while the label flashes gold once.
        FiniteTimeAction* pulse =
            Spawn::create(Sequence::create(ScaleTo::create(0.6f, s), ScaleTo::create(0.6f, s - 0.1f), nullptr),
                          Sequence::create(DelayTime::create(0.2f), TintTo::create(0.2f, 255, 240, 90),
                                           DelayTime::create(0.4f), TintTo::create(0.2f, 255, 255, 255), nullptr),
                          nullptr);
        // The scale part takes 1.2 seconds and the tint part 1.0, so one pulse lasts 1.2 and all
        // three 3.6. Each pulse ends at s - 0.1 and in white, the state in which the next one
        // begins.
        m_pWinLabel->runAction(Repeat::create(pulse, 3));
    } else {
        // Without a win the label goes straight to its resting scale and the pulse of an earlier
        // win is ended.
        m_pWinLabel->setScale(s - 0.1f);
        stopWinLabelPulse();
    }
}

// ---- jackpot ------------------------------------------------------------------------------------------------------

void BaseStage::dispJackpotLabel() {
    // Stored before the label is checked, so the factor is kept up to date even when there is no
    // label to show it.
    m_dJackpotFactor = getJackpotFactor();
    if (!m_pJackpotLabel) return;
    const bool vip = AppSettings::isVipTheme(m_sThemeTag) || AppSettings::isVipLoungeTheme(m_sThemeTag);
    // VIP themes show five times the amount: with a factor of 2 and a jackpot of 1000000, the
    // label reads 10000000 instead of 2000000.
    const double amount = (vip ? m_dJackpotFactor * 5.0 : m_dJackpotFactor) * g_rJackpot;
    m_pJackpotLabel->setString(full(amount));
    if (m_bIsVipLoungeTheme) return;
    // The longer the number, the smaller the label: full scale below 10000000, 94 percent from
    // there and 83 percent from 1000000000. The largest limit has to be tested first, as such
    // amounts pass the second test too.
    if (amount >= 1000000000.0) {
        m_pJackpotLabel->setScale(m_fLabelScale * 0.83f);
        smooth(m_pJackpotLabel);
    } else if (amount >= 10000000.0) {
        m_pJackpotLabel->setScale(m_fLabelScale * 0.94f);
        smooth(m_pJackpotLabel);
    } else {
        m_pJackpotLabel->setScale(m_fLabelScale);
    }
}

void BaseStage::toggleJackpotHeader(Ref*) {
    // The moves are relative, so a second toggle during the slide would add to the first and leave
    // the header off its place. The flag is released by onJackpotHeaderMoved at the end of the
    // sequence.
    if (m_bJackpotHeaderMoving || !m_pJackpotHeader) return;
    m_bJackpotHeaderMoving = true;
    // c is the small overshoot and d the long slide, both as shares of the header's height.
    // Opening moves by -d + c and closing by -c + d, which cancel out. At a height of 100 outside
    // the VIP lounge, the header goes down 65.3 and back up 5.3, a net 60. Changing one branch
    // alone would make it drift with each toggle.
    const float c = m_bIsVipLoungeTheme ? 0.023f : 0.053f;
    const float d = m_bIsVipLoungeTheme ? 0.983f : 0.653f;
    const float h = m_pJackpotHeader->getContentSize().height;
    FiniteTimeAction* end = CallFunc::create(this, callfunc_selector(BaseStage::onJackpotHeaderMoved));
    if (m_bJackpotHeaderShown) {
        m_pJackpotHeader->runAction(Sequence::create(EaseIn::create(MoveBy::create(0.2f, Vec2(0.f, -c * h)), 2.f),
                                                     EaseInOut::create(MoveBy::create(0.5f, Vec2(0.f, d * h)), 2.f),
                                                     end, nullptr));
        if (m_pJackpotHeaderArrow) m_pJackpotHeaderArrow->runAction(RotateTo::create(0.5f, -180.f));
        m_bJackpotParticleEffectEnabled = false;
    } else {
        m_pJackpotHeader->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0.f, -d * h)),
                                                     EaseIn::create(MoveBy::create(0.2f, Vec2(0.f, c * h)), 2.f), end,
                                                     nullptr));
        if (m_pJackpotHeaderArrow) m_pJackpotHeaderArrow->runAction(RotateTo::create(0.5f, 0.f));
        if (m_pJackpotHeaderButton) {
            // Drops the timer of an earlier opening, so the header gets its full 7 seconds each
            // time it is opened.
            m_pJackpotHeaderButton->stopAllActions();
            m_pJackpotHeaderButton->runAction(Sequence::create(
                DelayTime::create(7.f),
                CallFunc::create(this, callfunc_selector(BaseStage::hideJackpotBarAfterSpinOrTimout)), nullptr));
        }
        m_bJackpotParticleEffectEnabled = true;
    }
}

void BaseStage::onJackpotHeaderMoved() {
    // Flipped at the end of the slide, so while the header moves the flag still tells its former
    // state.
    m_bJackpotHeaderShown = !m_bJackpotHeaderShown;
    m_bJackpotHeaderMoving = false;
}

void BaseStage::processJackpotEligiblity() {
    // One answer drives the header picture, the particle effect and the label, which keeps the
    // three consistent.
    const bool eligible = isEligibleToWinJackpot();
    if (m_pJackpotHeader) {
        // The masked header tells the player that a higher bet is needed to win the jackpot.
        const std::string name =
            std::string(eligible ? "generic_ui_header_jackpot" : "generic_ui_header_jackpot_mask") +
            (m_bIsVipLoungeTheme ? "_vip" : "");
        // The sprite is made just to obtain its frame. Swapping the frame keeps the header node
        // itself, with its position, its children and any slide in progress. If the picture is
        // missing, the header keeps the one it has.
        Sprite* picture = Sprite::create(Tools::imageNameForUniAssetSizeName("Others/GenericUI/" + name));
        SpriteFrame* frame = picture ? picture->displayFrame() : nullptr;
        if (frame) {
            m_pJackpotHeader->setDisplayFrame(frame);
        } else {
            SmartLogger::log("BaseStage::processJackpotEligiblity - no picture %s", name.c_str());
        }
    }
    setJackpotParticleEffectEnabled(eligible);
    if (m_pJackpotLabel) m_pJackpotLabel->setVisible(eligible);
}

void BaseStage::hideJackpotBarAfterSpinOrTimout() {
    // Closes the header but never opens it: when the timer fires after the player has already
    // closed it, nothing happens.
    if (m_bJackpotHeaderShown) toggleJackpotHeader();
}

void BaseStage::dispJackpotTooltip() {
    // One tooltip at a time; calls made while it is up are dropped and not counted.
    if (m_bShowingJackpotTooltip) return;
    Sprite* tooltip = Sprite::create(Tools::imageNameForName("Others/JackpotTooltip/jackpotTooltip"));
    if (!tooltip) {
        SmartLogger::log("BaseStage::dispJackpotTooltip - no tooltip image");
        return;
    }
    // Set after the picture has loaded. Were it set earlier, a failed load would block later
    // tooltips, because the callback that clears the flag would not run.
    m_bShowingJackpotTooltip = true;
    tooltip->setAnchorPoint(Vec2(0.5f, 0.5f));
    tooltip->setOpacity(0);
    const float barHeight = sizeOf(m_pDownBar).height;
    const float betX = m_pBetLabel ? m_pBetLabel->getPositionX() : 0.f;
    // The x follows the bet label, moved right by a share of its own x: a label at 400 gives 426
    // for gems and 416 for other currencies.
    Vec2 at(betX * (m_eBetCurrencyType == CURRENCY_GEMS ? 1.065f : 1.04f), 0.77f * barHeight);
    if (m_bIsVipLoungeTheme && m_pTotalBetLabel) {
        const float height = m_pTotalBetLabel->getContentSize().height;
        // The VIP lounge places the tooltip lower, by half the total bet label's height on high
        // resolution and by two thirds of it otherwise.
        at.y -= Tools::isHighRes() ? height / 2.f : height / 1.5f;
    }
    tooltip->setPosition(at);
    addChild(tooltip, kTooltipZOrder);
    // Fading in, waiting and fading out take 4.5 seconds. The callback comes last because it
    // removes the node the sequence runs on and lets the next tooltip appear.
    tooltip->runAction(Sequence::create(FadeTo::create(0.5f, 255), DelayTime::create(3.f), FadeOut::create(1.f),
                                        CallFuncN::create([this](Node* node) {
                                            removeSprite(node, node);
                                            m_bShowingJackpotTooltip = false;
                                        }),
                                        nullptr));
    // Counts the tooltips that were really shown; the early returns above do not reach it.
    AppSettings::setJackpotTooltipShown(AppSettings::getJackpotTooltipShown() + 1);
}

// Counts the digits before the decimal point by dividing by ten until the value falls below 1:
// 1500 goes to 150, 15, 1.5 and 0.15, which gives 4. Zero, fractions below 1 and negative values
// give 0.
int BaseStage::getNumberOfDigitsInNumber(double x) {
    int digits = 0;
    while (x >= 1.0) {
        x /= 10.0;
        ++digits;
    }
    return digits;
}
