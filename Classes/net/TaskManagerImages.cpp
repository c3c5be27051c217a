// Banner files and the pictures the screens fetch by link (inbox, promotions, timed events, social-network
// profiles and friend pictures). Every file named from a link is named by LinkedFileNames, so a link can
// never place a file outside the folder of its kind nor onto a file the game keeps; and only a whole
// picture is ever saved.

#include <algorithm>
#include <string>

#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/LinkedFileNames.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/BannerDownloadManager.h"
#include "net/ContentManager.h"
#include "net/DownloadFileTask.h"
#include "net/LoadImageTask.h"
#include "net/LoadSpriteByUrl.h"
#include "net/NetHooks.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"

namespace {

constexpr int kFormatJpeg = static_cast<int>(qx::Image::Format::JPEG);

// A link as it may stand in a log line: without its query, which may carry a signature.
std::string shownLink(const std::string& url) {
    // Without a '?' find gives npos, the largest size_t, so min falls back to 200 characters;
    // substr then cuts at the end of a shorter link. A link with its '?' at position 60 is shown
    // as its first 60 characters.
    return url.substr(0, std::min(url.find('?'), size_t{200}));
}

// Null while there is no content manager, so callers must test the result.
BannerDownloadManager* bannerManager() {
    ContentManager* content = ContentManager::sharedContentManager();
    return content ? content->getBannerDownloadManager() : nullptr;
}

}  // namespace

// ---- banners -------------------------------------------------------------------------------------------

void TaskManager::downloadBanner(const std::string& url, const std::string& path, const std::string& tag) {
    if (url.empty() || path.empty()) {
        SmartLogger::log("Error: incorrect banner url for theme: '%s'", tag.c_str());
        return;
    }
    // The destination path and the tag go with the task and come back in the reply;
    // responseDownloadBanner keeps no other record of which banner it is handling.
    auto* task = new DownloadFileTask(url, path, tag, this, callfuncO_selector(TaskManager::responseDownloadBanner));
    getExecutor()->runTaskOnAuxThread(task, POOL_DOWNLOADS);
}

void TaskManager::responseDownloadBanner(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (!response) {
        SmartLogger::log("TaskManager::responseDownloadBanner - no reply");
        return;
    }
    const std::string& tag = response->getTag();
    // Done before the status is looked at, so that a failed download also stops counting as the
    // current one.
    if (BannerDownloadManager* banners = bannerManager()) banners->clearCurrentDownload(tag);

    // Stays false unless a write is accepted, so a bad status, a body that is no picture, an empty
    // path and a refused write all end in the failed event below. The signature check matters
    // because a server can send an error page with status 200.
    bool saved = false;
    if (response->getStatus() != 200) {
        SmartLogger::log("TaskManager::responseDownloadBanner - %s: status %lld", tag.c_str(),
                         static_cast<long long>(response->getStatus()));
    } else if (!LoadImageTask::hasPictureSignature(response->getBody())) {
        SmartLogger::log("TaskManager::responseDownloadBanner - %s: the answer is not a picture, not saved",
                         tag.c_str());
    } else {
        const std::string& path = response->getFilePath();
        const std::string& body = response->getBody();
        const size_t slash = path.find_last_of('/');
        qx::FileUtils* files = qx::FileUtils::getInstance();
        // The Java half made the folder already; made here too so that the file can be written at once.
        if (slash != std::string::npos && slash > 0) files->createDirectory(path.substr(0, slash));
        // The background writer makes the synced replace; the lobby's reads of the path see the picture at once.
        saved = !path.empty() && files->writeStringToFileInBackground(body, path);
        if (!saved)
            SmartLogger::log("TaskManager::responseDownloadBanner - %s: could not write %s", tag.c_str(), path.c_str());
    }
    // Each reply that carries a tag ends in exactly one of the two events, so a listener waiting
    // for this banner hears of failure too.
    postOnUIThreadNotification(saved ? "BANNER_DOWNLOAD_FINISHED_EVENT" : "BANNER_DOWNLOAD_FAILED_EVENT", tag);
}

// ---- pictures ------------------------------------------------------------------------------------------

