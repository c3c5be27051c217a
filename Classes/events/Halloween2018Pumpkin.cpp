/*
 * Makes a pumpkin record through HuntItem's shared factory, which returns it autoreleased.
 */
#include "events/Halloween2018Pumpkin.h"

Halloween2018Pumpkin* Halloween2018Pumpkin::createWithParameters(qx::Dictionary* dictionary) {
    return createItem<Halloween2018Pumpkin>(dictionary);
}
