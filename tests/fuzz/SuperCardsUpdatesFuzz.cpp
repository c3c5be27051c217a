// The super-card album updates: the reply of "getsupercardsupdates.php" to the catalogue of the package's
// albums, twice, so the second meets the albums the first changed. No album may come out of it with a weight
// below 0.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "collections/SuperCardsMetaDataService.h"
#include "collections/SuperCardsTools.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Values.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const bool prepared = [] {
        qxfuzz::FuzzEnvironment::get().onReset([] { SuperCardsMetaDataService::releaseSharedService(); });
        return true;
    }();
    (void)prepared;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"SuperCardsMetaDataService::responseSuperCardsUpdates", SuperCardsMetaDataService::kReplyTag,
         [](HttpResponse* reply) {
             SuperCardsMetaDataService* service = SuperCardsMetaDataService::sharedService();
             service->responseSuperCardsUpdates(reply);
             service->responseSuperCardsUpdates(reply);
             // The album draw adds the weights up: a negative one breaks it.
             for (const qx::DictElement& entry : *SuperCardsTools::getDefaultWeightOddsDictionary()) {
                 auto* weight = dynamic_cast<qx::Integer*>(entry.getObject());
                 if (!weight || weight->getValue() < 0) __builtin_trap();
             }
             (void)SuperCardsTools::getAllCardsList();
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
