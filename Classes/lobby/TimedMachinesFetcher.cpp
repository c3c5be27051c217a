#include "lobby/TimedMachinesFetcher.h"

#include "net/SmartLogger.h"

namespace {

bool s_processingRequest = false;
bool s_processingLockRequest = false;

}  // namespace

void TimedMachinesFetcher::getOpenMachinesRequest() {
    if (s_processingRequest) return;
    SmartLogger::log("TimedMachinesFetcher::getOpenMachinesRequest - the open machines are not asked yet");
}

void TimedMachinesFetcher::getLockedMachinesRequest() {
    if (s_processingLockRequest) return;
    SmartLogger::log("TimedMachinesFetcher::getLockedMachinesRequest - the locked machines are not asked yet");
}

void TimedMachinesFetcher::setProcessingRequest(bool processing) {
    s_processingRequest = processing;
}

void TimedMachinesFetcher::setProcessingLockRequest(bool processing) {
    s_processingLockRequest = processing;
}

bool TimedMachinesFetcher::isProcessingRequest() {
    return s_processingRequest;
}

bool TimedMachinesFetcher::isProcessingLockRequest() {
    return s_processingLockRequest;
}
