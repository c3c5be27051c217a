#pragma once
// The odds of the super-card albums.

namespace qx {
class Dictionary;
}  // namespace qx

class SuperCardsRatesService {
public:
    // Every active album's name with its default appearance weight from the catalogue (autoreleased).
    static qx::Dictionary* getDefaultSuperCardsAlbumAppearanceWeight();
};
