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
        CurlTransfer transfer;
        if (transfer.valid()) {
            transfer.setCommonOptions(_url, _caBundle);
            curl_easy_setopt(transfer.handle(), CURLOPT_CONNECTTIMEOUT, 3L);
            curl_easy_setopt(transfer.handle(), CURLOPT_TIMEOUT, 15L);
            transfer.collectBodyInto(&_data);
            transfer.setProgressCheck([this](curl_off_t, curl_off_t) { return isExecutorStopping(); });
            if (transfer.perform() == CURLE_OK) {
                std::ofstream file(_filePath, std::ios::binary | std::ios::trunc);
                if (file) file.write(_data.data(), static_cast<std::streamsize>(_data.size()));
                result = new ImageParameters(_filePath, _imageFormat, _key, std::string());
            }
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
