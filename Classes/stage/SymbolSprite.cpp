#include "stage/SymbolSprite.h"

#include <unordered_map>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "data/SmartLogger.h"
#include "data/SymbolType.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "stage/SymbolInfo.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The stand-in picture of an image that could not be loaded, at the size a symbol image has in the
// resolution in use. One texture per file name, kept by the texture cache; the first stand-in of a name is
// logged, the others are not (a spin makes hundreds of symbols).
Texture2D* placeholderFor(const std::string& file, const std::string& symbolName) {
    const std::string key = "placeholder:" + file;
    Texture2D* texture = TextureCache::getInstance()->textureForKey(key);
    if (!texture) {
        SmartLogger::log("SymbolSprite::initClass - no image %s for symbol %s, a placeholder stands in", file.c_str(),
                         symbolName.c_str());
        const int side = Tools::isHighRes() ? 150 : 75;
        Image* image = new (std::nothrow) Image();
        if (image && image->initPlaceholder(side, side, file)) {
            texture = TextureCache::getInstance()->addUIImage(image, key);
        }
        QX_SAFE_RELEASE(image);
    }
    return texture;
}

// The picture of a record: its image, else the stand-in (`placeholder` tells which); nullptr when neither
// can be had. Asked first, so a missing picture costs no failed load (and no log line) at every symbol; a
// picture that arrives later (a download) is taken by the next symbol made or reused.
Texture2D* lookUpPicture(const SymbolInfo* info, bool& placeholder) {
    const std::string file = SymbolSprite::imageFileForSymbol(info);
    // The cache remembers a picture found missing, so a missing symbol is not searched for at every spin.
    TextureCache* cache = TextureCache::getInstance();
    // A loaded, unchanged picture (every symbol of a fill after the first) costs one look at its file.
    Texture2D* texture = cache->loadedImage(file);
    if (!texture && cache->hasPicture(file)) texture = cache->addImage(file);
    placeholder = false;
    if (!texture) {
        texture = placeholderFor(file, info->getSzName());
        placeholder = texture != nullptr;
    }
    return texture;
}

struct BatchedPicture {
    Texture2D* texture = nullptr;  // retained while the batch lasts
    bool placeholder = false;
};
bool g_pictureBatchOpen = false;
std::unordered_map<const SymbolInfo*, BatchedPicture> g_batchedPictures;

Texture2D* pictureFor(const SymbolInfo* info, bool& placeholder) {
    if (!g_pictureBatchOpen) return lookUpPicture(info, placeholder);
    auto it = g_batchedPictures.find(info);
    if (it == g_batchedPictures.end()) {
        BatchedPicture picture;
        picture.texture = lookUpPicture(info, picture.placeholder);
        if (picture.texture) picture.texture->retain();
        it = g_batchedPictures.emplace(info, picture).first;
    }
    placeholder = it->second.placeholder;
    return it->second.texture;
}

}  // namespace

SymbolSprite::PictureBatch::PictureBatch() : _outer(!g_pictureBatchOpen) {
    g_pictureBatchOpen = true;
}

SymbolSprite::PictureBatch::~PictureBatch() {
    if (!_outer) return;
    for (auto& entry : g_batchedPictures) QX_SAFE_RELEASE(entry.second.texture);
    g_batchedPictures.clear();
    g_pictureBatchOpen = false;
}

SymbolSprite* SymbolSprite::create(SymbolInfo* info) {
    auto* symbol = new (std::nothrow) SymbolSprite();
    if (!symbol || !symbol->initClass(info)) {
        delete symbol;
        return nullptr;
    }
    // Autoreleased once, retained once: the caller holds the reference that stays.
    symbol->autorelease();
    symbol->retain();
    return symbol;
}

SymbolSprite::~SymbolSprite() {
    if (m_sprite) {
        m_sprite->removeFromParent();
        m_sprite->release();
        m_sprite = nullptr;
    }
}

