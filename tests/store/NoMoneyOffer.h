#pragma once
// The server's out-of-coins offer as its reply leaves it on the application: the packs ("coins" as the
// reply handler writes them), the sale id "nmc12", the text flag, and, unless pictureFile is empty, the
// picture's address and its download (the bytes saved to the file and kept by the request hub).

#include <string>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ImageParameters.h"
#include "data/String.h"
#include "net/TaskManager.h"

namespace storetest {

using NoMoneyPacks = std::vector<std::pair<std::string, std::string>>;

inline void giveNoMoneyOffer(GameApplication* application, const NoMoneyPacks& packs, bool dynamicText,
                             const std::string& pictureFile, const std::string& pictureBytes) {
    application->noMoreCoins().packs = qx::Array::create();
    for (const auto& pack : packs) {
        qx::Dictionary* entry = qx::Dictionary::create();
        entry->setObject(qx::String::create(pack.first), "packname");
        entry->setObject(qx::String::create(pack.second), "coins");
        application->noMoreCoins().packs->addObject(entry);
    }
    application->noMoreCoins().saleId = "nmc12";
    application->noMoreCoins().dynamicText = dynamicText;
    application->noMoreCoins().backgroundImage = pictureFile.empty() ? "" : "http://offers.test/nmc.png";
    if (pictureFile.empty()) return;
    auto* image = new ImageParameters(pictureFile, 0, "", pictureBytes);
    image->autorelease();
    TaskManager::getTaskManager()->saveDynamicNoMoreCoinsImageParams(image);
}

}  // namespace storetest
