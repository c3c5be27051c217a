#include "renderer/TextureCache.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "base/Director.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "renderer/Image.h"
#include "renderer/MissingPictureLog.h"
#include "renderer/Texture2D.h"

namespace qx {
namespace {

// The most pictures decoded at once.
constexpr unsigned kDecodeWorkers = 4;

// A new image with the file's picture (or its placeholder), owned by the caller; nullptr when it fails. For a
// texture of RGB565 an opaque picture is read straight into it.
Image* loadImage(const std::string& fullPath, bool rgb565 = false) {
    Image* image = new (std::nothrow) Image();
    if (image && image->initWithImageFile(fullPath, rgb565)) return image;
    QX_SAFE_RELEASE(image);
    return nullptr;
}

}  // namespace

TextureCache* TextureCache::getInstance() {
    // Never destroyed: game objects released by static destructors at exit may still hold its textures.
    static TextureCache* instance = new TextureCache();
    return instance;
}

TextureCache::FileStamp TextureCache::stampOf(const std::string& fullPath) {
    FileStamp stamp;
    if (!FileUtils::isAbsolutePath(fullPath)) return stamp;
    const FileUtils::FileInfo info = FileUtils::getInstance()->fileInfo(fullPath);
    if (!info.exists || info.folder) return stamp;
    stamp.exists = true;
    stamp.size = info.size;
    stamp.mtimeNs = info.mtimeNs;
    stamp.inode = info.inode;
    return stamp;
}

void TextureCache::eraseEntry(std::unordered_map<std::string, Entry>::iterator it) {
    Texture2D* texture = it->second.texture;
    _bytes -= it->second.bytes;
    _textures.erase(it);
    ++_changes;
    QX_SAFE_RELEASE(texture);
}

bool TextureCache::isPackaged(const std::string& fullPath, bool placeholder, const FileStamp& stamp) {
    // A placeholder waits for its file to appear: it is stamped at each lookup.
    return !placeholder && stamp.exists && FileUtils::getInstance()->isPackageFile(fullPath);
}

bool TextureCache::isListed(const std::string& fullPath) {
    return FileUtils::getInstance()->isPlaceholderMode() &&
           PackageManifest::getInstance()->findImageForPath(fullPath, nullptr, nullptr);
}

std::unordered_map<std::string, TextureCache::Entry>::iterator TextureCache::freshEntry(const std::string& fullPath) {
    auto it = _textures.find(fullPath);
    if (it == _textures.end() || !it->second.fromFile || it->second.packaged) return it;
    return freshEntry(fullPath, stampOf(fullPath));
}

std::unordered_map<std::string, TextureCache::Entry>::iterator TextureCache::freshEntry(const std::string& fullPath,
                                                                                        const FileStamp& stamp) {
    auto it = _textures.find(fullPath);
    if (it == _textures.end()) return it;
    Entry& entry = it->second;
    if (!entry.fromFile) return it;
    if (stamp.exists && stamp == entry.stamp) return it;
    if (!stamp.exists && entry.placeholder && isListed(fullPath)) return it;

    Image* image = loadImage(fullPath, entry.texture->getPixelFormat() == Texture2D::PixelFormat::RGB565);
    if (!image) {
        log("TextureCache: %s is gone or unreadable, dropped from the cache", fullPath.c_str());
        eraseEntry(it);
        return _textures.end();
    }
    entry.texture->setImage(image);
    recount(entry);
    entry.placeholder = image->isPlaceholder();
    entry.packaged = isPackaged(fullPath, entry.placeholder, stamp);
    entry.stamp = stamp;
    ++_changes;
    image->release();
    return it;
}

Texture2D* TextureCache::insertFromFile(const std::string& fullPath, Image* image, const FileStamp& stamp) {
    Texture2D* texture = new (std::nothrow) Texture2D();
    if (!texture || !texture->initWithImage(image)) {
        QX_SAFE_RELEASE(texture);
        return nullptr;
    }
    texture->setName(fullPath);
    Entry entry;
    entry.texture = texture;
    entry.fromFile = true;
    entry.placeholder = image->isPlaceholder();
    entry.packaged = isPackaged(fullPath, entry.placeholder, stamp);
    entry.stamp = stamp;
    touched(entry);
    recount(entry);
    _textures[fullPath] = entry;
    ++_changes;
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("TextureCache::addImage - empty name");
        return nullptr;
    }
    FileUtils* files = FileUtils::getInstance();
    const uint64_t generation = files->getResolutionGeneration();
    auto missing = _missing.find(path);
    if (missing != _missing.end()) {
        if (stillMissing(path, missing->second, generation)) return nullptr;
        _missing.erase(missing);
        ++_changes;
    }

