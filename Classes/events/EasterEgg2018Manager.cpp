/*
 * Supplies the one table of names, keys, sounds and messages that sets this hunt apart from others
 * run by the shared manager.
 */
#include "events/EasterEgg2018Manager.h"

const HuntManagerNames& EasterEgg2018Manager::names() {
    // Built on the first call and kept until exit, so the returned reference stays valid. The
    // values are matched to fields by position, so their order must follow HuntManagerNames.
    static const HuntManagerNames kNames = {"EasterEgg2018Manager",
                                            "EasterEgg2018Manager::placeEgg",
                                            kFeatureTag,
                                            kCollectedKey,
                                            "easter_egg_%i",
                                            false,
                                            nullptr,
                                            "egg_hop_1.mp3",
                                            "egg_hop_3.mp3",
                                            "egg_hop_1.mp3",
                                            nullptr,
                                            "egg_hop_4.mp3",
                                            "Please connect to collect egg",
                                            "user collected Easter Egg 2018 and got %f coins"};
    return kNames;
}
