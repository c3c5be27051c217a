#include "tools/CStatisticsManager.h"

CStatisticsManager* CStatisticsManager::sharedManager() {
    return shared();
}

CStatisticsManager* CStatisticsManager::shared() {
    // A function-local static: a first use from another thread is safe.
    static CStatisticsManager manager;
    return &manager;
}
