// The bundle boosts' replies: the server's list of active boosts, and a promotion's boost parameters (the
// body read as the dictionary the promotions post), each on the one service of the program, whose boosts
// are dropped before every input; then the activation report's reply.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/String.h"
#include "fuzz/FuzzEnvironment.h"
#include "store/BundleBoostsService.h"
#include "store/HourlyCollectBundleBoost.h"

namespace {

BundleBoostsService* service() {
    return BundleBoostsService::sharedService();
}

void dropBoosts() {
    for (BundleBoost* boost : service()->getBoosts()) {
        if (boost->isActive()) boost->deactivate();
    }
    service()->removeAllBoosts();
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const bool prepared = [] {
        qxfuzz::FuzzEnvironment::get().keep(g_fIsHourlyCollectBoosted);
        qxfuzz::FuzzEnvironment::get().onReset(dropBoosts);
        return true;
    }();
    (void)prepared;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        // Twice: the second reply meets the boosts the first one listed.
        {"BundleBoostsService::responseGetBundleBoostStatus", BundleBoostsService::kRequestTag,
         [](HttpResponse* reply) {
             service()->responseGetBundleBoostStatus(reply);
             service()->responseGetBundleBoostStatus(reply);
         }},
        // The promotion's parameters, then its purchase and the completion of its boost.
        {"BundleBoostsService::onGotPromoByPlacementWithBundleBoost", BundleBoostsService::kRequestTag,
         [](HttpResponse* reply) {
             qx::Dictionary* parameters = AppSettings::dictionaryFromJSON(reply->getBody());
             if (!parameters) return;
             service()->onGotPromoByPlacementWithBundleBoost(parameters);
             const std::string promoId = parameters->valueForKey("promoid")->getString();
             service()->onUserPurchaseWhileBundleDisplayed(qx::String::create(promoId));
             qx::Dictionary* completed = qx::Dictionary::create();
             completed->setObject(qx::String::create(promoId), "promoid");
             service()->onBundleBoostCompleted(completed);
         }},
        {"BundleBoostsService::responseReportBundleBoostStatus", BundleBoostsService::kRequestTag,
         [](HttpResponse* reply) { service()->responseReportBundleBoostStatus(reply); }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
