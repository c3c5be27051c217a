#include "stage/SymbolSprite.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <unordered_map>
#include <utility>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "data/SymbolType.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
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

// The state of a machine's downloaded folder: an entry added, removed or renamed in a folder moves its change
// times, so an unchanged stamp means every file found there (or not) still is (or is not).
struct FolderStamp {
    bool exists = false;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    uint64_t inode = 0;
    uint64_t device = 0;
    bool operator==(const FolderStamp& o) const {
        return exists == o.exists && mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs && inode == o.inode &&
               device == o.device;
    }
};

FolderStamp stampOfFolder(const std::string& folder) {
    FolderStamp stamp;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.device = static_cast<uint64_t>(st.st_dev);
    return stamp;
}

// The picture file of each record (by kind and name), kept from fill to fill: finding it asks whether the
// current machine's downloaded folder holds the record's own picture, a look at the disk for every record.
// The names stay while the folder is the same one (machine, package version, resolution, writable folder),
// unchanged on the disk, and the package's picture list and mode are those they were found under. Outside a
// picture batch the folder is looked at on every lookup, inside one once. A write of the picture still
// queued for the file writer is the file, as for any lookup, so such a name is not taken from here. File
// times move in steps of a clock tick, so a folder changed in the last seconds could change again without
// its stamp moving: its names are not kept (each lookup looks at the disk) until it has been still a while.
struct SymbolFile {
    std::string file;
    std::string ownPicture;  // the path looked for in the folder
};
struct SymbolFiles {
    bool valid = false;
    // Grows whenever the names are dropped or one is replaced: a picture kept for a name stands while it is the
    // same.
    uint64_t generation = 0;
    bool checkedInBatch = false;
    std::string folder;
    std::string theme;
    bool placeholders = false;
    uint64_t manifestGeneration = 0;
    FolderStamp stamp;
    bool settled = false;
    std::unordered_map<std::string, SymbolFile> files;
};
constexpr int64_t kFolderSettleNs = 2000000000;

bool settledAt(const FolderStamp& stamp) {
    if (!stamp.exists) return true;
    struct timespec now;
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
    const int64_t nowNs = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    return stamp.mtimeNs < nowNs - kFolderSettleNs;
}
SymbolFiles g_symbolFiles;
bool g_pictureBatchOpen = false;

SymbolFiles& currentSymbolFiles() {
    SymbolFiles& kept = g_symbolFiles;
    if (kept.valid && kept.checkedInBatch && g_pictureBatchOpen) return kept;
    std::string folder = Tools::downloadedStageFolder(g_sCurrentTheme);
    const bool placeholders = FileUtils::getInstance()->isPlaceholderMode();
    const uint64_t manifestGeneration = PackageManifest::getInstance()->generation();
    const FolderStamp stamp = stampOfFolder(folder);
    if (!kept.valid || !kept.settled || kept.folder != folder || kept.theme != g_sCurrentTheme ||
        kept.placeholders != placeholders || kept.manifestGeneration != manifestGeneration || !(kept.stamp == stamp)) {
        kept.files.clear();
        ++kept.generation;
        kept.folder = std::move(folder);
        kept.theme = g_sCurrentTheme;
        kept.placeholders = placeholders;
        kept.manifestGeneration = manifestGeneration;
        kept.stamp = stamp;
        kept.settled = settledAt(stamp);
        kept.valid = true;
    }
    kept.checkedInBatch = g_pictureBatchOpen;
    return kept;
}

std::string findImageFileForSymbol(const SymbolInfo* info) {
    if (info->getNType() == MYSTERYBOX_SYMBOL) return Tools::imageNameForName("Symbol/mysterybox/mysterybox");
    const std::string name = info->getSzName();
    const std::string path = Tools::symbolPathFromAssetsOrByNType(info->getNType(), name, g_sCurrentTheme);
    // The bare name means the machine's folder has its own picture; a shared one only needs its ending.
    if (path == name) return Tools::imageNameByStage(name);
    return Tools::imageNameForName(path);
}

// The file of a record, and when that answer is kept in the current symbol files, the path of the record's own
// picture in the machine's folder (empty otherwise).
std::string fileForSymbol(const SymbolInfo* info, SymbolFiles& kept, std::string* keptOwnPicture) {
    std::string key = std::to_string(info->getNType()) + ":" + info->getSzName();
    auto it = kept.files.find(key);
    if (it != kept.files.end() &&
        !BackgroundFileWriter::getInstance()->pendingContent(it->second.ownPicture, nullptr)) {
        if (keptOwnPicture) *keptOwnPicture = it->second.ownPicture;
        return it->second.file;
    }
    std::string file = findImageFileForSymbol(info);
    SymbolFile entry{file, kept.folder + Tools::ownSymbolPictureName(info->getSzName())};
    if (!BackgroundFileWriter::getInstance()->pendingContent(entry.ownPicture, nullptr)) {
        if (keptOwnPicture) *keptOwnPicture = entry.ownPicture;
        // A name put in beside the others changes none of theirs; one put over another may change its own.
        if (it != kept.files.end()) ++kept.generation;
        kept.files[std::move(key)] = std::move(entry);
    }
    return file;
}

