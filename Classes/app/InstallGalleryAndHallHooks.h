#pragma once
// Fills the hooks through which the collections and VIP folders reach screens of the folders above them: the
// World Cup, Valentine and dragon eggs galleries of the collection zone (CollectionGalleries), and the VIP
// collection hall and the screens the VIP player bar fits itself to (VipHooks). GameApplication's constructor
// calls it once.

void installGalleryAndHallHooks();
