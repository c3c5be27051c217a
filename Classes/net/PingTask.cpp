/*
 * Runs one short probe on the worker and hands its outcome to the main thread. Status and body are
 * preset to an initialisation failure.
 */
#include "net/PingTask.h"

#include "data/HttpResponse.h"
#include "net/CurlTransfer.h"
#include "net/HttpRequestTask.h"
#include "net/TaskManager.h"

PingTask::PingTask(const std::string& url, const std::string& tag, qx::Ref* target, qx::SEL_CallFuncO selector)
    : Task(target, selector), _url(url), _tag(tag), _caBundle(TaskManager::getCaBundle()) {}

void PingTask::onExecute() {
    int64_t status = -1;
    std::string body = HttpRequestTask::kInitError;
    try {
        CurlTransfer::probeInto(
            _url, _caBundle, 3L, [this](curl_off_t, curl_off_t) { return isExecutorStopping(); }, status, body, -1);
    } catch (...) {
        // The probe may have changed either one before it threw, so both are put back.
        status = -1;
        body = HttpRequestTask::kInitError;
    }
    auto* response = new HttpResponse(status, std::move(body), _tag);
    notifyCompletionOnMainThread(response);
    response->release();
}