std::string SymbolSprite::imageFileForSymbol(const SymbolInfo* info) {
    if (!info) return std::string();
    if (info->getNType() == MYSTERYBOX_SYMBOL) return Tools::imageNameForName("Symbol/mysterybox/mysterybox");
    const std::string name = info->getSzName();
    const std::string path = Tools::symbolPathFromAssetsOrByNType(info->getNType(), name, g_sCurrentTheme);
    // The bare name means the machine's folder has its own picture; a shared one only needs its ending.
    if (path == name) return Tools::imageNameByStage(name);
    return Tools::imageNameForName(path);
}

bool SymbolSprite::initClass(SymbolInfo* info) {
    if (!Sprite::init()) return false;
    m_nIdx = 0;
    m_fVisible = false;
    m_fAnimation = false;
    m_pt = Vec2::ZERO;
    m_anchorPt = Vec2::ZERO;
    setM_sprite(nullptr);
    m_nImageWidth = 0;
    m_nImageHeight = 0;
    m_bIsSymbolPositionFree = false;
    m_bIsVisibilityFree = false;
    m_bPlaceholderImage = false;
    m_pSymbolInfo = info;
    m_bHasAnimation = true;
    if (!info) {
        SmartLogger::log("SymbolSprite::initClass - no symbol record");
        return false;
    }

    bool placeholder = false;
    Texture2D* texture = pictureFor(info, placeholder);
    Sprite* image = texture ? Sprite::createWithTexture(texture) : nullptr;
    if (!image) return false;
    m_bPlaceholderImage = placeholder;
    setM_sprite(image);
    m_nImageWidth = static_cast<int>(image->getContentSize().width);
    m_nImageHeight = static_cast<int>(image->getContentSize().height);
    return true;
}

Sprite* SymbolSprite::createPicture(const SymbolInfo* info) {
    if (!info) return nullptr;
    bool placeholder = false;
    Texture2D* texture = pictureFor(info, placeholder);
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}

bool SymbolSprite::reuseFor(SymbolInfo* info) {
    if (!info || !m_sprite) return false;
    bool placeholder = false;
    Texture2D* texture = pictureFor(info, placeholder);
    if (!texture) return false;
    // The picture as a new one is, but where it is: what a shown win or a pulse left on it goes, and so does
    // what a machine laid on it (a tall wild's picture, a stuck picture that moved away with the reel), which
    // belonged to the symbol it was.
    m_sprite->stopAllActions();
    m_sprite->removeAllChildrenWithCleanup(true);
    m_sprite->setScale(1.f);
    m_sprite->setRotation(0.f);
    m_sprite->setOpacity(255);
    m_sprite->setVisible(true);
    m_sprite->setTexture(texture);
    m_sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    m_pSymbolInfo = info;
    m_nIdx = 0;
    m_fVisible = false;
    m_fAnimation = false;
    m_bHasAnimation = true;
    m_pt = Vec2::ZERO;
    m_anchorPt = Vec2::ZERO;
    m_bIsSymbolPositionFree = false;
    m_bIsVisibilityFree = false;
    m_bPlaceholderImage = placeholder;
    m_nImageWidth = static_cast<int>(m_sprite->getContentSize().width);
    m_nImageHeight = static_cast<int>(m_sprite->getContentSize().height);
    return true;
}

SymbolInfo* SymbolSprite::getSymbolInfo() {
    return m_pSymbolInfo;
}

void SymbolSprite::setSymbolInfo(SymbolInfo* info) {
    m_pSymbolInfo = info;
}

Vec2 SymbolSprite::getM_pt() {
    return m_pt;
}

void SymbolSprite::setM_pt(Vec2 pt) {
    m_pt = pt;
}

Vec2 SymbolSprite::getM_anchorPt() {
    return m_anchorPt;
}

void SymbolSprite::setM_anchorPt(Vec2 pt) {
    m_anchorPt = pt;
}

int SymbolSprite::getM_nIdx() {
    return m_nIdx;
}

void SymbolSprite::setM_nIdx(int idx) {
    m_nIdx = idx;
}