    // Stamped before reading: a file rewritten while it is decoded is read again at the next lookup.
    std::string fullPath = files->cachedFullPathForFilename(path);
    auto known = _textures.find(fullPath);
    if (known != _textures.end() && known->second.packaged) return touched(known->second);
    FileStamp stamp = stampOf(fullPath);
    if (!stamp.exists && FileUtils::isAbsolutePath(fullPath) && !isListed(fullPath) && fullPath != path) {
        // The file the name led to has gone: the name is looked for again.
        fullPath = files->fullPathForFilename(path);
        stamp = stampOf(fullPath);
    }
    auto it = freshEntry(fullPath, stamp);
    if (it != _textures.end()) return touched(it->second);

    const bool rgb565 = Texture2D::getDefaultAlphaPixelFormat() == Texture2D::PixelFormat::RGB565;
    bool askedLately = false;
    Image* image = takeDecodingNow(fullPath, &stamp, rgb565, &askedLately);
    if (!image || askedLately) {
        if (!image) image = loadImage(fullPath, rgb565);
        // A name that leads to no file reads nothing: only a picture read here (or a file that would not
        // decode) counts.
        if (image || stamp.exists) {
            ++_decodesInPlace;
            _lastDecodedInPlace = path;
        }
    }
    if (!image) {
        if (MissingPictureLog::firstReport("TextureCache::addImage", path)) {
            log("TextureCache::addImage - cannot load \"%s\"", path.c_str());
        }
        _missing[path] = Missing{generation, FileUtils::isAbsolutePath(path) ? stampOf(path) : FileStamp()};
        ++_changes;
        return nullptr;
    }
    Texture2D* texture = insertFromFile(fullPath, image, stamp);
    image->release();
    return texture;
}

bool TextureCache::stillMissing(const std::string& path, const Missing& missing, uint64_t generation) {
    return missing.generation == generation && (!FileUtils::isAbsolutePath(path) || stampOf(path) == missing.stamp);
}

Texture2D* TextureCache::loadedImage(const std::string& path, KeptImage& kept) {
    kept = KeptImage();
    // Read first: a resolution that changes during the lookup leaves the kept answer stale at once.
    const uint64_t resolutions = FileUtils::getInstance()->getResolutionGeneration();
    if (path.empty() || _missing.count(path)) return nullptr;
    const std::string fullPath = FileUtils::getInstance()->cachedFullPathForFilename(path);
    auto known = _textures.find(fullPath);
    if (known != _textures.end() && known->second.packaged) {
        kept._entry = &known->second;
        kept._changes = _changes;
        kept._resolutions = resolutions;
        return touched(known->second);
    }
    const FileStamp stamp = stampOf(fullPath);
    // A file gone is addImage's to resolve again; only a listed stand-in stays without one.
    if (!stamp.exists && !isListed(fullPath)) return nullptr;
    auto it = freshEntry(fullPath, stamp);
    return it != _textures.end() ? touched(it->second) : nullptr;
}

