#include "events/EasterEgg2018Manager.h"

const HuntManagerNames& EasterEgg2018Manager::names() {
    static const HuntManagerNames kNames = {"EasterEgg2018Manager", "EasterEgg2018Manager::placeEgg", kFeatureTag,
                                            kCollectedKey};
    return kNames;
}
