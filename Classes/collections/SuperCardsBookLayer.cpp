#include "collections/SuperCardsBookLayer.h"

#include <new>

SuperCardsBookLayer* SuperCardsBookLayer::create() {
    auto* book = new (std::nothrow) SuperCardsBookLayer();
    if (book && book->init()) {
        book->autorelease();
        return book;
    }
    delete book;
    return nullptr;
}

bool SuperCardsBookLayer::init() {
    if (!ModalLayer::init()) return false;
    _items.clear();
    closeOnAnyTap();
    return true;
}