Texture2D* TextureCache::keptImage(const KeptImage& kept) {
    if (!kept._entry || kept._changes != _changes ||
        kept._resolutions != FileUtils::getInstance()->getResolutionGeneration()) {
        return nullptr;
    }
    // The same count: the entry has not been taken out since (which moves it), so it is where it was.
    return touched(*kept._entry);
}

Texture2D* TextureCache::loadedImage(const std::string& path) {
    KeptImage unused;
    return loadedImage(path, unused);
}

bool TextureCache::hasPicture(const std::string& path) {
    if (path.empty()) return false;
    FileUtils* files = FileUtils::getInstance();
    const uint64_t generation = files->getResolutionGeneration();
    auto absent = _absent.find(path);
    if (absent != _absent.end()) {
        if (stillMissing(path, absent->second, generation)) return false;
        _absent.erase(absent);
        ++_changes;
    }
    if (files->isFileExist(path)) return true;
    _absent[path] = Missing{generation, FileUtils::isAbsolutePath(path) ? stampOf(path) : FileStamp()};
    ++_changes;
    return false;
}

void TextureCache::addImageAsync(const std::string& path, Ref* target, SEL_CallFuncO selector) {
    if (!target || !selector) {
        addImageAsync(path, std::function<void(Texture2D*)>());
        return;
    }
    target->retain();
    addImageAsync(path, [target, selector](Texture2D* texture) {
        (target->*selector)(texture);
        target->release();
    });
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    const std::string fullPath = path.empty() ? path : FileUtils::getInstance()->fullPathForFilename(path);

    auto it = path.empty() ? _textures.end() : freshEntry(fullPath);
    if (it != _textures.end()) {
        // Already loaded: still answered in a later frame, as callers expect of an asynchronous load.
        Texture2D* texture = touched(it->second);
        texture->retain();
        scheduler->runOnGameThread([texture, callback]() {
            if (callback) callback(texture);
            texture->release();
        });
        return;
    }

    std::lock_guard<std::mutex> lock(_queueMutex);
    enqueueLocked(Request{fullPath, scheduler, std::move(callback), Texture2D::getDefaultAlphaPixelFormat()});
}

void TextureCache::preloadImages(const std::vector<std::string>& paths) {
    FileUtils* files = FileUtils::getInstance();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::vector<std::string> wanted;
    for (const std::string& path : paths) {
        if (path.empty() || _missing.count(path) || !files->isFileExist(path)) continue;
        std::string fullPath = files->fullPathForFilename(path);
        auto known = _textures.find(fullPath);
        if (known != _textures.end()) {
            Entry& entry = known->second;
            // A scoped pin outlasts one until shown; the newest scope keeps it.
            if (!entry.pinned || _preloadScope != 0) entry.pinScope = _preloadScope;
            entry.pinned = true;
            continue;
        }
        auto scope = _preloadScopeOf.emplace(fullPath, _preloadScope).first;
        if (_preloadScope != 0) scope->second = _preloadScope;
        wanted.push_back(std::move(fullPath));
    }
    if (wanted.empty()) return;
    // Room first: the pictures a screen just left are let go before the new ones are decoded beside them (a
    // machine opened from a map of several large chapters).
    if (_byteLimit != 0 && _bytes > _byteLimit) trimUnheld();
    const Texture2D::PixelFormat format = Texture2D::getDefaultAlphaPixelFormat();
    std::lock_guard<std::mutex> lock(_queueMutex);
    for (std::string& fullPath : wanted) {
        // Asked for ahead already and not filed yet: one decode is enough.
        const bool pending = _decodingNow.count(fullPath) || _decodedNotHandedOver.count(fullPath) ||
                             std::any_of(_queue.begin(), _queue.end(), [&fullPath](const Request& r) {
                                 return !r.callback && r.fullPath == fullPath;
                             });
        if (!pending) enqueueLocked(Request{std::move(fullPath), scheduler, nullptr, format});
    }
}