int TaskManager::imageFormatFromLink(const std::string& text) {
    struct Ending {
        const char* text;
        qx::Image::Format format;
    };
    // The first ending found in table order wins. It is searched for anywhere in the text, so a
    // query after the name does not hide it: "a.png?v=2" gives PNG. The match is case-sensitive,
    // and a link with none of these endings gives UNKNOWN.
    static const Ending endings[] = {{".jpg", qx::Image::Format::JPEG},
                                     {".jpeg", qx::Image::Format::JPEG},
                                     {".png", qx::Image::Format::PNG},
                                     {".tif", qx::Image::Format::TIFF},
                                     {".tiff", qx::Image::Format::TIFF}};
    for (const Ending& ending : endings)
        if (text.find(ending.text) != std::string::npos) return static_cast<int>(ending.format);
    return static_cast<int>(qx::Image::Format::UNKNOWN);
}

// A link that gives no safe destination fetches nothing; the caller still hears, with no result, as it
// does after a failed fetch.
static void refuseImage(TaskManager* hub, const char* caller, const std::string& url, qx::Ref* target,
                        qx::SEL_CallFuncO selector) {
    // The link goes through shownLink here, so its query stays out of the log.
    SmartLogger::log("TaskManager::%s - no safe file name for the picture of %s: nothing fetched", caller,
                     shownLink(url).c_str());
    // Needs both a target and a selector; a caller that gave only one of them gets the log line
    // and no call.
    if (target && selector) hub->exceCallBackTask(target, selector, nullptr);
}

// The path a picture of that kind and link is saved at, its folder made; "" when the link names no
// picture or the folder cannot be made.
static std::string preparedPicturePath(const char* folder, const std::string& url,
                                       const std::string& fallbackExtension = "") {
    const std::string path = LinkedFileNames::pathForLink(folder, url, fallbackExtension);
    // The path is tested first, so a link that names no picture does not cause a folder to be
    // made. Callers need to check only for an empty string, whichever of the two steps failed.
    if (path.empty() || !LinkedFileNames::makeFolder(folder)) return std::string();
    return path;
}

// The unnamed number is ignored: the folder and the link alone decide where the picture goes. An
// empty path takes the refusal route, so the target gets its callback with null instead of waiting
// for a task that was never queued.
void TaskManager::downloadInboxMessageImage(const std::string& url, int, qx::Ref* target, qx::SEL_CallFuncO selector) {
    const std::string path = preparedPicturePath(LinkedFileNames::kInboxPictures, url);
    if (path.empty()) {
        refuseImage(this, "downloadInboxMessageImage", url, target, selector);
        return;
    }
    getExecutor()->runTaskOnAuxThread(new LoadImageTask(url, path, imageFormatFromLink(url), target, selector),
                                      POOL_DOWNLOADS);
}

// Same course as the inbox pictures but in the folder for event pictures; the second text is not
// used.
void TaskManager::loadImageFromUrl(const std::string& url, const std::string&, qx::Ref* target,
                                   qx::SEL_CallFuncO selector) {
    const std::string path = preparedPicturePath(LinkedFileNames::kEventPictures, url);
    if (path.empty()) {
        refuseImage(this, "loadImageFromUrl", url, target, selector);
        return;
    }
    getExecutor()->runTaskOnAuxThread(new LoadImageTask(url, path, imageFormatFromLink(url), target, selector),
                                      POOL_DOWNLOADS);
}

// Besides giving the path, this makes the folder, so it is more than a lookup. The ".jpg" is the
// fallback extension for the file name, in line with the JPEG format that both users of this path
// pass to their tasks.
std::string TaskManager::getFacebookImageDestination(const std::string& url) {
    return preparedPicturePath(LinkedFileNames::kProfilePictures, url, ".jpg");
}

