/*
 * Downloads one file into memory and passes the bytes, or an error text, to the completion handler
 * as an HttpResponse. The constructor collects what the worker will need, including the theme
 * downloader for progress reports. onExecute then runs a CurlTransfer whose progress check aborts
 * on shutdown or a stalled start and otherwise feeds percentages to onProgress. Failures and
 * exceptions of the transfer end in the same response at the bottom of onExecute.
 */
#include "net/DownloadFileTask.h"

#include <cmath>

#include "data/HttpResponse.h"
#include "net/ContentManager.h"
#include "net/CurlTransfer.h"
#include "net/TaskManager.h"
#include "net/ThemeDownloadManager.h"

namespace {
// Names matched whole by reportsProgress; an entry here turns off progress reports and, through
// timeoutFor, shortens the total time-out.
const char* const kStoreBackgrounds[] = {"SaleBackgroundImage",       "VipSaleBackgroundImage",
                                         "GemSaleBackgroundImage",    "CoinSaleBackgroundImage",
                                         "VipGemSaleBackgroundImage", "VipCoinSaleBackgroundImage"};
}

DownloadFileTask::DownloadFileTask(const std::string& url, const std::string& filePath, const std::string& name,
                                   qx::Ref* target, qx::SEL_CallFuncO selector)
    : Task(target, selector),
      _url(url),
      _filePath(filePath),
      _name(name),
      _creationTime(std::time(nullptr)),
      _caBundle(TaskManager::getCaBundle()),
      _themeDownloads(reportsProgress(name, filePath)
                          ? ContentManager::sharedContentManager()->getThemeDownloadManager()
                          : nullptr) {}

bool DownloadFileTask::reportsProgress(const std::string& name, const std::string& filePath) {
    for (const char* background : kStoreBackgrounds) {
        if (name == background) return false;
    }
    return filePath.find("bannerAssets") == std::string::npos;
}

long DownloadFileTask::timeoutFor(const std::string& name, const std::string& filePath) {
    if (!reportsProgress(name, filePath)) return 15;
    return name == "vip_lounge" || name == "adventure_world" ? 720 : 360;
}

// 50 of 200 bytes give 24.75, reported as 25. A complete body gives 99, not 100, because
// DownloadManager::updateProgressBar takes 100 as finished while the file has yet to be saved.
int DownloadFileTask::percentOf(double total, double now) {
    if (total <= 0) return -1;
    return static_cast<int>(std::lround(now / total * 99.0));
}

// Rounding makes 2 start at about 1.5 % of the bytes. The limit itself still passes: at 30 seconds
// the download goes on, at 31 it is stalled.
bool DownloadFileTask::isStalled(int percent, double secondsSinceCreation) {
    return percent <= 1 && secondsSinceCreation > kStallSeconds;
}

void DownloadFileTask::onProgress(int percent) {
    // Reported to the theme downloader (made in the constructor, on the game thread), on the game thread.
    if (!_themeDownloads || percent == _lastReported) return;
    // libcurl calls far more often than the percentage changes, so repeats are dropped here before
    // they reach the game thread.
    _lastReported = percent;
    // The lambda captures copies instead of this, since the task may be gone by the time the game
    // thread runs it.
    ThemeDownloadManager* themes = _themeDownloads;
    const std::string name = _name;
    TaskManager::handOverProgress("DownloadFileTask::onProgress",
                                  [themes, name, percent] { themes->updateProgressBar(name, percent); });
}

void DownloadFileTask::onExecute() {
    // These starting values are the answer when no handle could be made: status 0 with the error
    // text.
    int64_t status = 0;
    std::string body = kDownloadError;
    _data.clear();
    _bufferOk = true;
    try {
        CurlTransfer transfer;
        if (transfer.valid()) {
            transfer.setCommonOptions(_url, _caBundle);
            curl_easy_setopt(transfer.handle(), CURLOPT_CONNECTTIMEOUT, 3L);
            curl_easy_setopt(transfer.handle(), CURLOPT_TIMEOUT, timeoutFor(_name, _filePath));
            // Because of keepGoing, a failed append does not stop the transfer; _bufferOk is
            // tested after perform() so that an incomplete body is reported as status 1 and not
            // delivered.
            transfer.collectBodyInto(&_data, CurlTransfer::kMaxPictureBytes, &_bufferOk, true);
            const bool progress = reportsProgress(_name, _filePath);
            transfer.setProgressCheck([this, progress](curl_off_t total, curl_off_t now) {
                // The shutdown test comes first so that it also covers downloads without progress
                // reports. While the total is unknown, percentOf gives -1 and the stall rule is
                // not applied.
                if (isExecutorStopping()) return true;
                if (!progress) return false;
                int percent = percentOf(static_cast<double>(total), static_cast<double>(now));
                if (percent < 0) return false;
                if (isStalled(percent, std::difftime(std::time(nullptr), _creationTime))) return true;
                onProgress(percent);
                return false;
            });
            CURLcode result = transfer.perform();
            if (result != CURLE_OK) {
                status = static_cast<int64_t>(result);
            } else if (!_bufferOk) {
                status = 1;
            } else {
                // The body goes out with whatever HTTP status came, an error page included, so the
                // handler must look at the status before saving.
                status = transfer.responseCode(-1);
                body.swap(_data);
            }
        }
    } catch (...) {
        status = 1;
        body = kDownloadError;
    }
    _data.clear();
    auto* response = new HttpResponse(status, std::move(body), _name, _filePath);
    notifyCompletionOnMainThread(response);
    response->release();
}