void TextureCache::preloadImagesThen(const std::vector<std::string>& paths, std::function<void()> callback) {
    preloadImages(paths);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // A request for no picture: the workers pass it on at once, and the hand-over's order puts it after
    // the pictures asked for before it.
    std::lock_guard<std::mutex> lock(_queueMutex);
    enqueueLocked(Request{std::string(), scheduler, [callback = std::move(callback)](Texture2D*) {
                              if (callback) callback();
                          }});
}

void TextureCache::enqueueLocked(Request request) {
    request.sequence = _nextSequence++;
    if (!request.fullPath.empty()) _askedLately.insert(request.fullPath);
    _queue.push_back(std::move(request));
    if (_workers.empty()) {
        // A few, not one per core: the game thread and the request workers want theirs too.
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned count = std::max(1u, std::min(kDecodeWorkers, cores > 1 ? cores - 1 : 1u));
        for (unsigned i = 0; i < count; ++i) _workers.emplace_back([this]() { workerLoop(); });
    }
    _queueChanged.notify_all();
}

void TextureCache::handOverLocked() {
    for (auto it = _decoded.find(_nextHandOver); it != _decoded.end(); it = _decoded.find(_nextHandOver)) {
        Decoded done = std::move(it->second);
        _decoded.erase(it);
        ++_nextHandOver;
        const std::string fullPath = done.request.fullPath;
        Image* image = done.image;
        const FileStamp stamp = done.stamp;
        const Texture2D::PixelFormat format = done.request.format;
        auto callback = std::move(done.request.callback);
        done.request.scheduler->runOnGameThread([this, fullPath, image, stamp, format, callback]() {
            finishAsync(fullPath, image, stamp, format, callback);
        });
    }
}

Image* TextureCache::takeDecodingNow(const std::string& fullPath, FileStamp* stamp, bool rgb565, bool* askedLately) {
    std::unique_lock<std::mutex> lock(_queueMutex);
    *askedLately = _askedLately.count(fullPath) != 0;
    if (!_decodingNow.count(fullPath) && !_decodedNotHandedOver.count(fullPath)) return nullptr;
    _queueChanged.wait(lock, [this, &fullPath]() { return !_decodingNow.count(fullPath); });
    auto it = _decodedNotHandedOver.find(fullPath);
    // A file changed since that decode is read again.
    if (it == _decodedNotHandedOver.end() || !(it->second.second == *stamp)) return nullptr;
    Image* image = it->second.first;
    // A 32-bit picture is reduced for a 16-bit texture; the other way round it is decoded again.
    if (image->isRgb565() && !rgb565) return nullptr;
    image->retain();
    *stamp = it->second.second;
    return image;
}

void TextureCache::workerLoop() {
    for (;;) {
        Decoded done;
        {
            std::unique_lock<std::mutex> lock(_queueMutex);
            _queueChanged.wait(lock, [this]() { return !_queue.empty() || _workersStopping; });
            if (_queue.empty()) return;
            done.request = std::move(_queue.front());
            _queue.pop_front();
            ++_workersBusy;
            ++_decodingNow[done.request.fullPath];
        }
        done.stamp = stampOf(done.request.fullPath);
        done.image = done.request.fullPath.empty()
                         ? nullptr
                         : loadImage(done.request.fullPath, done.request.format == Texture2D::PixelFormat::RGB565);
        {
            std::lock_guard<std::mutex> lock(_queueMutex);
            const std::string& fullPath = done.request.fullPath;
            auto decoding = _decodingNow.find(fullPath);
            if (--decoding->second == 0) _decodingNow.erase(decoding);
            if (done.image) {
                done.image->retain();
                auto& kept = _decodedNotHandedOver[fullPath];
                if (kept.first) kept.first->release();
                kept = {done.image, done.stamp};
            }
            const uint64_t sequence = done.request.sequence;
            _decoded.emplace(sequence, std::move(done));
            handOverLocked();
            --_workersBusy;
        }
        _queueChanged.notify_all();
    }
}

