// The Christmas home's social replies: the friend picker's friends reply of
// "facebook/getgiftablefacebookfriends.php" (on a picker made per input, the player logged in; then every
// friend ticked by hand and both top toggles on and off), and the gifts from friends as the store keeps them
// ("facebook_gifts"), shown and collected through the coin step by a popup made per input.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/HttpResponse.h"
#include "events/christmas/ChristmasFBGiftReceiveLayer.h"
#include "events/christmas/ChristmasFacebookPicker.h"
#include "fuzz/FuzzEnvironment.h"
#include "menus/MenuItemToggle.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookManager.h"

namespace {

void logIn() {
    qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z",
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue(true); });
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"ChristmasFacebookPicker::responsePollFriendData", ChristmasFacebookPicker::kReplyEvent,
         [](HttpResponse* reply) {
             logIn();
             ChristmasFacebookPicker* picker = ChristmasFacebookPicker::create();
             if (!picker) return;
             qxfuzz::FuzzEnvironment::get().scene()->addChild(picker);
             picker->responsePollFriendData(reply);
             qx::Array* toggles = picker->getFriendToggles();
             for (size_t i = 0; i < toggles->count(); ++i) {
                 static_cast<qx::MenuItemToggle*>(toggles->objectAtIndex(i))->activate();
             }
             for (int round = 0; round < 2; ++round) {
                 if (picker->getSelectAllToggle()) picker->getSelectAllToggle()->activate();
                 if (picker->getSelectPlayersToggle()) picker->getSelectPlayersToggle()->activate();
             }
             picker->resetSelection();
         }},
        {"ChristmasFBGiftReceiveLayer::onCollect", "facebook_gifts",
         [](HttpResponse* reply) {
             AppSettings::addToFacebookGifts(reply->getBody());
             ChristmasFBGiftReceiveLayer* popup = ChristmasFBGiftReceiveLayer::create();
             if (!popup) return;
             qxfuzz::FuzzEnvironment::get().scene()->addChild(popup);
             qx::Array* gifts = FacebookManager::getInstance()->getFacebookGiftsArray();
             popup->showFacebookGifts(gifts);
             popup->onCollect();
             for (size_t i = 0; i <= gifts->count(); ++i) popup->removeGiftDisplay();
             popup->onCollectCoins();
         },
         qxfuzz::WalletRule::mayGrant},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
