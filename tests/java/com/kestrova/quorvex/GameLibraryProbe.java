package com.kestrova.quorvex;

import com.kestrova.quorvex.engine.QxRenderer;
import com.kestrova.quorvex.utils.Tools;

/**
 * Loads the game's shared library the way the app does, hands over its files and cache folders (fresh ones)
 * and the app package's zip ("qx.package.archive", as an APK's path) and the trusted certificate authorities
 * ("qx.ca.bundle", a PEM file, as a file and as its bytes; neither taken without a certificate), starts the
 * renderer with a surface size, runs frames, turns the surface (a rotation) and back, sends a touch and the
 * back key, and checks that the launch called back into the Java half: the
 * version name once, and the connection check both during the launch and from the 5 s watcher, which runs
 * on the real frame clock here. Ends with the close entry.
 * The library path comes from the system property "qx.game.library". Exit code 0 when all is well.
 */
public final class GameLibraryProbe {
    private GameLibraryProbe() {}

    static void expect(boolean condition, String what) {
        if (!condition) {
            System.err.println("FAILED: " + what);
            System.exit(1);
        }
    }

    static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    public static void main(String[] args) throws java.io.IOException {
        System.load(System.getProperty("qx.game.library"));
        java.nio.file.Path folders = java.nio.file.Files.createTempDirectory("qx-probe");
        java.nio.file.Path files = folders.resolve("files");
        QxRenderer.nativeSetFolders(files.toString(), folders.resolve("cache").toString());
        expect(QxRenderer.nativeSetPackageArchive(System.getProperty("qx.package.archive")),
                "the package zip is taken as the app package");
        expect(!QxRenderer.nativeSetCaBundle(folders.resolve("missing.pem").toString()),
                "a missing CA bundle file is refused");
        expect(!QxRenderer.nativeSetCaBundleBytes("no certificate".getBytes(java.nio.charset.StandardCharsets.UTF_8)),
                "CA bundle bytes without a certificate are refused");
        expect(!QxRenderer.nativeSetCaBundleBytes(null), "no CA bundle bytes are refused");
        java.nio.file.Path bundle = java.nio.file.Paths.get(System.getProperty("qx.ca.bundle"));
        expect(QxRenderer.nativeSetCaBundleBytes(java.nio.file.Files.readAllBytes(bundle)),
                "the CA bundle's bytes are taken");
        expect(QxRenderer.nativeSetCaBundle(bundle.toString()), "the CA bundle file is taken");
        QxRenderer.nativeInit(1920, 1080);
        expect(java.nio.file.Files.isRegularFile(files.resolve("UserDefault.sqlite")),
                "the first renderer start opened the store in the files folder");
        expect(Tools.versionNameCalls == 1, "the launch asked the Java half for the version name once");
        int launchChecks = Tools.connectivityCalls;
        expect(launchChecks >= 1, "the launch asked the Java half whether the device is online");
        for (int i = 0; i < 10; i++) QxRenderer.nativeRender();
        // A rotation: the surface turns, frames go on, and it turns back (a size of nothing is ignored).
        QxRenderer.nativeOnSurfaceChanged(1080, 1920);
        QxRenderer.nativeRender();
        QxRenderer.nativeOnSurfaceChanged(0, 0);
        QxRenderer.nativeOnSurfaceChanged(1920, 1080);
        QxRenderer.nativeRender();
        QxRenderer.nativeTouchesBegin(1, 960f, 540f);
        QxRenderer.nativeRender();
        QxRenderer.nativeTouchesEnd(1, 960f, 540f);
        QxRenderer.nativeRender();
        expect(QxRenderer.nativeKeyDown(4), "the back key is handled");
        QxRenderer.nativeOnPause();
        QxRenderer.nativeOnResume();
        QxRenderer.nativeRender();
        // A second start is a re-created rendering context, not a second launch.
        QxRenderer.nativeInit(1920, 1080);
        QxRenderer.nativeRender();
        expect(Tools.versionNameCalls == 1, "a context restore does not launch again");
        // The connection watcher checks every 5 s of frames; give it up to 10 s of 60 Hz frames.
        long deadline = System.nanoTime() + 10_000_000_000L;
        while (Tools.connectivityCalls == launchChecks && System.nanoTime() < deadline) {
            QxRenderer.nativeRender();
            sleep(16);
        }
        expect(Tools.connectivityCalls > launchChecks, "the 5 s connection watcher called isConnectedToInternet");
        Tools.nativeClose();
        QxRenderer.nativeRender();
        try (java.util.stream.Stream<java.nio.file.Path> walk = java.nio.file.Files.walk(folders)) {
            walk.sorted(java.util.Comparator.reverseOrder()).forEach(path -> path.toFile().delete());
        }
        System.out.println("game library probe: ok");
    }
}