void TextureCache::finishAsync(const std::string& fullPath, Image* image, const FileStamp& stamp,
                               Texture2D::PixelFormat format, const std::function<void(Texture2D*)>& callback) {
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        auto kept = _decodedNotHandedOver.find(fullPath);
        if (kept != _decodedNotHandedOver.end() && kept->second.first == image) {
            image->release();
            _decodedNotHandedOver.erase(kept);
        }
        _askedLately.erase(fullPath);
    }
    Texture2D* texture = nullptr;
    if (fullPath.empty()) {
        // preloadImagesThen's turn: nothing was to be decoded.
    } else if (!image) {
        if (MissingPictureLog::firstReport("TextureCache::addImageAsync", fullPath)) {
            log("TextureCache::addImageAsync - cannot load \"%s\"", fullPath.c_str());
        }
    } else {
        // Filed in the format it was asked in, whatever the default is at its hand-over.
        const Texture2D::PixelFormat current = Texture2D::getDefaultAlphaPixelFormat();
        Texture2D::setDefaultAlphaPixelFormat(format);
        auto it = _textures.find(fullPath);
        if (it == _textures.end()) {
            texture = insertFromFile(fullPath, image, stamp);
        } else {
            // Loaded meanwhile by another request: a lookup settles which picture is current.
            it = freshEntry(fullPath);
            texture = it != _textures.end() ? touched(it->second) : insertFromFile(fullPath, image, stamp);
        }
        Texture2D::setDefaultAlphaPixelFormat(current);
        image->release();
    }
    // A preload (no callback) is for a screen still to come: kept through the cache's bound, unless its scope
    // was released before it came.
    auto scope = callback ? _preloadScopeOf.end() : _preloadScopeOf.find(fullPath);
    if (scope != _preloadScopeOf.end()) {
        if (texture) {
            Entry& entry = _textures[fullPath];
            entry.pinned = true;
            entry.pinScope = scope->second;
        }
        _preloadScopeOf.erase(scope);
    }
    if (texture) texture->retain();
    if (callback) callback(texture);
    QX_SAFE_RELEASE(texture);
}

void TextureCache::waitForAsyncLoads() {
    std::unique_lock<std::mutex> lock(_queueMutex);
    _queueChanged.wait(lock, [this]() { return _queue.empty() && _workersBusy == 0; });
    _askedLately.clear();
}

void TextureCache::shutdownWorkers() {
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_workers.empty()) return;
        _workersStopping = true;
        workers.swap(_workers);
    }
    _queueChanged.notify_all();
    // Each worker leaves once the queue is empty; the last decode to finish hands over whatever waited on it,
    // so every request made so far is handed back, in order, before the join returns.
    for (std::thread& worker : workers) worker.join();
    std::lock_guard<std::mutex> lock(_queueMutex);
    _workersStopping = false;
}

