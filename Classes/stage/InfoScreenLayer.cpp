#include "stage/InfoScreenLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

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
const char* const kCountImages[] = {"5Label", "4Label", "3Label", "2Label", "1Label"};

// A position of the 480 by 320 grid in the layer's points.
Vec2 at(float x, float y) {
    return Vec2(x * g_rX, y * g_rY);
}

std::string screenImage(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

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

}  // namespace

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
    m_pStage = stage;
    m_nPageWidth = static_cast<int>(getContentSize().width);
    if (m_nPageWidth <= 0) m_nPageWidth = static_cast<int>(Director::getInstance()->getWinSize().width);
    m_bMoving = false;
    m_bReady = true;
    initLoad();
    return true;
}

InfoScreenLayer::~InfoScreenLayer() {
    removeSceneCache();
}

Layer* InfoScreenLayer::getPage(int index) const {
    if (index < 0 || index >= kMaxPages) return nullptr;
    return m_pPages[index];
}

// ---- building -------------------------------------------------------------------------------------------

void InfoScreenLayer::initLoad() {
    m_nCurrentPage = 0;
    m_pBackground = addSprite(this, screenImage("Bg_19"), at(240, 160));
    m_pTopBand = addSprite(this, screenImage("BgTop_19"), at(240, 264));
    m_pTitle = addSprite(this, screenImage("topLabel"), at(240, 307));

    const std::string& theme = g_sCurrentTheme;
    const bool progressive = FeatureThemes::hasProgressiveJackpot(theme);
    const bool rainbow = !progressive && FeatureThemes::hasRainbowJackpot(theme);
    std::string jackpotPanel = screenImage("BgJackpot");
    if (progressive) jackpotPanel = Tools::imageNameForName("progressive_jackpot_symbol_info");
    if (rainbow) jackpotPanel = Tools::imageNameForName("rainbow_jackpot_symbol_info");
    m_pJackpotPanel = addSprite(this, jackpotPanel, at(88, 159));
    m_pMysteryPanel = addSprite(this, screenImage("BgMystery"), at(244, 159));
    m_pScatterPanel = addSprite(this, screenImage("BgScatter"), at(396, 159));
    m_pWildPanel =
        addSprite(this, screenImage(AppSettings::isExpandingWilds(theme) ? "BgExpandingWild" : "BgWild"), at(123, 54));
    m_pBonusPanel = addSprite(this, screenImage("BgBonus"), at(358, 54));

    if (!progressive && !rainbow) {
        m_pJackpotSymbol = symbolSprite(JACKPOT_SYMBOL);
        if (m_pJackpotSymbol) {
            m_pJackpotSymbol->setPosition(at(44, 152));
            m_pJackpotSymbol->setScale(0.66f);
            addChild(m_pJackpotSymbol);
        }
    }
    m_pMysterySymbol = addSprite(this, Tools::imageNameForName("Symbol/mysterybox/mysterybox"), at(220, 152), 0.66f);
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

    const std::string exit = Tools::imageNameForName("bt_exit");
    // The exit is the paytable's one way back to the machine: without its picture it is a stand-in.
    m_pExitButton = PictureButton::create(exit, exit, this, menu_selector(InfoScreenLayer::onClose), Size(64.f, 64.f),
                                          "InfoScreenLayer");
    m_pLeftButton = MenuItemImage::create(Tools::imageNameForName("Others/SelectThemeScreen/ThemebtLeft_on"),
                                          Tools::imageNameForName("Others/SelectThemeScreen/ThemebtLeft_off"), this,
                                          menu_selector(InfoScreenLayer::onLeft));
    m_pRightButton = MenuItemImage::create(Tools::imageNameForName("Others/SelectThemeScreen/ThemebtRight_on"),
                                           Tools::imageNameForName("Others/SelectThemeScreen/ThemebtRight_off"), this,
                                           menu_selector(InfoScreenLayer::onRight));
    if (m_pExitButton) m_pExitButton->setPosition(at(464, 304));
    if (m_pLeftButton) m_pLeftButton->setPosition(at(26, 264));
    if (m_pRightButton) m_pRightButton->setPosition(at(458, 264));

    loadScrollLayer();

    Menu* menu = Menu::create();
    if (!menu) return;
    for (MenuItem* item : {m_pExitButton, m_pLeftButton, m_pRightButton}) {
        if (item) menu->addChild(item);
    }
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(-259);
    addChild(menu, 101);
}

Sprite* InfoScreenLayer::symbolSprite(int type) {
    const std::string name = returnSymbolName(type);
    if (name.empty()) return nullptr;
    // The bare name means the machine's folder has its own picture; a shared one only needs its ending.
    const std::string path = Tools::symbolImage(name);
    const std::string file = path == name ? Tools::imageNameByStage(name) : Tools::imageNameForName(path);
    Sprite* sprite = Sprite::create(file);
    if (!sprite) SmartLogger::log("InfoScreenLayer::symbolSprite - no image %s", file.c_str());
    return sprite;
}

