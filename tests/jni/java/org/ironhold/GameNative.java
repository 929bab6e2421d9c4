package org.ironhold;

/** The natives a host activity calls from its render thread; declared as the host declares them. */
public final class GameNative {
    private GameNative() {}

    public static native boolean nativeStart(String packageRoot, String writablePath, int width, int height);
    public static native void nativeFrame(float dt);
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeTouch(int phase, int id, float x, float y);
    public static native void nativeKey(int code, boolean pressed);
    public static native void nativeStop();
}
