#include "collections/SuperCardsRatesService.h"

#include "collections/SuperCardsTools.h"

qx::Dictionary* SuperCardsRatesService::getDefaultSuperCardsAlbumAppearanceWeight() {
    return SuperCardsTools::getDefaultWeightOddsDictionary();
}
