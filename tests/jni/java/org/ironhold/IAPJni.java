package org.ironhold;

/** Stands in for the host application's bridge class: records every notification the game sends. */
public final class IAPJni {
    private static final StringBuilder calls = new StringBuilder();

    private IAPJni() {}

    private static synchronized void record(String call) {
        calls.append(call).append(';');
    }

    public static void vibrate(long ms) { record("vibrate(" + ms + ")"); }

    public static void startLevel(int level) { record("startLevel(" + level + ")"); }

    public static void finishLevel(int level, int won) { record("finishLevel(" + level + "," + won + ")"); }

    public static void payGold(int amount, int left, int reason) {
        record("payGold(" + amount + "," + left + "," + reason + ")");
    }

    public static void showQuitDialog() { record("showQuitDialog()"); }

    /** Returns what was recorded since the last call and starts afresh. */
    public static synchronized String takeCalls() {
        String result = calls.toString();
        calls.setLength(0);
        return result;
    }

    public static native void setGameVersion(String versionName);

    /** Reports the version from a thread of the host's own, as a real host does. */
    public static void reportVersionFromHostThread(String versionName) throws InterruptedException {
        Thread hostThread = new Thread(() -> setGameVersion(versionName), "host");
        hostThread.start();
        hostThread.join();
    }
}