// The picture last found for each record, taken again without building its file name or asking the texture
// cache by name while the record's kind and name, the symbol files' generation, the texture cache (nothing
// put in or taken out) and the file utilities' resolutions are those it was found under, and no write of the
// record's own picture waits for the file writer: then the name lookup gives the same answer. Only a picture
// of the package is kept (its file never changes); any other is looked up as before.
struct KeptPicture {
    int type = 0;
    std::string name;
    std::string ownPicture;
    uint64_t filesGeneration = 0;
    TextureCache::KeptImage image;
};
std::unordered_map<const SymbolInfo*, KeptPicture> g_keptPictures;
uint64_t g_keptPicturesGeneration = 0;
// Records come and go with their machine, and one entered again may keep its folder's names: past this many
// the kept pictures start again, rather than growing with every visit.
constexpr size_t kMostKeptPictures = 256;

Texture2D* keptPictureFor(const SymbolInfo* info, const SymbolFiles& files) {
    auto it = g_keptPictures.find(info);
    if (it == g_keptPictures.end()) return nullptr;
    const KeptPicture& kept = it->second;
    if (kept.filesGeneration != files.generation || kept.type != info->getNType() || kept.name != info->getSzName() ||
        BackgroundFileWriter::getInstance()->pendingContent(kept.ownPicture, nullptr)) {
        return nullptr;
    }
    return TextureCache::getInstance()->keptImage(kept.image);
}

// The picture of a record: its image, else the stand-in (`placeholder` tells which); nullptr when neither
// can be had. Asked first, so a missing picture costs no failed load (and no log line) at every symbol; a
// picture that arrives later (a download) is taken by the next symbol made or reused.
Texture2D* lookUpPicture(const SymbolInfo* info, bool& placeholder) {
    placeholder = false;
    SymbolFiles& files = currentSymbolFiles();
    if (g_keptPicturesGeneration != files.generation) {
        // Records of another machine or folder state: none of them is taken again.
        g_keptPictures.clear();
        g_keptPicturesGeneration = files.generation;
    }
    if (Texture2D* texture = keptPictureFor(info, files)) return texture;
    std::string ownPicture;
    const std::string file = fileForSymbol(info, files, &ownPicture);
    // The cache remembers a picture found missing, so a missing symbol is not searched for at every spin.
    TextureCache* cache = TextureCache::getInstance();
    // A loaded, unchanged picture (every symbol of a fill after the first) costs one look at its file.
    TextureCache::KeptImage image;
    Texture2D* texture = cache->loadedImage(file, image);
    // An answer of fileForSymbol not kept in the symbol files (a write of the own picture waiting) is not kept
    // here either. When fileForSymbol moved the generation, the next lookup starts the kept pictures again.
    if (texture && !image.empty() && !ownPicture.empty()) {
        if (g_keptPictures.size() >= kMostKeptPictures) g_keptPictures.clear();
        KeptPicture& kept = g_keptPictures[info];
        kept.type = info->getNType();
        kept.name = info->getSzName();
        kept.ownPicture = std::move(ownPicture);
        kept.filesGeneration = files.generation;
        kept.image = image;
    }
    if (!texture && cache->hasPicture(file)) texture = cache->addImage(file);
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
// A fill asks for a few records dozens of times: a short list looked through is quicker than a map, and keeps
// its room from batch to batch.
std::vector<std::pair<const SymbolInfo*, BatchedPicture>> g_batchedPictures;

Texture2D* pictureFor(const SymbolInfo* info, bool& placeholder) {
    if (!g_pictureBatchOpen) return lookUpPicture(info, placeholder);
    auto it = std::find_if(g_batchedPictures.begin(), g_batchedPictures.end(),
                           [info](const std::pair<const SymbolInfo*, BatchedPicture>& e) { return e.first == info; });
    if (it == g_batchedPictures.end()) {
        BatchedPicture picture;
        picture.texture = lookUpPicture(info, picture.placeholder);
        if (picture.texture) picture.texture->retain();
        g_batchedPictures.emplace_back(info, picture);
        it = g_batchedPictures.end() - 1;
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
    g_symbolFiles.checkedInBatch = false;
}

void SymbolSprite::preloadPictures(const Array* infos) {
    if (!infos) return;
    std::vector<std::string> files;
    for (size_t i = 0; i < infos->count(); ++i) {
        if (const auto* info = dynamic_cast<const SymbolInfo*>(infos->objectAtIndex(i))) {
            files.push_back(imageFileForSymbol(info));
        }
    }
    TextureCache::getInstance()->preloadImages(files);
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
    return fileForSymbol(info, currentSymbolFiles(), nullptr);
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
    // Opaque as a picture off the screen is made: the stage's own opacity (when it cascades) is not taken in.
    // Most pictures are opaque already, and then nothing is asked of their parent.
    if (m_sprite->getOpacity() != 255) m_sprite->setOpacity(255);
    if (m_sprite->getDisplayedOpacity() != 255) m_sprite->updateDisplayedOpacity(255);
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
