#include "net/LoadImageTask.h"

#include "net/CurlTransfer.h"
#include "net/ImageParameters.h"
#include "net/TaskManager.h"

LoadImageTask::LoadImageTask(const std::string& url, const std::string& filePath, int imageFormat, qx::Ref* target,
                             qx::SEL_CallFuncO selector)
    : Task(target, selector),
      _url(url),
      _filePath(filePath),
      _imageFormat(imageFormat),
      _caBundle(TaskManager::getCaBundlePath()) {}

void LoadImageTask::onExecute() {
    ImageParameters* result = nullptr;
    _data.clear();
    try {
        if (CurlTransfer::fetchInto(_url, _caBundle, &_data,
                                    [this](curl_off_t, curl_off_t) { return isExecutorStopping(); })) {
            result = new ImageParameters(_filePath, _imageFormat, std::string(), std::move(_data));
        }
    } catch (...) {
        QX_SAFE_RELEASE_NULL(result);
    }
    _data.clear();
    notifyCompletionOnMainThread(result);
    QX_SAFE_RELEASE(result);
}
