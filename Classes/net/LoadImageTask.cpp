/*
 * Downloads a picture into memory and passes it on only if it looks like one. fetchPicture does
 * the transfer and the checks, and is static so that LoadSpriteByUrl can share it. onExecute wraps
 * accepted bytes in ImageParameters and notifies the target in either case, with null standing for
 * failure.
 */
#include "net/LoadImageTask.h"

#include <cstring>

#include "data/ImageParameters.h"
#include "data/SmartLogger.h"
#include "net/CurlTransfer.h"
#include "net/TaskManager.h"

LoadImageTask::LoadImageTask(const std::string& url, const std::string& filePath, int imageFormat, qx::Ref* target,
                             qx::SEL_CallFuncO selector)
    : Task(target, selector),
      _url(url),
      _filePath(filePath),
      _imageFormat(imageFormat),
      _caBundle(TaskManager::getCaBundle()) {}

// The size is compared before the bytes, so short or empty data is refused without reading past
// its end. Only the opening bytes are examined: FF D8 FF alone already passes as a JPEG, and a
// file damaged further on passes too.
bool LoadImageTask::hasPictureSignature(const std::string& data) {
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char jpeg[] = {0xff, 0xd8, 0xff};
    if (data.size() >= sizeof(png) && std::memcmp(data.data(), png, sizeof(png)) == 0) return true;
    return data.size() >= sizeof(jpeg) && std::memcmp(data.data(), jpeg, sizeof(jpeg)) == 0;
}

// On false, *data may still hold the refused answer, so callers must go by the result and not by
// whether data is empty.
bool LoadImageTask::fetchPicture(const std::string& url, const CaBundle& caBundle, std::string* data,
                                 const std::function<bool()>& stopping) {
    long status = 0;
    if (!CurlTransfer::fetchInto(
            url, caBundle, data, [&stopping](curl_off_t, curl_off_t) { return stopping(); }, &status)) {
        return false;
    }
    // Only the file name goes into the log: never the query, which may carry a signature.
    const std::string path = url.substr(0, url.find('?'));
    // For "cdn/a/b.png?sig=1" the path is "cdn/a/b.png", the last slash is at 5 and the name is
    // "b.png". Without a slash the whole path is the name.
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A completed transfer can still carry an error status such as 404, so the status needs its
    // own check.
    if (status != 200) {
        SmartLogger::log("LoadImageTask::fetchPicture - %s: status %ld, no picture", name.c_str(), status);
        return false;
    }
    if (!hasPictureSignature(*data)) {
        SmartLogger::log("LoadImageTask::fetchPicture - %s: the answer is not a picture (%zu bytes)", name.c_str(),
                         data->size());
        return false;
    }
    return true;
}

void LoadImageTask::onExecute() {
    ImageParameters* result = nullptr;
    _data.clear();
    try {
        if (fetchPicture(_url, _caBundle, &_data, [this] { return isExecutorStopping(); })) {
            // The bytes are moved, not copied, so the picture isn't held twice in memory.
            result = new ImageParameters(_filePath, _imageFormat, std::string(), std::move(_data));
        }
    } catch (...) {
        QX_SAFE_RELEASE_NULL(result);
    }
    _data.clear();
    // Called with null too, so the target learns of a failure and can stop waiting.
    notifyCompletionOnMainThread(result);
    QX_SAFE_RELEASE(result);
}
