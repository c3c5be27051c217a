/*
 * Builds the paytable screen: fixed panels for the special symbols, and above them a band of pages
 * that slide sideways. init() stores the stage, then initLoad() places panels, symbols and buttons
 * and has loadScrollLayer() create the pages, which onDisp() fills one symbol at a time. Names,
 * pictures and pays come from the stage's symbol table. The arrow buttons lead to turnTo(), which
 * slides the pages together and holds off further turns through m_bMoving and m_bReady. pictures()
 * names the same files without building anything, so a picture changed in initLoad() or onDisp()
 * has to be changed there too.
 */
#include "stage/InfoScreenLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/FeatureThemes.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/SymbolType.h"
#include "labels/LabelTTF.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/Layer.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/SymbolsStoreScreen/";
// Indexed by pay row: row 0 shows the label for five, row 4 the one for one. The five entries are
// why the row count is capped at 5 wherever this array is read.
const char* const kCountImages[] = {"5Label", "4Label", "3Label", "2Label", "1Label"};
constexpr const char* kMysterySymbol = "Symbol/mysterybox/mysterybox";
constexpr const char* kExitButton = "bt_exit";
// In pairs, normal then pressed: entries 0 and 1 make the left button, 2 and 3 the right one.
const char* const kTurnButtons[] = {
    "Others/SelectThemeScreen/ThemebtLeft_on", "Others/SelectThemeScreen/ThemebtLeft_off",
    "Others/SelectThemeScreen/ThemebtRight_on", "Others/SelectThemeScreen/ThemebtRight_off"};

// A position of the 480 by 320 grid in the layer's points.
Vec2 at(float x, float y) {
    return Vec2(x * g_rX, y * g_rY);
}

std::string screenImage(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

// The parent owns the sprite and the returned pointer is borrowed. A missing picture is logged and
// gives nullptr, so a member set from here may be null and is tested before use.
Sprite* addSprite(Node* parent, const std::string& file, const Vec2& position, float scale = 1.f, int z = 0) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) {
        SmartLogger::log("InfoScreenLayer - no image %s", file.c_str());
        return nullptr;
    }
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent->addChild(sprite, z);
    return sprite;
}

bool progressiveJackpot() {
    return FeatureThemes::hasProgressiveJackpot(g_sCurrentTheme);
}

// The progressive jackpot wins when a theme has both, so at most one of the two is true and the
// panel choice is unambiguous.
bool rainbowJackpot() {
    return !progressiveJackpot() && FeatureThemes::hasRainbowJackpot(g_sCurrentTheme);
}

// The machine's jackpot has a panel of its own in place of the jackpot symbol.
bool hasJackpotSymbol() {
    return !progressiveJackpot() && !rainbowJackpot();
}

std::string jackpotPanelFile() {
    if (progressiveJackpot()) return Tools::imageNameForName("progressive_jackpot_symbol_info");
    if (rainbowJackpot()) return Tools::imageNameForName("rainbow_jackpot_symbol_info");
    return screenImage("BgJackpot");
}

std::string wildPanelFile() {
    return screenImage(AppSettings::isExpandingWilds(g_sCurrentTheme) ? "BgExpandingWild" : "BgWild");
}

// Three symbols to a page; a machine with at most nine normal symbols has one page less.
int pageCountFor(int symbolsOnPages) {
    // Before the clamp, 12 symbols give 4 pages on a machine with more than nine normal symbols
    // and 3 on another; 11 symbols give 3 + 1 = 4 and 3 - 1 + 1 = 3. No symbols can give -1, which
    // the clamp lifts to 0, and its upper end keeps page indices inside m_pPages.
    int pages = symbolsOnPages / 3;
    if (!AppSettings::doesStageHasMoreThan9NormalSymbols(g_sCurrentTheme)) --pages;
    if (symbolsOnPages % 3 != 0) ++pages;
    return std::clamp(pages, 0, InfoScreenLayer::kMaxPages);
}

}  // namespace

