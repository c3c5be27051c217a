/*
 * Supplies the tags, texts and sound names with which the shared HuntManager logic runs this hunt.
 */
#include "events/WorldCup2018Manager.h"

const HuntManagerNames& WorldCup2018Manager::names() {
    // Built on the first call and shared by later ones. The values are matched to the fields of
    // HuntManagerNames by position, so a swap of two texts would still compile but land in the
    // wrong fields.
    static const HuntManagerNames kNames = {"WorldCup2018Manager",
                                            "WorldCup2018Manager::placeBall",
                                            kFeatureTag,
                                            kCollectedKey,
                                            "world_cup_ball_%i",
                                            true,
                                            nullptr,
                                            "egg_hop_1.mp3",
                                            "egg_hop_3.mp3",
                                            "egg_hop_1.mp3",
                                            nullptr,
                                            "egg_hop_4.mp3",
                                            "Please connect to collect the ball",
                                            "user collected worldCup Ball 2018 and got %f coins"};
    return kNames;
}
