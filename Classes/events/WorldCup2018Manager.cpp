#include "events/WorldCup2018Manager.h"

const HuntManagerNames& WorldCup2018Manager::names() {
    static const HuntManagerNames kNames = {"WorldCup2018Manager", "WorldCup2018Manager::placeBall", kFeatureTag,
                                            kCollectedKey};
    return kNames;
}
