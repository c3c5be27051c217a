/*
 * Forwards selection to the base menu item for its feedback and overrides activation with an empty
 * body, so nothing runs on release.
 */
#include "tools/OnDownMenuItem.h"

#include <new>

using namespace qx;

OnDownMenuItem* OnDownMenuItem::create() {
    auto* item = new (std::nothrow) OnDownMenuItem();
    if (item && item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

OnDownMenuItem::~OnDownMenuItem() = default;

void OnDownMenuItem::activate() {}

void OnDownMenuItem::selected() {
    MenuItem::selected();
}
