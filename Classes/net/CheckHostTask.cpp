/*
 * Probes a URL on a worker and always reports one HttpResponse to the target on the main thread,
 * whether the probe succeeds, fails or throws.
 */
#include "net/CheckHostTask.h"

#include "data/HttpResponse.h"
#include "net/CurlTransfer.h"
#include "net/HttpRequestTask.h"
#include "net/TaskManager.h"

CheckHostTask::CheckHostTask(const std::string& url, qx::Ref* target, qx::SEL_CallFuncO selector)
    : Task(target, selector), _url(url), _tag(kTag), _caBundle(TaskManager::getCaBundle()) {}

void CheckHostTask::onExecute() {
    int64_t status = -1;
    std::string body = HttpRequestTask::kInitError;
    try {
        // Any answer at all means the host is reachable.
        if (CurlTransfer::probeInto(
                _url, _caBundle, 5L, [this](curl_off_t, curl_off_t) { return isExecutorStopping(); }, status, body,
                200))
            status = 200;
    } catch (...) {
        // Both values are set again because the probe may have changed them before it threw.
        status = -1;
        body = HttpRequestTask::kInitError;
    }
    auto* response = new HttpResponse(status, std::move(body), _tag);
    notifyCompletionOnMainThread(response);
    // Drops the reference that new gave this method.
    response->release();
}
