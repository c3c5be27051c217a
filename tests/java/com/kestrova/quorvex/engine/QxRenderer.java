package com.kestrova.quorvex.engine;

/** The natives of the engine's renderer, as the app's GL view calls them. */
public final class QxRenderer {
    private QxRenderer() {}

    public static native void nativeSetFolders(String filesFolder, String cacheFolder);
    public static native boolean nativeSetPackageArchive(String apkPath);
    public static native boolean nativeSetCaBundle(String bundlePath);
    public static native boolean nativeSetCaBundleBytes(byte[] pem);
    public static native void nativeInit(int width, int height);
    public static native void nativeOnSurfaceChanged(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native boolean nativeKeyDown(int keyCode);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
