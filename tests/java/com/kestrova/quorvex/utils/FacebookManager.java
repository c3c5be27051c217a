package com.kestrova.quorvex.utils;

/** The Java half's social-network manager, reduced to the natives the callback probe calls. */
public final class FacebookManager {
    public native void facebookIdChange(String identifier);
    public native void connectionStatusUpdate(String status);
    public native void reportQXEvent(String name, String parameters);
}