void TaskManager::loadFacebookImageFromUrl(const std::string& url, const std::string&, qx::Ref* target,
                                           qx::SEL_CallFuncO selector) {
    const std::string path = getFacebookImageDestination(url);
    if (path.empty()) {
        refuseImage(this, "loadFacebookImageFromUrl", url, target, selector);
        return;
    }
    // The path is published before the fetch is queued, so having it does not yet mean that the
    // picture is on disk.
    NetHooks::get().setSocialImagePath(path);
    getExecutor()->runTaskOnAuxThread(new LoadImageTask(url, path, kFormatJpeg, target, selector), POOL_DOWNLOADS);
}

// Unlike the other picture loaders this one returns its task. Null means the link was refused, and
// in that case the target has already been handed to the callback route with no result.
Task* TaskManager::loadPromoImageFromUrl(const std::string& url, const std::string&, qx::Ref* target,
                                         qx::SEL_CallFuncO selector) {
    const std::string path = preparedPicturePath(LinkedFileNames::kOfferPictures, url);
    if (path.empty()) {
        refuseImage(this, "loadPromoImageFromUrl", url, target, selector);
        return nullptr;
    }
    auto* task = new LoadImageTask(url, path, imageFormatFromLink(url), target, selector);
    getExecutor()->runTaskOnAuxThread(task, POOL_DOWNLOADS);
    return task;
}

int TaskManager::loadSpriteFromUrl(const std::string&, qx::Dictionary* links, qx::Dictionary* sprites) {
    // Must be set before the first task is queued, because loadSpriteFromUrlOnCompletion finds the
    // waiting sprites through this member and not through the reply.
    _friendPictureSprites = sprites;
    const int count = links ? static_cast<int>(links->count()) : 0;
    for (int i = 0; i < count; ++i) {
        // Keys are built from the index, so three links are looked up as friendImage0 to
        // friendImage2. The sprites dictionary has to use the same keys, since the key is what
        // pairs a fetched picture with its sprite.
        const std::string key = "friendImage" + std::to_string(i);
        auto* link = dynamic_cast<qx::String*>(links->objectForKey(key));
        // An absent or empty link leaves out that friend only; the loop goes on with the next
        // index.
        if (!link || link->getString().empty()) continue;
        const std::string path = getFacebookImageDestination(link->getString());
        if (path.empty()) continue;
        getExecutor()->runTaskOnAuxThread(
            new LoadSpriteByUrl(link->getString(), path, kFormatJpeg, key, this,
                                callfuncO_selector(TaskManager::loadSpriteFromUrlOnCompletion)),
            POOL_DOWNLOADS);
    }
    // This is the number of entries in links, including those skipped above, and not the number of
    // fetches queued. Null links give 0.
    return count;
}

// Puts the fetched picture into the sprite already on screen instead of replacing that sprite. A
// reply of another type, a key with no waiting sprite or a file that gives no sprite leaves the
// old picture showing.
void TaskManager::loadSpriteFromUrlOnCompletion(qx::Ref* result) {
    auto* picture = dynamic_cast<ImageParameters*>(result);
    auto* sprites = dynamic_cast<qx::Dictionary*>(_friendPictureSprites.get());
    if (!picture || !sprites) return;
    auto* waiting = dynamic_cast<qx::Sprite*>(sprites->objectForKey(picture->getKey()));
    if (!waiting) return;
    qx::Sprite* loaded = qx::Sprite::create(picture->getFilePath());
    if (!loaded) return;
    // Both sizes are taken before the frame is swapped, because the scale below needs the size of
    // the old picture.
    const qx::Size oldSize = waiting->getContentSize();
    const qx::Size newSize = loaded->getContentSize();
    // The new width and height are divisors below, so a zero must not get past this point.
    if (newSize.width <= 0 || newSize.height <= 0) {
        SmartLogger::log("TaskManager::loadSpriteFromUrlOnCompletion - %s has no size", picture->getKey().c_str());
        return;
    }
    waiting->setDisplayFrame(loaded->displayFrame());
    // Fits the new picture to the old one's size, each axis on its own: an old size of 100 by 100
    // and a new one of 200 by 50 give scales of 0.5 and 2. Proportions are therefore not kept, and
    // a scale set on the sprite before is overwritten.
    waiting->setScaleX(oldSize.width / newSize.width);
    waiting->setScaleY(oldSize.height / newSize.height);
}
