/*
 * Keeps one number that starts at a compiled-in default and may later be overwritten by the
 * server's reply. init() sets the default first and then has pollServer() hand the request to the
 * task manager, naming responsePollServer() as callback. The reply passes three checks, and the
 * factor is written only after the last, so callers of getPrizeFactor() get a usable value at any
 * time.
 */
#include "side_experiences/CollectSymbolWithMultipleVisualStatesSideExperienceRatesService.h"

#include <rapidjson/document.h>

#include <new>

#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

CollectSymbolWithMultipleVisualStatesSideExperienceRatesService*
CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::instance() {
    static CollectSymbolWithMultipleVisualStatesSideExperienceRatesService* s_instance = nullptr;
    if (!s_instance) {
        // A failed allocation leaves the pointer null, so the caller gets nullptr and the next
        // call tries again.
        s_instance = new (std::nothrow) CollectSymbolWithMultipleVisualStatesSideExperienceRatesService();
        if (s_instance) s_instance->init();
    }
    return s_instance;
}

CollectSymbolWithMultipleVisualStatesSideExperienceRatesService*
CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::create() {
    // Skips init(), so the factor comes from the member initialiser. The service is autoreleased:
    // a caller that keeps it must retain it.
    auto* service = new (std::nothrow) CollectSymbolWithMultipleVisualStatesSideExperienceRatesService();
    if (service) service->autorelease();
    return service;
}

bool CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::init() {
    m_dPrizeFactor = static_cast<double>(kDefaultPrizeFactor);
    pollServer();
    return true;
}

void CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::pollServer() {
    TaskManager* tasks = TaskManager::getTaskManager();
    if (!tasks) return;
    tasks->requestServerConstants(
        g_baseApiUrl + kEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), g_sCurrentTheme, this,
        callfuncO_selector(CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::responsePollServer));
}

void CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::responsePollServer(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document,
                           "CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::responsePollServer")) {
        return;
    }
    auto member = document.FindMember(kFactorKey);
    if (member == document.MemberEnd() || member->value.IsNull()) {
        SmartLogger::log(
            "CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::responsePollServer - "
            "no prize factor, %f kept",
            m_dPrizeFactor);
        return;
    }
    double factor = 0.0;
    // Written as !(factor > 0.0) so that NaN is refused too; factor <= 0.0 would let it through. A
    // reply of 0 or -0.5 also stops here.
    if (!ReplyReader::readFactor(document, kFactorKey, factor) || !(factor > 0.0)) {
        SmartLogger::log(
            "CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::responsePollServer - "
            "the prize factor is no factor above 0, %f kept",
            m_dPrizeFactor);
        return;
    }
    m_dPrizeFactor = factor;
}
