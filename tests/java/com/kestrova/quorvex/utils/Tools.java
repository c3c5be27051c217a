package com.kestrova.quorvex.utils;

/** The Java half's tools class, reduced to what the game library probe needs; records the calls. */
public final class Tools {
    private Tools() {}

    public static volatile int versionNameCalls;

    public static String getVersionName() {
        versionNameCalls++;
        return "9.8.7-probe";
    }
}
