#pragma once
// Installs what the collections folder asks of the folders above it (collections/CollectionGalleries.h): the
// World Cup, Valentine and dragon eggs galleries of the collection zone and the adventure map's progress.
// GameApplication's constructor calls it once.

void installCollectionsHooks();
