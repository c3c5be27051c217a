#include "data/PromotionsHook.h"

PromotionsHook* PromotionsHook::installed = nullptr;