Texture2D* TextureCache::addUIImage(Image* image, const std::string& key) {
    if (!image) {
        log("TextureCache::addUIImage - no picture for \"%s\"", key.c_str());
        return nullptr;
    }
    if (!key.empty()) {
        auto it = _textures.find(key);
        if (it != _textures.end()) return it->second.texture;
    }
    Texture2D* texture = new (std::nothrow) Texture2D();
    if (!texture || !texture->initWithImage(image)) {
        QX_SAFE_RELEASE(texture);
        return nullptr;
    }
    if (key.empty()) {
        texture->autorelease();
        return texture;
    }
    texture->setName(key);
    Entry entry;
    entry.texture = texture;
    touched(entry);
    recount(entry);
    _textures[key] = entry;
    ++_changes;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    auto it = _textures.find(key);
    if (it == _textures.end()) it = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    return it == _textures.end() ? nullptr : it->second.texture;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second.texture == texture) {
            eraseEntry(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (key.empty()) return;
    auto it = _textures.find(key);
    if (it == _textures.end()) it = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    if (it != _textures.end()) eraseEntry(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.texture->getReferenceCount() == 1) {
            auto next = std::next(it);
            eraseEntry(it);
            it = next;
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, Entry> textures;
    textures.swap(_textures);
    _bytes = 0;
    _bytesAtLastTrim = 0;
    for (auto& e : textures) QX_SAFE_RELEASE(e.second.texture);
    _missing.clear();
    _absent.clear();
    ++_changes;
    MissingPictureLog::forget();
}

void TextureCache::reloadAllTextures() {
    for (auto& e : _textures) {
        Entry& entry = e.second;
        if (!entry.fromFile) continue;
        const FileStamp stamp = stampOf(e.first);
        Image* image = loadImage(e.first);
        if (!image) {
            log("TextureCache::reloadAllTextures - cannot read %s again, keeping its picture", e.first.c_str());
            continue;
        }
        entry.texture->setImage(image);
        recount(entry);
        entry.placeholder = image->isPlaceholder();
        entry.stamp = stamp;
        ++_changes;
        image->release();
    }
}

uint64_t TextureCache::beginPreloadScope() {
    _preloadScope = ++_lastPreloadScope;
    return _preloadScope;
}

void TextureCache::releasePreloads(uint64_t scope) {
    if (scope == 0) return;
    if (_preloadScope == scope) _preloadScope = 0;
    for (auto& e : _textures) {
        if (e.second.pinned && e.second.pinScope == scope) {
            e.second.pinned = false;
            e.second.pinScope = 0;
        }
    }
    for (auto it = _preloadScopeOf.begin(); it != _preloadScopeOf.end();) {
        it = it->second == scope ? _preloadScopeOf.erase(it) : std::next(it);
    }
    // The next frame's end looks at the cache again.
    _bytesAtLastTrim = 0;
}

void TextureCache::recount(Entry& entry) {
    const Image* image = entry.texture ? entry.texture->getImage() : nullptr;
    const size_t bytes = image ? image->getByteCount() : 0;
    _bytes = _bytes - entry.bytes + bytes;
    entry.bytes = bytes;
}

size_t TextureCache::trimToByteLimit() {
    // Under the limit in all, the pictures no node holds are too.
    if (_byteLimit == 0 || _bytes <= _byteLimit) return 0;
    // A look costs a pass over the cache: made when the pictures grew since the last one, else once every
    // kTrimIntervalFrames frames (a node letting go of its picture is not seen otherwise).
    if (_bytes <= _bytesAtLastTrim && ++_framesSinceTrim < kTrimIntervalFrames) return 0;
    return trimUnheld();
}

size_t TextureCache::trimUnheld() {
    _framesSinceTrim = 0;
    // Only what a file can give back, and only what no node, frame or caller holds; the kept ones count.
    std::vector<std::pair<uint64_t, std::string>> candidates;
    size_t unheld = 0;
    for (const auto& e : _textures) {
        const Entry& entry = e.second;
        if (entry.texture->getReferenceCount() > 1) continue;
        unheld += entry.bytes;
        if (entry.fromFile && !entry.pinned && entry.bytes > 0) candidates.emplace_back(entry.lastUse, e.first);
    }
    std::sort(candidates.begin(), candidates.end());
    size_t dropped = 0;
    for (const auto& candidate : candidates) {
        if (unheld <= _byteLimit) break;
        auto it = _textures.find(candidate.second);
        unheld -= it->second.bytes;
        eraseEntry(it);
        ++dropped;
    }
    _bytesAtLastTrim = _bytes;
    _trimmed += dropped;
    return dropped;
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    char line[64];
    for (const auto& e : _textures) {
        const Texture2D* t = e.second.texture;
        std::snprintf(line, sizeof line, " %dx%d refs %u%s\n", t->getPixelsWide(), t->getPixelsHigh(),
                      t->getReferenceCount(), e.second.placeholder ? " placeholder" : "");
        info += "\"" + e.first + "\"" + line;
    }
    return info;
}

}  // namespace qx