// The stage may be null: no symbol is found then, and the list holds just the pictures of the
// fixed panels and the buttons.
std::vector<std::string> InfoScreenLayer::pictures(BaseStage* stage) {
    std::vector<std::string> names = {screenImage("Bg_19"),
                                      screenImage("BgTop_19"),
                                      screenImage("topLabel"),
                                      jackpotPanelFile(),
                                      screenImage("BgMystery"),
                                      screenImage("BgScatter"),
                                      wildPanelFile(),
                                      screenImage("BgBonus"),
                                      Tools::imageNameForName(kMysterySymbol),
                                      Tools::imageNameForName(kExitButton)};
    for (const char* button : kTurnButtons) names.push_back(Tools::imageNameForName(button));
    std::vector<int> symbols = {SCATTER_SYMBOL, WILD_SYMBOL, BONUS_SYMBOL};
    if (hasJackpotSymbol()) symbols.push_back(JACKPOT_SYMBOL);
    for (int type : symbols) {
        const std::string file = symbolFile(stage, type);
        if (!file.empty()) names.push_back(file);
    }
    // The band's pages: each symbol's picture and the rows of its pays.
    Array* table = stage ? stage->getSymbolInfoArray() : nullptr;
    const int onPages = table ? std::max(0, static_cast<int>(table->count()) - 5) : 0;
    // The same bound as the loops in loadScrollLayer(): no more symbols than the table has, and no
    // more than three for each page.
    const int shown = std::min(onPages, 3 * pageCountFor(onPages));
    int rows = 0;
    for (int i = 0; i < shown; ++i) {
        auto* info = dynamic_cast<SymbolInfo*>(table->objectAtIndex(static_cast<size_t>(i)));
        if (!info) continue;
        names.push_back(SymbolSprite::imageFileForSymbol(info));
        // The row labels are shared by all symbols, so only the longest pay list matters: symbols
        // with 3 and 5 rows need the first five labels, each named once.
        rows = std::max(rows, std::min(info->getNMatch(), 5));
    }
    for (int r = 0; r < rows; ++r) names.push_back(screenImage(kCountImages[r]));
    if (rows > 0) {
        names.push_back(screenImage("BgArrow"));
        names.push_back(screenImage("BgCoin"));
    }
    return names;
}

