/*
 * Answers the VIP folder's calls from the collections folder. One object without state of its own
 * forwards each VipHooks call to VipCollectionTools for progress or to
 * VipLoungeCollectionZoneLayer for the hall, and installVipHooks hands that object's address over.
 */
#include "app/InstallVipHooks.h"

#include <optional>
#include <string>
#include <vector>

#include "collections/VipCollectionTools.h"
#include "collections/VipLoungeCollectionZoneLayer.h"
#include "vip/VipHooks.h"

using namespace qx;

namespace {

class InstalledVipHooks final : public VipHooks {
public:
    // The result is null when the hall cannot be created. A null listener still gives a hall, just
    // with no lobby callback registered on it.
    Node* makeCollectionHall(Ref* listener, SEL_CallFuncO onLobby) override {
        VipLoungeCollectionZoneLayer* hall = VipLoungeCollectionZoneLayer::create();
        if (hall && listener) hall->registerListenerOnLobby(listener, onLobby);
        return hall;
    }
    std::vector<std::string> collectionHallPictures() override { return VipLoungeCollectionZoneLayer::pictures(); }
    bool isCollectionHall(const Node* node) override {
        return dynamic_cast<const VipLoungeCollectionZoneLayer*>(node) != nullptr;
    }

    bool isVipCollectionCompleted() override { return VipCollectionTools::isVipCollectionCompleted(); }
    int collectedVipItemCount() override { return VipCollectionTools::getNumberOfCollectedVipCollectionItems(); }
    int totalVipItemCount() override { return VipCollectionTools::getTotalNumOfVipCollectionItems(); }
    std::optional<std::string> nextUncollectedVipItem() override {
        const std::string tag = VipCollectionTools::getNextUncollectedVipItemTag();
        // The tag is checked against the known VIP items, so a tag that names none of them becomes
        // an empty optional instead of reaching the caller as text.
        if (!VipCollectionTools::isVipItemTagExist(tag)) return std::nullopt;
        return tag;
    }
    bool addVipItem(const std::string& tag) override { return VipCollectionTools::addVipCollectionItem(tag); }
    void dueCompletionCelebration() override {
        VipCollectionTools::setDoesNeedToShowVipCollectionCompletionCelebration(true);
    }
};

}  // namespace

void installVipHooks() {
    // VipHooks receives a pointer, so the object has to outlive this call; a function-local static
    // does, and a second call passes the same object again.
    static InstalledVipHooks hooks;
    VipHooks::install(&hooks);
}
