/*
 * Makes a ball from its dictionary through HuntItem's shared creation code.
 */
#include "events/WorldCup2018Ball.h"

WorldCup2018Ball* WorldCup2018Ball::createWithParameters(qx::Dictionary* dictionary) {
    return createItem<WorldCup2018Ball>(dictionary);
}
