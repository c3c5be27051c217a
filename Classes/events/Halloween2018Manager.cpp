#include "events/Halloween2018Manager.h"

const HuntManagerNames& Halloween2018Manager::names() {
    static const HuntManagerNames kNames = {"Halloween2018Manager", "Halloween2018Manager::placePumpkin", kFeatureTag,
                                            kCollectedKey};
    return kNames;
}
