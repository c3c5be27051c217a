/*
 * Streams a download into a part file through libcurl's write callback and turns the outcome into
 * one status, which decides whether the part is renamed or removed. onExecute resets the counters,
 * opens the file and runs the transfer; meanwhile writeToFile fixes the size limit and counts
 * bytes, and the progress check stops or reports. The write callback leaves its verdict in
 * _tooLong and _writeOk, which onExecute reads before libcurl's own result.
 */
#include "net/PackageDownloadTask.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "data/AssetNames.h"
#include "data/HttpResponse.h"
#include "data/SmartLogger.h"
#include "net/ContentManager.h"
#include "net/CurlTransfer.h"
#include "net/FeatureDownloadManager.h"
#include "net/TaskManager.h"
#include "net/ThemeDownloadManager.h"

namespace {
// Counts across the whole process, so two tasks for a.zip get a.zip.1.part and a.zip.2.part;
// atomic because tasks may be made on different threads.
std::atomic<unsigned> s_partNumber{0};
std::atomic<long long> s_byteCeiling{PackageDownloadTask::kByteCeiling};
}  // namespace

void PackageDownloadTask::setByteCeiling(long long bytes) {
    s_byteCeiling = bytes > 0 ? bytes : kByteCeiling;
}

// The clock for the stall check starts here, not in onExecute, so time spent waiting for a worker
// counts too.
PackageDownloadTask::PackageDownloadTask(const std::string& url, const std::string& filePath, const std::string& tag,
                                         qx::Ref* target, qx::SEL_CallFuncO selector)
    : DownloadFileTask(url, filePath, tag, target, selector),
      _url(url),
      _partPath(filePath + "." + std::to_string(++s_partNumber) + ".part"),
      _caBundle(TaskManager::getCaBundle()),
      _created(std::time(nullptr)),
      _ceiling(s_byteCeiling) {}

// libcurl takes a return value other than the number of bytes offered as a write error and ends
// the transfer. Both refusals return 0, and the flags tell onExecute which one it was.
size_t PackageDownloadTask::writeToFile(char* data, size_t size, size_t count, void* self) {
    auto* task = static_cast<PackageDownloadTask*>(self);
    const size_t bytes = size * count;
    if (task->_limit < 0) {
        // The headers are in once the first bytes come: the declared length (when there is one) is the limit.
        curl_off_t declared = -1;
        if (task->_handle) curl_easy_getinfo(task->_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
        task->_limit = declared >= 0 && declared < task->_ceiling ? static_cast<long long>(declared) : task->_ceiling;
    }
    // The whole chunk is refused when it does not fit: with a limit of 1000 and 900 written, 100
    // more bytes pass and 101 do not.
    if (static_cast<long long>(bytes) > task->_limit - task->_written) {
        task->_tooLong = true;
        return 0;
    }
    if (!task->_file || std::fwrite(data, 1, bytes, task->_file) != bytes) {
        task->_writeOk = false;
        return 0;  // ends the transfer: a package that cannot be stored whole is not worth the rest
    }
    task->_written += static_cast<long long>(bytes);
    return bytes;
}

void PackageDownloadTask::onProgress(int percent) {
    // libcurl calls back many times per percent; only a new value is worth a frame of the game thread.
    if (percent == _lastReported) return;
    _lastReported = percent;
    const std::string tag = getName();
    // Tag and percent are captured by value, so the callback does not need this task to be alive
    // when the game thread runs it.
    TaskManager::handOverProgress("PackageDownloadTask::onProgress", [tag, percent] {
        ContentManager* content = ContentManager::sharedContentManager();
        DownloadManager* manager = AssetNames::isDownloadableFeature(tag)
                                       ? static_cast<DownloadManager*>(content->getFeatureDownloadManager())
                                       : static_cast<DownloadManager*>(content->getThemeDownloadManager());
        if (manager) manager->updateProgressBar(tag, percent);
    });
}

void PackageDownloadTask::onExecute() {
    const std::string& target = getFilePath();
    const std::string& part = _partPath;
    int64_t status = 1;
    _writeOk = true;
    _tooLong = false;
    _written = 0;
    _limit = -1;
    try {
        _file = std::fopen(part.c_str(), "wb");
        if (!_file) {
            SmartLogger::log("PackageDownloadTask::onExecute - %s: cannot create the archive file (%s)",
                             getName().c_str(), std::strerror(errno));
        } else {
            CurlTransfer transfer;
            // The 1 set above stands for a file that could not be opened; from here 0 remains if
            // the transfer is not valid.
            status = 0;
            if (transfer.valid()) {
                transfer.setCommonOptions(_url, _caBundle);
                CURL* handle = transfer.handle();
                _handle = handle;
                curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 3L);
                // A declared length past the ceiling is refused before any byte is written.
                curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_ceiling));
                curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeoutFor(getName(), target));
                curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &PackageDownloadTask::writeToFile);
                curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
                transfer.setProgressCheck([this](curl_off_t total, curl_off_t now) {
                    if (isExecutorStopping()) return true;
                    const int percent = percentOf(static_cast<double>(total), static_cast<double>(now));
                    if (percent < 0) return false;
                    if (isStalled(percent, std::difftime(std::time(nullptr), _created))) return true;
                    onProgress(percent);
                    return false;
                });
                const CURLcode result = transfer.perform();
                _handle = nullptr;
                curl_off_t expected = -1;
                curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
                // The flags come first because a refusal in writeToFile also shows up as a libcurl
                // write error, which would hide the real cause.
                if (_tooLong || result == CURLE_FILESIZE_EXCEEDED) {
                    SmartLogger::log("PackageDownloadTask::onExecute - %s: longer than %lld bytes, refused",
                                     getName().c_str(), _tooLong ? _limit : _ceiling);
                    status = CURLE_FILESIZE_EXCEEDED;
                } else if (!_writeOk) {
                    status = 1;
                } else if (result != CURLE_OK) {
                    status = static_cast<int64_t>(result);
                } else {
                    status = transfer.responseCode(-1);
                    // With 1000 bytes promised and 900 written, a 200 turns into
                    // CURLE_PARTIAL_FILE. An undeclared length is -1 and skips the comparison.
                    if (status == 200 && expected >= 0 && expected != _written) status = CURLE_PARTIAL_FILE;
                }
            }
            // fclose flushes the last buffered bytes, so a full disk may show only here; this has
            // to be known before the rename.
            if (std::fclose(_file) != 0 && status == 200) status = 1;
            _file = nullptr;
            // The part lies in the target's own folder, so the rename swaps it in whole, replacing
            // an older file of that name.
            if (status == 200 && std::rename(part.c_str(), target.c_str()) != 0) {
                SmartLogger::log("PackageDownloadTask::onExecute - %s: cannot put the archive in place (%s)",
                                 getName().c_str(), std::strerror(errno));
                status = 1;
            }
        }
    } catch (...) {
        if (_file) std::fclose(_file);
        _file = nullptr;
        _handle = nullptr;
        status = 1;
    }
    if (status != 200) std::remove(part.c_str());
    auto* response =
        new HttpResponse(status, status == 200 ? std::string() : std::string(kDownloadError), getName(), target);
    notifyCompletionOnMainThread(response);
    response->release();
}
