#pragma once
// The textures of the game, keyed by the full path of their file (or by the key a decoded picture was
// added under). The cache owns one reference to each texture; sprites retain what they show.
//
// A lookup re-checks the file: when its size or modification time changed since it was read (the game
// rewrites downloaded pictures under the same name), the picture is read again and replaces the old one
// in the same texture object; a file that has gone since drops out of the cache and the lookup answers
// nullptr. Placeholders (pictures the package manifest lists, see FileUtils) are cached like files and
// replaced by the real picture once its file appears. A lookup looks at the disk once (the file's stamp),
// except for a picture read from the package, whose files do not change while the game runs: a lookup
// of it, and of a picture remembered as missing by its package name, makes no system call.
//
// A picture that cannot be loaded is remembered as missing under the name it was asked by, so that asking
// again (an animation's frames every spin) costs no search and no decoding: until the file utilities'
// resolutions change (search paths, package root, manifest, placeholder mode, a purge) or
// removeAllTextures; an absolute path (a download below the writable folder) is stamped again, so a
// downloaded picture shows as soon as its file is there.
//
// The pictures that no node holds (those of a screen gone, a popup closed, a preload not shown yet) are
// bounded by bytes: at the end of a frame (Director::mainLoop calls trimToByteLimit after the frame's
// autorelease pool is emptied) the cache drops, least recently asked for first, the textures read from a
// file that nothing but the cache holds, until those left fit the limit. A dropped picture is read again
// from its file when it is next asked for, the same picture as before; pictures added from memory
// (addUIImage) have no file to come back from and are never dropped this way, nor are the pictures of
// preloadImages, which a screen still to come asks for, but both count against the limit. A preload is kept
// until a node first shows it (its screen has come), or, when it was made inside a preload scope (a machine's
// spin-end popups, which may open at every spin), until the scope is released (the machine goes);
// removeUnusedTextures drops it either way. The pictures on the screen count against nothing: a screen holding
// more than the limit keeps its own and the limit's worth of others, so that a picture asked for again soon
// (a popup opened twice) is not decoded twice.
//
// Game-thread only, except that the decoding of addImageAsync happens on the cache's worker threads (Image
// and FileUtils are safe there; a few workers decode at once, as a screen's preloads are many pictures);
// each result is handed back through the scheduler's run-on-game-thread queue, in the order the requests
// were made whatever order they finish in, so the callback always comes in a later frame and in the same
// frame and order on every run. The app's close stops and joins the workers (shutdownWorkers), so that no
// decoding still runs while the process ends.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Selectors.h"
#include "renderer/Texture2D.h"

namespace qx {

class Image;
class Ref;
class Scheduler;

class TextureCache {
    struct Entry;

public:
    static TextureCache* getInstance();

    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A package name or an absolute path. nullptr (logged) when the file is missing or undecodable.
    Texture2D* addImage(const std::string& path);
    // Whether the name leads to a cached texture, a file or a listed picture, without loading anything or
    // logging: what a caller asks before addImage when a missing picture is expected (a machine without its
    // own symbol pictures). A name found missing is remembered the same way as a failed load.
    bool hasPicture(const std::string& path);
    // The texture of the name when it is loaded and its file is unchanged (one look at the file), else
    // nullptr; never loads nor logs. What a caller asking for the same pictures again and again tries first.
    Texture2D* loadedImage(const std::string& path);

    // loadedImage's answer for a name, kept by a caller that asks for the same name again and again (a reel
    // fill): only a picture of the package, whose file never changes, is kept. It holds no reference: the
    // entry it points at is only looked at while the cache's change count is the one it was kept under, and
    // every entry taken out moves that count (a node of the map stays where it is until it is taken out).
    class KeptImage {
    public:
        bool empty() const { return _entry == nullptr; }

    private:
        friend class TextureCache;
        Entry* _entry = nullptr;
        uint64_t _changes = 0;
        uint64_t _resolutions = 0;
    };
    // loadedImage, and when the answer is a picture of the package, `kept` remembers it (else it is emptied).
    Texture2D* loadedImage(const std::string& path, KeptImage& kept);
    // What loadedImage of the kept name answers now, as it would (the texture marked as used), while nothing
    // in the cache and no resolution of the file utilities changed since it was kept; else nullptr, and the
    // caller asks loadedImage again.
    Texture2D* keptImage(const KeptImage& kept);

