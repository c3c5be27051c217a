#pragma once
// Installs the hooks through which the folders below the stores reach them: the promotions (data/PromotionsHook.h)
// and the stores and out-of-coins offers (data/StoreHooks.h); and the one through which the promotions reach
// the screens above them (store/promotions/PromotionsScreenHooks.h). Called once the application is made;
// calling it again changes nothing.

void installStoreHooks();
