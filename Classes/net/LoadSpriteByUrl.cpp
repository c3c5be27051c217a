#include "net/LoadSpriteByUrl.h"

#include <fstream>

#include "net/CurlTransfer.h"
#include "net/ImageParameters.h"
#include "net/TaskManager.h"

LoadSpriteByUrl::LoadSpriteByUrl(const std::string& url, const std::string& filePath, int imageFormat,
                                 const std::string& key, qx::Ref* target, qx::SEL_CallFuncO selector)
    : Task(target, selector),
      _key(key),
      _url(url),
      _filePath(filePath),
      _imageFormat(imageFormat),
      _caBundle(TaskManager::getCaBundlePath()) {}

void LoadSpriteByUrl::onExecute() {
    ImageParameters* result = nullptr;
    _data.clear();
    try {
        if (CurlTransfer::fetchInto(_url, _caBundle, &_data,
                                    [this](curl_off_t, curl_off_t) { return isExecutorStopping(); })) {
            std::ofstream file(_filePath, std::ios::binary | std::ios::trunc);
            if (file) file.write(_data.data(), static_cast<std::streamsize>(_data.size()));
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
        markTaskCompleted();
    }
}
