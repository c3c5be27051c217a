/*
 * Downloads a picture and stores it on disk from the worker, so the target receives a path and not
 * the bytes. The fetch and its checks come from LoadImageTask; a result is built only once the
 * file has been written.
 */
#include "net/LoadSpriteByUrl.h"

#include "data/ImageParameters.h"
#include "data/SmartLogger.h"
#include "net/LoadImageTask.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"

namespace {

bool writePicture(const std::string& path, const std::string& data) {
    if (qx::FileUtils::getInstance()->writeDataToFile(data.data(), data.size(), path)) return true;
    SmartLogger::log("LoadSpriteByUrl::onExecute - could not write %s", path.c_str());
    return false;
}

}  // namespace

LoadSpriteByUrl::LoadSpriteByUrl(const std::string& url, const std::string& filePath, int imageFormat,
                                 const std::string& key, qx::Ref* target, qx::SEL_CallFuncO selector)
    : Task(target, selector),
      _key(key),
      _url(url),
      _filePath(filePath),
      _imageFormat(imageFormat),
      _caBundle(TaskManager::getCaBundle()) {}

void LoadSpriteByUrl::onExecute() {
    ImageParameters* result = nullptr;
    _data.clear();
    try {
        // The order of the two calls matters: a refused answer ends the condition before anything
        // at the path is touched.
        if (LoadImageTask::fetchPicture(_url, _caBundle, &_data, [this] { return isExecutorStopping(); }) &&
            writePicture(_filePath, _data)) {
            result = new ImageParameters(_filePath, _imageFormat, _key, std::string());
        }
    } catch (...) {
        QX_SAFE_RELEASE_NULL(result);
    }
    _data.clear();
    if (result) {
        notifyCompletionOnMainThread(result);
        result->release();
    } else {
        // Without a result there is no notification to send, so the task is marked completed
        // directly here.
        markTaskCompleted();
    }
}
