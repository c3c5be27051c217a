#include "data/DailySale.h"

std::string g_sLastPromoImage;

DailySale* DailySale::getInstance() {
    static DailySale* instance = new DailySale();
    return instance;
}
