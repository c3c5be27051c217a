// The VIP lounge's e-mail registration: the verdict of "viplounge/registervipemail.php", read by the welcome
// pages' block standing alone (as after the lounge has gone), a submit in flight before the first of two
// deliveries, so the second meets a block with nothing waiting.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Ref.h"
#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "vip/VipWelcomePages.h"

namespace {

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"VipWelcomePages::responseSendEmailToServerForAdditionalVerificatoion", VipWelcomePages::kRequestTag,
         [](HttpResponse* reply) {
             qx::RefPtr<VipWelcomePages> pages(VipWelcomePages::createWithLounge(nullptr));
             if (!pages) return;
             pages->sendEmailToServerForAdditionalVerificatoion("fuzz@example.com");
             pages->responseSendEmailToServerForAdditionalVerificatoion(reply);
             pages->responseSendEmailToServerForAdditionalVerificatoion(reply);
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