    // Loads on the worker, then calls (target->*selector)(texture) on the game thread in a later frame,
    // with nullptr when the picture cannot be loaded. The target is retained until then.
    void addImageAsync(const std::string& path, Ref* target, SEL_CallFuncO selector);
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);
    // Has the worker decode the pictures of these names that are not loaded yet, without a callback: for a
    // screen that opens in the middle of play (a popup at a spin's end), whose pictures would otherwise be
    // decoded in the frame that shows it. Names that lead to no picture are skipped without a log line, and
    // so are pictures a preload asked for that are not filed yet. A request is decoded and filed in the
    // default pixel format at its asking, as addImage would make the texture then: a preload asked while it
    // is RGB565 (a screen's large opaque background) gives the same 16-bit picture as its screen's addImage.
    void preloadImages(const std::vector<std::string>& paths);
    // preloadImages, then calls back on the game thread once those pictures are in: the call is handed back
    // after every request made before it, in the frame the last of them is (the next frame when there is
    // nothing to decode, or on the host, which lets the workers finish before each frame). A picture that
    // cannot be decoded holds nothing up.
    void preloadImagesThen(const std::vector<std::string>& paths, std::function<void()> callback);
    // The preloads made from beginPreloadScope to endPreloadScope stay through the bound, shown or not, until
    // releasePreloads of the scope returned; then they are bound like any picture no node holds. Scopes do
    // not nest: a begin inside a scope starts a new one. resumePreloadScope opens again a scope not released yet,
    // so that preloads made at different times (a spin's popups, asked for as the reels start and as they stop)
    // are released together.
    uint64_t beginPreloadScope();
    void resumePreloadScope(uint64_t scope) { _preloadScope = scope; }
    void endPreloadScope() { _preloadScope = 0; }
    void releasePreloads(uint64_t scope);
    // Blocks until the worker has decoded every request made so far (their callbacks still wait for the
    // next frame). For the host's end of run and for tests.
    void waitForAsyncLoads();
    // The pictures addImage decoded on its caller's thread so far, and the last of them: what the host names
    // in a long frame (a picture decoded there is one no preload reached). A picture asked for since the last
    // waitForAsyncLoads and built with before it counts too, whether a worker had it in hand by then or not:
    // the count is the same on every run, whatever the workers' pace. A name that leads to no file is read by
    // no one and not counted.
    uint64_t decodesInPlace() const { return _decodesInPlace; }
    const std::string& lastDecodedInPlace() const { return _lastDecodedInPlace; }
    // Lets the workers decode what they were given, then stops and joins them; a later request starts new ones.
    // The callbacks of those pictures still wait for the next frame, in the order they were asked for.
    void shutdownWorkers();

    // A picture made in memory, cached under the key. An existing key keeps its texture and returns it.
    // An empty key gives an uncached, autoreleased texture.
    Texture2D* addUIImage(Image* image, const std::string& key);

    // By key as given, else by the key's full path. No file check and no loading.
    Texture2D* textureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // After a lost graphics context: every texture with a file reads it again (a texture whose file
    // cannot be read any more keeps its picture); pictures added from memory keep theirs.
    void reloadAllTextures();

    size_t getTextureCount() const { return _textures.size(); }
    // The bytes of the decoded pictures the cache holds (held by nodes or not); placeholders have none.
    size_t getTotalBytes() const { return _bytes; }
    // The bound trimToByteLimit keeps the pictures no node holds to; 0 keeps every picture (no bound).
    void setByteLimit(size_t bytes) {
        _byteLimit = bytes;
        _bytesAtLastTrim = 0;
    }
    size_t getByteLimit() const { return _byteLimit; }
    static constexpr size_t kDefaultByteLimit = 8u * 1024u * 1024u;
    // While the pictures do not grow, trimToByteLimit looks again only this often.
    static constexpr int kTrimIntervalFrames = 30;
    // Drops the least recently asked for textures read from a file that only the cache holds while those
    // are over the limit (at most one look over the cache a frame). Returns how many it dropped.
    size_t trimToByteLimit();
    // Has the next frame's end look at the bound whether or not the pictures grew since the last look: for a screen
    // about to give way to another (a screen change's cover), so that what it let go is dropped before the next
    // screen decodes its own pictures beside it.
    void trimAtFrameEnd() { _bytesAtLastTrim = 0; }
    // How many textures trimToByteLimit has dropped since the start (a count for tests and benchmarks).
    size_t getTrimmedCount() const { return _trimmed; }
    // One line per texture: key, pixel size, references.
    std::string getCachedTextureInfo() const;

private:
    struct FileStamp {
        bool exists = false;
        int64_t size = -1;
        int64_t mtimeNs = 0;
        // An atomic replace (new file renamed over the old) shows even when size and time match.
        uint64_t inode = 0;
        bool operator==(const FileStamp& o) const {
            return exists == o.exists && size == o.size && mtimeNs == o.mtimeNs && inode == o.inode;
        }
    };
    struct Missing {
        // The file utilities' resolution generation when the name did not load.
        uint64_t generation = 0;
        // For an absolute path: its file then (none, or one that did not decode).
        FileStamp stamp;
    };
    struct Entry {
        Texture2D* texture = nullptr;
        bool fromFile = false;
        bool placeholder = false;
        // Read from a file of the package (FileUtils::isPackageFile), which does not change: a lookup
        // takes it without a look at the disk.
        bool packaged = false;
        FileStamp stamp;
        // The bytes of its picture when it was put in (kept so that a replaced picture is counted right).
        size_t bytes = 0;
        // The use clock at its last lookup: the smallest goes first when the cache trims.
        uint64_t lastUse = 0;
        // Preloaded (preloadImages): never dropped by the bound; until shown, or with a scope until it is
        // released.
        bool pinned = false;
        uint64_t pinScope = 0;
    };
    struct Request {
        std::string fullPath;
        Scheduler* scheduler = nullptr;
        std::function<void(Texture2D*)> callback;
        // The default pixel format when it was asked: the texture it is filed as.
        Texture2D::PixelFormat format = Texture2D::PixelFormat::DEFAULT;
        // Its place in the order of requests: results are handed over in this order.
        uint64_t sequence = 0;
    };
    // A decoded request waiting for the ones before it to be handed over.
    struct Decoded {
        Request request;
        Image* image = nullptr;
        FileStamp stamp;
    };

