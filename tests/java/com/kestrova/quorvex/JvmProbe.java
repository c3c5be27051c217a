package com.kestrova.quorvex;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * Loads a native library built from the engine into this JVM and runs a list of checks against it.
 * Exit code 0 when every check passes. Add a check by appending to {@link #checks()}.
 *
 * The library path comes from the system property "qx.probe.library" (else java.library.path is searched
 * for "quorvex_jvmprobe").
 */
public final class JvmProbe {
    private JvmProbe() {}

    // ---- natives (tests/java/jvm_probe_native.cpp) -------------------------------------------------
    static native boolean nativeHasVm();
    static native int nativeOnLoadAgain();
    static native boolean nativeUseBootstrapClass(String classPath);
    static native int nativeCallInt(String text, int n);
    static native long nativeCallLong(long value);
    static native boolean nativeCallBool(boolean value);
    static native double nativeCallFloatDouble(float f, double d);
    static native String nativeCallString(String text);
    static native int nativeUtf8Length(String text);
    static native boolean nativeCallVoid();
    /** "answer|failed|logged-not-found" for a call of a method that does not exist. */
    static native String nativeCallMissing(String classPath, String method, String signature);
    /** "answer|failed|logged-the-exception" for a call of a method that throws. */
    static native String nativeCallThrowing();
    /** Calls {@link #onThread} from a thread made in native code; "failed" or "ok". */
    static native String nativeCallFromNativeThread();

    // ---- called back from native code --------------------------------------------------------------
    static String lastText;
    static int lastInt;
    static long lastLong;
    static boolean voidCalled;
    static Thread nativeThread;
    static String nativeThreadName;

    public static int onNativeCall(String text, int n) {
        lastText = text;
        lastInt = n;
        return n + 1;
    }

    public static long onNativeLong(long value) {
        lastLong = value;
        return value * 2 + 1;
    }

    public static boolean onNativeBool(boolean value) {
        return !value;
    }

    public static double onNativeFloatDouble(float f, double d) {
        return f + d;
    }

    public static String onNativeString(String text) {
        lastText = text;
        return "echo:" + text;
    }

    public static void onNativeVoid() {
        voidCalled = true;
    }

    public static int onNativeThrow() {
        throw new IllegalStateException("probe exception");
    }

    public static void onThread(String text) {
        lastText = text;
        nativeThread = Thread.currentThread();
        nativeThreadName = nativeThread.getName();
    }

    // ---- checks ------------------------------------------------------------------------------------
    interface Body {
        void run() throws Exception;
    }

    static final class Check {
        final String name;
        final Body body;

        Check(String name, Body body) {
            this.name = name;
            this.body = body;
        }
    }

    static void expect(boolean condition, String what) {
        if (!condition) throw new AssertionError(what);
    }

    static void expectEquals(Object expected, Object actual, String what) {
        if (expected == null ? actual != null : !expected.equals(actual)) {
            throw new AssertionError(what + ": expected <" + expected + "> but was <" + actual + ">");
        }
    }

    static final String ODD_TEXT = "caf\u00e9 \ud83c\udfb0 nul:\u0000: end";

    static List<Check> checks() {
        List<Check> list = new ArrayList<>();
        list.add(new Check("JNI_OnLoad kept the VM and answers JNI 1.6", () -> {
            expect(nativeHasVm(), "no VM kept");
            expectEquals(0x00010006, nativeOnLoadAgain(), "JNI_OnLoad");
        }));
        list.add(new Check("app class loader cached from a bootstrap class", () ->
            expect(nativeUseBootstrapClass("com/kestrova/quorvex/JvmProbe"), "no class loader")));
        list.add(new Check("static int method with a text and an int", () -> {
            expectEquals(42, nativeCallInt("hello", 41), "answer");
            expectEquals("hello", lastText, "text seen by Java");
            expectEquals(41, lastInt, "int seen by Java");
        }));
        list.add(new Check("static long method keeps 64 bits", () -> {
            long value = 0x123456789AL;
            expectEquals(value * 2 + 1, nativeCallLong(value), "answer");
            expectEquals(value, lastLong, "long seen by Java");
        }));
        list.add(new Check("static boolean method", () -> {
            expectEquals(false, nativeCallBool(true), "!true");
            expectEquals(true, nativeCallBool(false), "!false");
        }));
        list.add(new Check("float and double arguments", () ->
            expectEquals(1.5 + 0.25, nativeCallFloatDouble(1.5f, 0.25), "sum")));
        list.add(new Check("texts cross as real UTF-8 both ways", () -> {
            expectEquals("echo:" + ODD_TEXT, nativeCallString(ODD_TEXT), "echo");
            expectEquals(ODD_TEXT, lastText, "text seen by Java");
            expectEquals(ODD_TEXT.getBytes(StandardCharsets.UTF_8).length, nativeUtf8Length(ODD_TEXT), "UTF-8 length");
        }));
        list.add(new Check("static void method", () -> {
            voidCalled = false;
            expect(nativeCallVoid(), "call reported failure");
            expect(voidCalled, "not called");
        }));
        list.add(new Check("missing method: neutral answer and the log line", () -> {
            expectEquals("0|true|true", nativeCallMissing("com/kestrova/quorvex/JvmProbe", "noSuchMethod", "()I"),
                "missing method");
            expectEquals("0|true|true", nativeCallMissing("com/kestrova/quorvex/JvmProbe", "onNativeCall", "()I"),
                "wrong signature");
            expectEquals("0|true|true", nativeCallMissing("com/kestrova/quorvex/NoSuchClass", "f", "()I"),
                "missing class");
        }));
        list.add(new Check("Java exception: logged, cleared, neutral answer", () ->
            expectEquals("0|true|true", nativeCallThrowing(), "throwing method")));
        list.add(new Check("call from a thread attached in native code, detached at its end", () -> {
            expectEquals("ok", nativeCallFromNativeThread(), "native thread call");
            expectEquals("from native", lastText, "text seen by Java");
            expect(nativeThread != null && nativeThread != Thread.currentThread(), "not another thread");
            expectEquals("QuorvexNative", nativeThreadName, "attached thread name");
            expect(!nativeThread.isAlive(), "the native thread was not detached");
        }));
        return list;
    }

    public static void main(String[] args) {
        String library = System.getProperty("qx.probe.library");
        if (library != null && !library.isEmpty()) {
            System.load(library);
        } else {
            System.loadLibrary("quorvex_jvmprobe");
        }
        int failed = 0;
        List<Check> list = checks();
        for (Check check : list) {
            try {
                check.body.run();
                System.out.println("PASS " + check.name);
            } catch (Throwable t) {
                ++failed;
                System.out.println("FAIL " + check.name + ": " + t);
            }
        }
        System.out.println((list.size() - failed) + " of " + list.size() + " checks passed");
        if (failed != 0) System.exit(1);
        // A normal return: the JVM then waits for every non-daemon thread, so a native thread left
        // attached would hang the test instead of passing it.
    }
}
