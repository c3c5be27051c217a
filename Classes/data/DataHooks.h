#pragma once
// What the player data asks of the folders above it: the requests it sends to the game server (the request
// hub of net/), whether a machine's lobby banner is on the device yet, the collect sound, the turbo-collect
// event's multiplier, the machines whose purchase bar moves the jackpot header, the collections' catalogue
// and the super cards' default album weights. The code that answers sits a layer or more up, so it installs
// its hooks when the application is made (installDataHooks, app/InstallDataHooks.cpp).
//
// Until then NullDataHooks answers as if the services did not exist yet: a request is not sent (logged), a
// banner counts as missing, no sound, no event, no purchase bar, no collection, no default weights. Everything
// runs on the rendering thread.

#include <optional>
#include <string>
#include <vector>

#include "base/HookSlot.h"
#include "base/Selectors.h"

namespace qx {
class Dictionary;
class Ref;
}  // namespace qx

class NullDataHooks;

class DataHooks : public qx::HookSlot<DataHooks, NullDataHooks> {
public:
    virtual ~DataHooks() = default;

    // get() (never null) and install() come from qx::HookSlot (base/HookSlot.h).

    // Posts the form body to url; the reply (an HttpResponse) goes to target's selector under the tag.
    virtual void post(const std::string& url, const std::string& body, const std::string& tag, qx::Ref* target,
                      qx::SEL_CallFuncO selector) = 0;
    // Whether the machine's lobby banner still has to be downloaded.
    virtual bool bannerMissing(const std::string& tag) = 0;
    virtual void playEffect(const std::string& effect) = 0;
    // The multiplier of the running turbo-collect event; nothing when none runs.
    virtual std::optional<double> turboCollectMultiplier() = 0;
    // Whether the machine carries a purchase bar (its manager handles the theme).
    virtual bool hasPurchaseBar(const std::string& tag) = 0;
    // Every collection tag of the catalogue.
    virtual std::vector<std::string> collectionTags() = 0;
    // Rereads the shared record of the collection (Collections::getCollectionByTag) and gives its catalogue
    // items; nothing when there is no record. The machines below the collections (the egg hunt) read it too.
    virtual std::optional<std::vector<std::string>> collectionItems(const std::string& tag) = 0;
    // The super cards' default album appearance weights (autoreleased); null without them.
    virtual qx::Dictionary* defaultAlbumWeights() = 0;
};

// The "nothing there" answer of every entry, in one place.
class NullDataHooks : public DataHooks {
public:
    // Logged: the request is dropped.
    void post(const std::string& url, const std::string& body, const std::string& tag, qx::Ref* target,
              qx::SEL_CallFuncO selector) override;
    bool bannerMissing(const std::string&) override { return true; }
    void playEffect(const std::string&) override {}
    std::optional<double> turboCollectMultiplier() override { return std::nullopt; }
    bool hasPurchaseBar(const std::string&) override { return false; }
    std::vector<std::string> collectionTags() override { return {}; }
    std::optional<std::vector<std::string>> collectionItems(const std::string&) override { return std::nullopt; }
    qx::Dictionary* defaultAlbumWeights() override { return nullptr; }
};
