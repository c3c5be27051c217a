#pragma once
// What the player data asks of the folders above it: the requests it sends to the game server (the request
// hub of net/), whether a machine's lobby banner is on the device yet, the collect sound, the turbo-collect
// event's multiplier, the machines whose purchase bar moves the jackpot header, the collections' catalogue
// and the super cards' default album weights. The code that answers sits a layer or more up, so it fills
// these entries when the application is made (installLowerLayerHooks, app/InstallLowerLayerHooks.cpp).
//
// An entry left empty answers as if the service did not exist yet: a request is not sent (logged), a banner
// counts as missing, no sound, no event, no purchase bar, no collection, no default weights. Everything runs
// on the rendering thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Selectors.h"

namespace qx {
class Dictionary;
class Ref;
}  // namespace qx

struct DataHooks {
    // The one set of entries; filled at launch.
    static DataHooks& get();

    // Posts the form body to url; the reply (an HttpResponse) goes to target's selector under the tag.
    std::function<void(const std::string& url, const std::string& body, const std::string& tag, qx::Ref* target,
                       qx::SEL_CallFuncO selector)>
        postURL;
    // Whether the machine's lobby banner still has to be downloaded.
    std::function<bool(const std::string& tag)> shouldDownloadBanner;
    std::function<void(const std::string& effect)> playEffect;
    // The multiplier of the running turbo-collect event; nothing when none runs.
    std::function<std::optional<double>()> turboCollectMultiplier;
    // Whether the machine carries a purchase bar (its manager handles the theme).
    std::function<bool(const std::string& tag)> hasPurchaseBar;
    // Every collection tag of the catalogue.
    std::function<std::vector<std::string>()> collectionTags;
    // Rereads the shared record of the collection (Collections::getCollectionByTag) and gives its catalogue
    // items; nothing when there is no record. The machines below the collections (the egg hunt) read it too.
    std::function<std::optional<std::vector<std::string>>(const std::string& tag)> collectionItems;
    // The super cards' default album appearance weights (autoreleased).
    std::function<qx::Dictionary*()> defaultAlbumWeights;

    // The calls below check the entry first and log what an empty one drops.
    static void post(const std::string& url, const std::string& body, const std::string& tag, qx::Ref* target,
                     qx::SEL_CallFuncO selector);
    static bool bannerMissing(const std::string& tag);
};
