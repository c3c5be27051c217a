/*
 * Supplies the texts, keys and sound names that make the shared hunt logic in HuntManager act as
 * the pumpkin hunt.
 */
#include "events/Halloween2018Manager.h"

const HuntManagerNames& Halloween2018Manager::names() {
    // Values are matched to the fields of HuntManagerNames by position, so their order matters.
    // The table is built on the first call and shared afterwards. Changing kCollectedKey would
    // hide the records of earlier runs, and pumpkins already collected could be placed again.
    static const HuntManagerNames kNames = {"Halloween2018Manager",
                                            "Halloween2018Manager::placePumpkin",
                                            kFeatureTag,
                                            kCollectedKey,
                                            "halloween_pumpkin_%i",
                                            false,
                                            "halloween_pumpkin_enter_bounce.mp3",
                                            "halloween_pumpkin_hop_1.mp3",
                                            "halloween_pumpkin_hop_3.mp3",
                                            "halloween_pumpkin_hop_1.mp3",
                                            "halloween_pumpkin_out_bounce.mp3",
                                            "halloween_pumpkin_hop_4.mp3",
                                            "Please connect to collect pumpkin",
                                            "user collected Halloween Pumpkin 2018 and got %f coins"};
    return kNames;
}
