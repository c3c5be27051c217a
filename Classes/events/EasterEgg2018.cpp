/*
 * Makes eggs through the hunt items' shared factory template, createItem.
 */
#include "events/EasterEgg2018.h"

EasterEgg2018* EasterEgg2018::createWithParameters(qx::Dictionary* dictionary) {
    return createItem<EasterEgg2018>(dictionary);
}
