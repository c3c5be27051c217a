#include "lobby/MainLobbyPromoSelectionItem.h"

#include <new>

MainLobbyPromoSelectionItem* MainLobbyPromoSelectionItem::create() {
    auto* item = new (std::nothrow) MainLobbyPromoSelectionItem();
    if (item && item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}
