package org.ironhold;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Context;
import android.content.pm.PackageManager;
import android.os.Build;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.util.Log;

/**
 * The host's bridge class the game notifies. The game calls these from its own thread; what touches
 * the screen is handed to the UI thread.
 */
public final class IAPJni {
    private static final String TAG = "ironhold";
    private static volatile Activity activity;

    private IAPJni() {}

    static void attach(Activity host) { activity = host; }

    static void detach(Activity host) {
        if (activity == host)
            activity = null;
    }

    /** Hands the app's version name to the game, which shows it in its about window. */
    static void reportVersion(Context context) {
        try {
            String name = context.getPackageManager().getPackageInfo(context.getPackageName(), 0).versionName;
            setGameVersion(name);
        } catch (PackageManager.NameNotFoundException e) {
            Log.w(TAG, "no version name", e);
        }
    }

    public static native void setGameVersion(String versionName);

    public static void vibrate(long ms) {
        Activity host = activity;
        if (host == null)
            return;
        Vibrator vibrator = (Vibrator) host.getSystemService(Context.VIBRATOR_SERVICE);
        if (vibrator == null || !vibrator.hasVibrator())
            return;
        if (Build.VERSION.SDK_INT >= 26)
            vibrator.vibrate(VibrationEffect.createOneShot(ms, VibrationEffect.DEFAULT_AMPLITUDE));
        else
            vibrator.vibrate(ms);
    }

    public static void startLevel(int level) { Log.i(TAG, "startLevel " + level); }

    public static void finishLevel(int level, int won) { Log.i(TAG, "finishLevel " + level + " won=" + won); }

    public static void payGold(int amount, int left, int reason) {
        Log.i(TAG, "payGold " + amount + " left=" + left + " reason=" + reason);
    }

    /** The back key in the main menu and the exit window ask whether to leave the game. */
    public static void showQuitDialog() {
        final Activity host = activity;
        if (host == null)
            return;
        host.runOnUiThread(() -> new AlertDialog.Builder(host)
                                      .setMessage("Leave Ironhold?")
                                      .setPositiveButton(android.R.string.ok, (dialog, which) -> host.finish())
                                      .setNegativeButton(android.R.string.cancel, null)
                                      .show());
    }
}
