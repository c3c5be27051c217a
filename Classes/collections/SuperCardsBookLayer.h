#pragma once
// The super-card book: the albums of the super-cards feature, page by page. A counted popup opened over the
// lobby or the collection lobby; it starts with an empty list of items (the albums' pages fill it) and, until
// its pages come with the feature, a tap anywhere closes it.

#include <string>
#include <vector>

#include "app/ModalLayer.h"

class SuperCardsBookLayer : public ModalLayer {
public:
    static SuperCardsBookLayer* create();
    bool init() override;

    const std::vector<std::string>& getItems() const { return _items; }

protected:
    SuperCardsBookLayer() = default;

private:
    std::vector<std::string> _items;
};
