package org.ironhold;

/**
 * The game's native library as the activity drives it, every call from the one game thread. The asset
 * manager and the surface are typed Object so that this class also loads on a desktop JVM, where the
 * tests bind these natives.
 */
public final class GameNative {
    private GameNative() {}

    /** The engine's code of the phone's back key. */
    public static final int KEY_BACK = 6;
    /** Touch phases. */
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    /**
     * Starts the game with its package read through {@code assets} (an android.content.res.AssetManager),
     * or, when that is null, from the folder {@code packageRoot}; the profile goes to {@code writablePath}.
     */
    public static native boolean nativeStart(Object assets, String packageRoot, String writablePath);
    /** {@code surface} is an android.view.Surface. */
    public static native void nativeSurfaceCreated(Object surface);
    public static native void nativeSurfaceChanged(int width, int height);
    public static native void nativeSurfaceDestroyed();
    public static native void nativeFrame(float seconds);
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeTouch(int phase, int id, float x, float y);
    public static native void nativeKey(int code, boolean pressed);
    public static native void nativeStop();
}