InfoScreenLayer* InfoScreenLayer::create(BaseStage* stage) {
    auto* layer = new (std::nothrow) InfoScreenLayer();
    if (layer && layer->init(stage)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool InfoScreenLayer::init(BaseStage* stage) {
    if (!ModalLayer::init()) return false;
    // Must come before initLoad(), which looks up the symbols through the stage. The stage is not
    // retained.
    m_pStage = stage;
    m_nPageWidth = static_cast<int>(getContentSize().width);
    if (m_nPageWidth <= 0) m_nPageWidth = static_cast<int>(Director::getInstance()->getWinSize().width);
    m_bMoving = false;
    m_bReady = true;
    initLoad();
    return true;
}

// Runs before the base class destructors, so the children this layer still holds are alive when
// their pointers go to the resource manager.
InfoScreenLayer::~InfoScreenLayer() {
    removeSceneCache();
}

// Null for an index out of range and also for a page that was not built.
Layer* InfoScreenLayer::getPage(int index) const {
    if (index < 0 || index >= kMaxPages) return nullptr;
    return m_pPages[index];
}

// ---- building -------------------------------------------------------------------------------------------

void InfoScreenLayer::initLoad() {
    m_nCurrentPage = 0;
    // Sprites of equal z are drawn in the order they are added, so the background comes first,
    // then the panels, then the symbols that lie on them.
    m_pBackground = addSprite(this, screenImage("Bg_19"), at(240, 160));
    m_pTopBand = addSprite(this, screenImage("BgTop_19"), at(240, 264));
    m_pTitle = addSprite(this, screenImage("topLabel"), at(240, 307));

    m_pJackpotPanel = addSprite(this, jackpotPanelFile(), at(88, 159));
    m_pMysteryPanel = addSprite(this, screenImage("BgMystery"), at(244, 159));
    m_pScatterPanel = addSprite(this, screenImage("BgScatter"), at(396, 159));
    m_pWildPanel = addSprite(this, wildPanelFile(), at(123, 54));
    m_pBonusPanel = addSprite(this, screenImage("BgBonus"), at(358, 54));

    // On a machine whose jackpot has its own panel, m_pJackpotSymbol stays null.
    if (hasJackpotSymbol()) {
        m_pJackpotSymbol = symbolSprite(JACKPOT_SYMBOL);
        if (m_pJackpotSymbol) {
            m_pJackpotSymbol->setPosition(at(44, 152));
            m_pJackpotSymbol->setScale(0.66f);
            addChild(m_pJackpotSymbol);
        }
    }
    m_pMysterySymbol = addSprite(this, Tools::imageNameForName(kMysterySymbol), at(220, 152), 0.66f);
    m_pScatterSymbol = symbolSprite(SCATTER_SYMBOL);
    if (m_pScatterSymbol) {
        m_pScatterSymbol->setPosition(at(353, 152));
        m_pScatterSymbol->setScale(0.66f);
        addChild(m_pScatterSymbol);
    }
    m_pWildSymbol = symbolSprite(WILD_SYMBOL);
    if (m_pWildSymbol) {
        m_pWildSymbol->setPosition(at(48, 44));
        addChild(m_pWildSymbol);
    }
    m_pBonusSymbol = symbolSprite(BONUS_SYMBOL);
    if (m_pBonusSymbol) {
        m_pBonusSymbol->setPosition(at(286, 44));
        addChild(m_pBonusSymbol);
    }

    const std::string exit = Tools::imageNameForName(kExitButton);
    // The exit is the paytable's one way back to the machine: without its picture it is a stand-in.
    m_pExitButton = PictureButton::create(exit, exit, this, menu_selector(InfoScreenLayer::onClose), Size(64.f, 64.f),
                                          "InfoScreenLayer");
    m_pLeftButton =
        MenuItemImage::create(Tools::imageNameForName(kTurnButtons[0]), Tools::imageNameForName(kTurnButtons[1]), this,
                              menu_selector(InfoScreenLayer::onLeft));
    m_pRightButton =
        MenuItemImage::create(Tools::imageNameForName(kTurnButtons[2]), Tools::imageNameForName(kTurnButtons[3]), this,
                              menu_selector(InfoScreenLayer::onRight));
    if (m_pExitButton) m_pExitButton->setPosition(at(464, 304));
    if (m_pLeftButton) m_pLeftButton->setPosition(at(26, 264));
    if (m_pRightButton) m_pRightButton->setPosition(at(458, 264));

    loadScrollLayer();

    // The menu starts empty and takes the items singly because each may be null; in a
    // null-terminated argument list the first null would cut off the items after it.
    Menu* menu = Menu::create();
    if (!menu) return;
    for (MenuItem* item : {m_pExitButton, m_pLeftButton, m_pRightButton}) {
        if (item) menu->addChild(item);
    }
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(-259);
    addChild(menu, 101);
}

// An empty result means that the stage's table has no symbol of this type; callers then leave the
// picture out.
std::string InfoScreenLayer::symbolFile(BaseStage* stage, int type) {
    const std::string name = symbolName(stage, type);
    if (name.empty()) return std::string();
    // The bare name means the machine's folder has its own picture; a shared one only needs its ending.
    const std::string path = Tools::symbolImage(name);
    return path == name ? Tools::imageNameByStage(name) : Tools::imageNameForName(path);
}

// The sprite has no parent yet. The caller has to place it and add it at once, or it goes with the
// autorelease pool.
Sprite* InfoScreenLayer::symbolSprite(int type) {
    const std::string file = symbolFile(m_pStage, type);
    if (file.empty()) return nullptr;
    Sprite* sprite = Sprite::create(file);
    if (!sprite) SmartLogger::log("InfoScreenLayer::symbolSprite - no image %s", file.c_str());
    return sprite;
}

std::string InfoScreenLayer::returnSymbolName(int type) {
    return symbolName(m_pStage, type);
}

// The first entry of the type gives the name. The whole table is searched, including the last five
// slots that the pages leave out, since the special symbols are there.
std::string InfoScreenLayer::symbolName(BaseStage* stage, int type) {
    Array* table = stage ? stage->getSymbolInfoArray() : nullptr;
    if (!table) return std::string();
    for (size_t i = 0; i < table->count(); ++i) {
        auto* info = dynamic_cast<SymbolInfo*>(table->objectAtIndex(i));
        if (info && static_cast<int>(info->getNType()) == type) return info->getSzName();
    }
    return std::string();
}

// Expects m_pPages to be empty: a page still in it would lose its pointer here but remain a child
// on screen. A table of 16 entries leaves 11 symbols, so a fourth page gets symbols 9 and 10 and
// the second loop bound stops it short of the special ones.
void InfoScreenLayer::loadScrollLayer() {
    Array* table = m_pStage ? m_pStage->getSymbolInfoArray() : nullptr;
    const int entries = table ? static_cast<int>(table->count()) : 0;
    // The last five slots of the table are the special symbols of the fixed panels.
    m_nSymbolsOnPages = std::max(0, entries - 5);
    m_nPageCount = pageCountFor(m_nSymbolsOnPages);

    for (int p = 0; p < m_nPageCount; ++p) {
        Layer* page = Layer::create();
        // A page that could not be made leaves its slot null, and onDisp() then skips the symbols
        // meant for it.
        if (!page) continue;
        m_pPages[p] = page;
        addChild(page);
        for (int i = 3 * p; i < 3 * p + 3 && i < m_nSymbolsOnPages; ++i) onDisp(i);
    }
}

void InfoScreenLayer::onDisp(int index) {
    Array* table = m_pStage ? m_pStage->getSymbolInfoArray() : nullptr;
    auto* info = table ? dynamic_cast<SymbolInfo*>(table->objectAtIndex(static_cast<size_t>(index))) : nullptr;
    const int p = index / 3;
    Layer* page = p < kMaxPages ? m_pPages[p] : nullptr;
    if (!info || !page) return;
    // All page layers share one position, and each page's content is shifted inside its layer
    // instead. With a window 480 wide and g_rX 1, symbol 7 is on page 2 in column 1, at x 960 + 76
    // + 140 = 1176; once turnTo() has moved the layers to -960 it shows at 216.
    const float pageOffset = static_cast<float>(p) * Director::getInstance()->getWinSize().width;
    // The column step is cut to whole points: with g_rX 1.33 it is 186 rather than 186.2, and
    // column 2 starts at 372.
    const float columnOffset = static_cast<float>(index % 3) * std::trunc(140.f * g_rX);

    Sprite* image = addSprite(page, SymbolSprite::imageFileForSymbol(info),
                              Vec2(pageOffset + 76.f * g_rX + columnOffset, 276.f * g_rY - 20.f), 0.7f, 3);
    // Without its picture a symbol gets no pay rows either.
    if (!image) return;

    const int rows = std::min(info->getNMatch(), 5);
    for (int r = 0; r < rows; ++r) {
        // Each row lies 10 grid units below the one before. With g_rY 1, row 2 has its pictures
        // centred at y 262 and its number's top edge at 269, since the label is anchored at its
        // top left corner.
        const float drop = static_cast<float>(r) * 10.f * g_rY;
        const float y = 282.f * g_rY - drop;
        addSprite(page, screenImage(kCountImages[r]), Vec2(pageOffset + 114.f * g_rX + columnOffset, y));
        addSprite(page, screenImage("BgArrow"), Vec2(pageOffset + 126.f * g_rX + columnOffset, y));
        addSprite(page, screenImage("BgCoin"), Vec2(pageOffset + 138.f * g_rX + columnOffset, y));
        char pay[32];
        // The cast drops any fraction of the pay.
        std::snprintf(pay, sizeof pay, "%d", static_cast<int>(info->returnScoreInfo(r)));
        LabelTTF* label = LabelTTF::create(pay, "Arial Rounded MT Bold.ttf", 10.f * g_rScale);
        if (!label) continue;
        label->setHorizontalAlignment(TextHAlignment::LEFT);
        label->setAnchorPoint(Vec2(0.f, 1.f));
        label->setColor(Color3B(0, 0, 0));
        label->setPosition(Vec2(pageOffset + 148.f * g_rX + columnOffset, 289.f * g_rY - drop));
        page->addChild(label);
    }
}

// Rebuilds the pages from the stage's present table and stays on the current page where it still
// exists: from page 3, a table that now fills two pages leads to page 1.
void InfoScreenLayer::replaceSymbolsProcess() {
    // Taken by reference so that the null lands in m_pPages itself; loadScrollLayer() fills slots
    // only up to the new page count, and the rest must not keep pointers to removed pages.
    for (Layer*& page : m_pPages) {
        if (page) page->removeFromParentAndCleanup(true);
        page = nullptr;
    }
    const int current = m_nCurrentPage;
    loadScrollLayer();
    // The inner max matters with no pages: the upper bound would be -1, below the lower one, which
    // std::clamp does not allow.
    m_nCurrentPage = std::clamp(current, 0, std::max(0, m_nPageCount - 1));
    for (Layer* page : m_pPages) {
        // New layers start at 0, which shows page 0, so they are moved to the current page at
        // once, without a slide.
        if (page) page->setPosition(Vec2(-static_cast<float>(m_nPageWidth * m_nCurrentPage), 0.f));
    }
}

// Either argument may be null to leave that part as it is. A replacement takes over the position
// and z of the old sprite, read before the removal that may destroy it, or the place initLoad()
// uses when there was none. Its scale is left as the caller set it.
void InfoScreenLayer::setWildInfo(Sprite* symbol, Sprite* panel) {
    if (panel) {
        if (m_pWildPanel) {
            panel->setPosition(m_pWildPanel->getPosition());
            addChild(panel, m_pWildPanel->getZOrder());
            m_pWildPanel->removeFromParentAndCleanup(true);
        } else {
            panel->setPosition(at(123, 54));
            addChild(panel);
        }
        m_pWildPanel = panel;
    }
    if (symbol) {
        if (m_pWildSymbol) {
            symbol->setPosition(m_pWildSymbol->getPosition());
            addChild(symbol, m_pWildSymbol->getZOrder());
            m_pWildSymbol->removeFromParentAndCleanup(true);
        } else {
            symbol->setPosition(at(48, 44));
            addChild(symbol);
        }
        m_pWildSymbol = symbol;
    }
}

// ---- paging and closing ---------------------------------------------------------------------------------

void InfoScreenLayer::onRight(Ref*) {
    // Nothing happens on the last page (with 4 pages, 3 + 1 >= 4) or until both locks of the
    // previous turn are open.
    if (m_nCurrentPage + 1 >= m_nPageCount || m_bMoving || !m_bReady) return;
    turnTo(m_nCurrentPage + 1);
}

void InfoScreenLayer::onLeft(Ref*) {
    if (m_nCurrentPage < 1 || m_bMoving || !m_bReady) return;
    turnTo(m_nCurrentPage - 1);
}

// Callers check the range and the locks first. The page number changes at once, before the slide
// ends, and every layer gets the same target: with a page width of 480, page 2 is at -960.
void InfoScreenLayer::turnTo(int page) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/tabSwitch.mp3");
    m_bMoving = true;
    m_bReady = false;
    m_nCurrentPage = page;
    const Vec2 target(-static_cast<float>(m_nPageWidth * m_nCurrentPage), 0.f);
    for (Layer* layer : m_pPages) {
        if (!layer) continue;
        layer->stopAllActions();
        // Each page's sequence sets m_bReady on arrival; they all last equally long, so it makes
        // no difference which one does it.
        layer->runAction(Sequence::create(MoveTo::create(kPageTurnDuration, target),
                                          TZFuncHelper::create([this]() { m_bReady = true; }), nullptr));
    }
    // Without a page nothing would set ready again.
    if (m_nPageCount == 0) m_bReady = true;
    // This lock runs on the screen itself rather than on a page, so it is released even when there
    // are no pages.
    runAction(Sequence::create(DelayTime::create(kPageTurnLock), TZFuncHelper::create([this]() { m_bMoving = false; }),
                               nullptr));
}

void InfoScreenLayer::onClose(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    if (!m_pStage) {
        removeFromParentAndCleanup(true);
        return;
    }
    // The stage may drop the last reference while this method is still running; the extra one
    // keeps the layer alive until release(), after which no member may be touched.
    retain();
    m_pStage->removeSymbolLayer(this);
    release();
}

void InfoScreenLayer::setBtnState(bool visible) {
    for (MenuItem* item : {m_pExitButton, m_pLeftButton, m_pRightButton}) {
        if (item) item->setVisible(visible);
    }
}

// The lists hold the addresses of the members, so each pointer is nulled as soon as it is handed
// over and the destructor's call cannot pass on a stale one after an earlier call. setWildInfo()
// keeps the wild members current, so its replacements are covered. The sprites on the pages are
// not listed; they belong to their page layers.
void InfoScreenLayer::removeSceneCache() {
    ResourceManager* cache = ResourceManager::sharedResourceManager();
    for (Sprite** sprite :
         {&m_pBackground, &m_pTopBand, &m_pTitle, &m_pJackpotPanel, &m_pMysteryPanel, &m_pScatterPanel, &m_pWildPanel,
          &m_pBonusPanel, &m_pJackpotSymbol, &m_pMysterySymbol, &m_pScatterSymbol, &m_pWildSymbol, &m_pBonusSymbol}) {
        cache->removeSprite(*sprite);
        *sprite = nullptr;
    }
    for (MenuItem** item : {&m_pLeftButton, &m_pRightButton, &m_pExitButton}) {
        cache->removeMenuItem(*item);
        *item = nullptr;
    }
}
