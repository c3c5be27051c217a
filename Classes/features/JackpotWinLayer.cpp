#include "features/JackpotWinLayer.h"

#include <new>

#include "base/Director.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "net/SmartLogger.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

JackpotWinLayer* JackpotWinLayer::createWithWinningSum(double win) {
    auto* layer = new (std::nothrow) JackpotWinLayer();
    if (layer && layer->init()) {
        layer->m_dAmount = win;
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

JackpotWinLayer::~JackpotWinLayer() {
    removeOwnLayout();
    if (m_pLabel) m_pLabel->release();
}

bool JackpotWinLayer::init() {
    if (!ModalLayer::init()) return false;
    initLoad();
    return true;
}

void JackpotWinLayer::initLoad() {
    if (m_pDefaultLayout) return;
    m_pDefaultLayout = Node::create();
    if (!m_pDefaultLayout) return;
    // Its own handler is asked ahead of its blocker, so a tap anywhere reaches the close.
    setPriority(kTouchPriority - 1);
    addChild(m_pDefaultLayout, 1);
    const Size window = Director::getInstance()->getWinSize();
    if (LabelBMFont* label = LabelBMFont::create("", Tools::fontNameForName("LobbyFontBig"))) {
        label->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
        m_pDefaultLayout->addChild(label);
        setNumberLabel(label);
    }
}

void JackpotWinLayer::setNumberLabel(LabelBMFont* label) {
    if (label == m_pLabel) return;
    if (label) label->retain();
    if (m_pLabel) m_pLabel->release();
    m_pLabel = label;
}

void JackpotWinLayer::setLabel(double win) {
    m_dAmount = win;
    if (!m_pDefaultLayout || !m_pLabel) return;
    m_pLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(win));
}

void JackpotWinLayer::removeOwnLayout() {
    if (!m_pDefaultLayout) return;
    Node* layout = m_pDefaultLayout;
    m_pDefaultLayout = nullptr;
    if (layout->getParent() == this) removeChild(layout, true);
}

bool JackpotWinLayer::ccTouchBegan(Touch* touch, Event* event) {
    if (!ModalLayer::ccTouchBegan(touch, event)) return false;
    if (m_pDefaultLayout) onRemoveLayer();
    return true;
}

void JackpotWinLayer::onRemoveLayer() {
    if (m_bClosed) return;
    m_bClosed = true;
    SmartLogger::log("JackpotWinLayer::onRemoveLayer");
    BaseStage* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage) stage = BaseStage::Instance();
    if (!stage) {
        SmartLogger::log("JackpotWinLayer::onRemoveLayer - no stage is open");
        return;
    }
    // The stage removes, and may free, this screen while handing over.
    RefPtr<JackpotWinLayer> keep(this);
    stage->removeJackWinLayer();
}