bool SymbolSprite::getM_fVisible() {
    return m_fVisible;
}

void SymbolSprite::setM_fVisible(bool visible) {
    m_fVisible = visible;
}

bool SymbolSprite::getM_fAnimation() {
    return m_fAnimation;
}

void SymbolSprite::setM_fAnimation(bool animating) {
    m_fAnimation = animating;
}

Sprite* SymbolSprite::getM_sprite() {
    return m_sprite;
}

void SymbolSprite::setM_sprite(Sprite* sprite) {
    if (sprite == m_sprite) return;
    if (sprite) sprite->retain();
    if (m_sprite) m_sprite->release();
    m_sprite = sprite;
}

Sprite* SymbolSprite::getSprite() {
    return m_sprite;
}

void SymbolSprite::setFrameIdx(int idx) {
    m_nIdx = idx;
}

void SymbolSprite::dispAnimation() {
    if (!m_bHasAnimation) return;
    if (!m_pSymbolInfo || m_pSymbolInfo->getNAnimationNum() == 0) {
        m_fAnimation = false;
        return;
    }
    if (m_fAnimation || !m_sprite) return;
    auto* up = EaseInOut::create(ScaleTo::create(kPulseUpDuration, kPulseScale), kPulseEaseRate);
    auto* down = EaseInOut::create(ScaleTo::create(kPulseDownDuration, 1.f), kPulseEaseRate);
    m_sprite->runAction(RepeatForever::create(Sequence::create(up, down)));
    m_fAnimation = true;
}

void SymbolSprite::stopAnimation() {
    if (m_sprite) {
        m_sprite->stopAllActions();
        m_sprite->setScale(1.f);
    }
    m_fAnimation = false;
}

void SymbolSprite::setHasAnimation(bool hasAnimation) {
    m_bHasAnimation = hasAnimation;
}

SymbolSprite* SymbolSprite::duplicateSymbol() {
    SymbolSprite* copy = create(m_pSymbolInfo);
    if (!copy) return nullptr;
    if (m_sprite && copy->getM_sprite()) copy->getM_sprite()->setPosition(m_sprite->getPosition());
    copy->setPosition(getPosition());
    copy->setTag(getTag());
    copy->setM_pt(m_pt);
    copy->setM_anchorPt(m_anchorPt);
    copy->setM_fVisible(m_fVisible);
    copy->setZOrder(getZOrder());
    if (m_sprite && copy->getM_sprite()) copy->getM_sprite()->setZOrder(m_sprite->getZOrder());
    return copy;
}

Rect SymbolSprite::getRect() {
    return Rect(m_pt.x, m_pt.y - static_cast<float>(m_nImageHeight), static_cast<float>(m_nImageWidth),
                static_cast<float>(m_nImageHeight));
}

Rect SymbolSprite::getSymbolRect() {
    if (!m_sprite) return Rect::ZERO;
    Vec2 origin = m_sprite->getPosition();
    if (Node* parent = m_sprite->getParent()) origin = parent->convertToNodeSpace(origin);
    return Rect(origin, m_sprite->getContentSize());
}

void SymbolSprite::setIsSymbolPositionFree(bool free) {
    m_bIsSymbolPositionFree = free;
}

void SymbolSprite::setIsVisibilityFree(bool free) {
    m_bIsVisibilityFree = free;
}

void SymbolSprite::draw() {
    if (!m_sprite) return;
    if (m_bIsVisibilityFree) {
        m_fVisible = m_sprite->isVisible();
    } else {
        m_sprite->setVisible(m_fVisible);
    }
    m_sprite->setAnchorPoint(m_anchorPt);
    if (m_bIsSymbolPositionFree) {
        m_pt = m_sprite->getPosition();
    } else {
        m_sprite->setPosition(m_pt);
    }
}

void SymbolSprite::setOpacity(GLubyte opacity) {
    if (m_sprite) m_sprite->setOpacity(opacity);
}