std::string InfoScreenLayer::returnSymbolName(int type) {
    Array* table = m_pStage ? m_pStage->getSymbolInfoArray() : nullptr;
    if (!table) return std::string();
    for (size_t i = 0; i < table->count(); ++i) {
        auto* info = dynamic_cast<SymbolInfo*>(table->objectAtIndex(i));
        if (info && static_cast<int>(info->getNType()) == type) return info->getSzName();
    }
    return std::string();
}

void InfoScreenLayer::loadScrollLayer() {
    Array* table = m_pStage ? m_pStage->getSymbolInfoArray() : nullptr;
    const int entries = table ? static_cast<int>(table->count()) : 0;
    // The last five slots of the table are the special symbols of the fixed panels.
    m_nSymbolsOnPages = std::max(0, entries - 5);
    int pages = m_nSymbolsOnPages / 3;
    if (!AppSettings::doesStageHasMoreThan9NormalSymbols(g_sCurrentTheme)) --pages;
    if (m_nSymbolsOnPages % 3 != 0) ++pages;
    m_nPageCount = std::clamp(pages, 0, kMaxPages);

    for (int p = 0; p < m_nPageCount; ++p) {
        Layer* page = Layer::create();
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
    const float pageOffset = static_cast<float>(p) * Director::getInstance()->getWinSize().width;
    const float columnOffset = static_cast<float>(index % 3) * std::trunc(140.f * g_rX);

    Sprite* image = addSprite(page, SymbolSprite::imageFileForSymbol(info),
                              Vec2(pageOffset + 76.f * g_rX + columnOffset, 276.f * g_rY - 20.f), 0.7f, 3);
    if (!image) return;

    const int rows = std::min(info->getNMatch(), 5);
    for (int r = 0; r < rows; ++r) {
        const float drop = static_cast<float>(r) * 10.f * g_rY;
        const float y = 282.f * g_rY - drop;
        addSprite(page, screenImage(kCountImages[r]), Vec2(pageOffset + 114.f * g_rX + columnOffset, y));
        addSprite(page, screenImage("BgArrow"), Vec2(pageOffset + 126.f * g_rX + columnOffset, y));
        addSprite(page, screenImage("BgCoin"), Vec2(pageOffset + 138.f * g_rX + columnOffset, y));
        char pay[32];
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

void InfoScreenLayer::replaceSymbolsProcess() {
    for (Layer*& page : m_pPages) {
        if (page) page->removeFromParentAndCleanup(true);
        page = nullptr;
    }
    const int current = m_nCurrentPage;
    loadScrollLayer();
    m_nCurrentPage = std::clamp(current, 0, std::max(0, m_nPageCount - 1));
    for (Layer* page : m_pPages) {
        if (page) page->setPosition(Vec2(-static_cast<float>(m_nPageWidth * m_nCurrentPage), 0.f));
    }
}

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
    if (m_nCurrentPage + 1 >= m_nPageCount || m_bMoving || !m_bReady) return;
    turnTo(m_nCurrentPage + 1);
}

void InfoScreenLayer::onLeft(Ref*) {
    if (m_nCurrentPage < 1 || m_bMoving || !m_bReady) return;
    turnTo(m_nCurrentPage - 1);
}

void InfoScreenLayer::turnTo(int page) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/tabSwitch.mp3");
    m_bMoving = true;
    m_bReady = false;
    m_nCurrentPage = page;
    const Vec2 target(-static_cast<float>(m_nPageWidth * m_nCurrentPage), 0.f);
    for (Layer* layer : m_pPages) {
        if (!layer) continue;
        layer->stopAllActions();
        layer->runAction(Sequence::create(MoveTo::create(kPageTurnDuration, target),
                                          TZFuncHelper::create([this]() { m_bReady = true; }), nullptr));
    }
    // Without a page nothing would set ready again.
    if (m_nPageCount == 0) m_bReady = true;
    runAction(Sequence::create(DelayTime::create(kPageTurnLock), TZFuncHelper::create([this]() { m_bMoving = false; }),
                               nullptr));
}

void InfoScreenLayer::onClose(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    if (!m_pStage) {
        removeFromParentAndCleanup(true);
        return;
    }
    retain();
    m_pStage->removeSymbolLayer(this);
    release();
}

void InfoScreenLayer::setBtnState(bool visible) {
    for (MenuItem* item : {m_pExitButton, m_pLeftButton, m_pRightButton}) {
        if (item) item->setVisible(visible);
    }
}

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