    static FileStamp stampOf(const std::string& fullPath);
    static bool isPackaged(const std::string& fullPath, bool placeholder, const FileStamp& stamp);
    // Whether a remembered miss of the name still holds: same resolutions, and for an absolute path the
    // same file (or none) as then.
    static bool stillMissing(const std::string& path, const Missing& missing, uint64_t generation);
    // Whether a file that is not there is a listed picture (placeholder mode).
    static bool isListed(const std::string& fullPath);
    // The cached entry, reloaded when its file changed; end() when it is gone.
    std::unordered_map<std::string, Entry>::iterator freshEntry(const std::string& fullPath);
    std::unordered_map<std::string, Entry>::iterator freshEntry(const std::string& fullPath, const FileStamp& stamp);
    Texture2D* insertFromFile(const std::string& fullPath, Image* image, const FileStamp& stamp);
    void finishAsync(const std::string& fullPath, Image* image, const FileStamp& stamp, Texture2D::PixelFormat format,
                     const std::function<void(Texture2D*)>& callback);
    void eraseEntry(std::unordered_map<std::string, Entry>::iterator it);
    // Sets the entry's picture bytes from its texture's picture, keeping the total.
    void recount(Entry& entry);
    // The entry's texture, marked as used now. A preload without a scope has served once a screen asks for it.
    Texture2D* touched(Entry& entry) {
        entry.lastUse = ++_useClock;
        if (entry.pinScope == 0) entry.pinned = false;
        return entry.texture;
    }
    void workerLoop();
    // trimToByteLimit's pass over the cache, made now.
    size_t trimUnheld();
    // Queues the request and starts the workers on the first; under the queue's mutex.
    void enqueueLocked(Request request);
    // Hands over, in order, every decoded request whose turn has come; under the queue's mutex.
    void handOverLocked();
    // The picture of the path when a worker is decoding it at the moment: waits for it rather than decoding
    // it again (the loading scene's pictures, asked for at the launch's start, are built with soon after).
    // A new reference, or nullptr when no worker has the path in hand, the file is not the one stamped or the
    // picture is in 16 bits and `rgb565` does not ask for them.
    // `askedLately` tells whether the path was asked for since the last waitForAsyncLoads.
    Image* takeDecodingNow(const std::string& fullPath, FileStamp* stamp, bool rgb565, bool* askedLately);

    std::unordered_map<std::string, Entry> _textures;
    std::unordered_map<std::string, Missing> _missing;
    // Grows at every entry put in, replaced, read again or taken out, and at every change of the names found
    // missing or absent: a kept lookup (KeptImage) stands while it is the same.
    uint64_t _changes = 0;
    uint64_t _decodesInPlace = 0;
    std::string _lastDecodedInPlace;
    // Names hasPicture found nothing for (kept apart: addImage still loads and reports such a name).
    std::unordered_map<std::string, Missing> _absent;
    size_t _bytes = 0;
    size_t _byteLimit = kDefaultByteLimit;
    uint64_t _useClock = 0;
    size_t _trimmed = 0;
    // The preload scope open now (0: none), the last one given, and the scope of each preload not filed yet
    // (a path whose scope was released meanwhile is not there: it comes unpinned).
    uint64_t _preloadScope = 0;
    uint64_t _lastPreloadScope = 0;
    std::unordered_map<std::string, uint64_t> _preloadScopeOf;
    // The total at the last look, and the frames since one.
    size_t _bytesAtLastTrim = 0;
    int _framesSinceTrim = 0;

    std::mutex _queueMutex;
    std::condition_variable _queueChanged;
    std::deque<Request> _queue;
    std::unordered_map<uint64_t, Decoded> _decoded;
    uint64_t _nextSequence = 0;
    uint64_t _nextHandOver = 0;
    int _workersBusy = 0;
    bool _workersStopping = false;
    // The paths the workers are decoding, and the pictures they decoded that are not handed over yet (one
    // reference each), for takeDecodingNow.
    std::unordered_map<std::string, int> _decodingNow;
    std::unordered_map<std::string, std::pair<Image*, FileStamp>> _decodedNotHandedOver;
    // The paths asked for since the last waitForAsyncLoads and not handed over yet.
    std::unordered_set<std::string> _askedLately;
    std::vector<std::thread> _workers;
};

}  // namespace qx
