// The super-card odds: the reply of "getsupercardsrates.php" to a new service of a coin machine, twice, so the
// second meets the weights the first merged and stored.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "collections/SuperCardsMetaDataService.h"
#include "collections/SuperCardsRatesService.h"
#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "tools/Tools.h"

namespace {

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const bool prepared = [] {
        qxfuzz::FuzzEnvironment::get().keep(g_sCurrentTheme);
        qxfuzz::FuzzEnvironment::get().onReset([] { SuperCardsMetaDataService::releaseSharedService(); });
        return true;
    }();
    (void)prepared;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"SuperCardsRatesService::responsePollServer", SuperCardsRatesService::kReplyTag,
         [](HttpResponse* reply) {
             g_sCurrentTheme = "farm";
             SuperCardsRatesService* service = SuperCardsRatesService::create();
             service->retain();
             service->responsePollServer(reply);
             service->responsePollServer(reply);
             // What the spins read must stay usable: odds from 1, amounts above 0.
             if (service->superCardsPackAppearanceOdds < 1 || service->oddsForEpicCard < 1 ||
                 !(service->superCardsMinimumTotalBetForEligibility > 0.0) ||
                 !(service->superCardsAlbumCompletionPrize > 0.0)) {
                 __builtin_trap();
             }
             service->release();
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
