package org.ironhold;

import android.app.Activity;
import android.os.Bundle;
import android.os.Handler;
import android.os.HandlerThread;
import android.util.Log;
import android.view.Choreographer;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.SurfaceHolder;
import android.view.SurfaceView;
import android.view.Window;
import android.view.WindowManager;

import java.util.concurrent.CountDownLatch;

/**
 * The game's one screen: a SurfaceView the native library draws into. Every native call runs on one
 * thread of its own, the game's main thread; the UI thread only hands its callbacks over. A frame is
 * drawn at each display refresh while the activity is in the foreground.
 */
public class GameActivity extends Activity implements SurfaceHolder.Callback, Choreographer.FrameCallback {
    private static final String TAG = "ironhold";

    /**
     * One game thread for the process: an activity made again after the last one was destroyed finds
     * the old one's stop queued before its own start.
     */
    private static Handler game;
    /** Read and written on the game thread only. */
    private boolean framesRunning;
    private long lastFrameNanos = -1;

    static {
        System.loadLibrary("ironhold");
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        requestWindowFeature(Window.FEATURE_NO_TITLE);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_FULLSCREEN | WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        IAPJni.attach(this);

        SurfaceView view = new SurfaceView(this);
        view.getHolder().addCallback(this);
        view.setFocusable(true);
        setContentView(view);

        if (game == null) {
            HandlerThread thread = new HandlerThread("ironhold-game");
            thread.start();
            game = new Handler(thread.getLooper());
        }
        final String writable = getFilesDir().getAbsolutePath();
        game.post(() -> {
            if (!GameNative.nativeStart(getAssets(), null, writable)) {
                Log.e(TAG, "the game did not start");
                runOnUiThread(this::finish);
                return;
            }
            IAPJni.reportVersion(this);
        });
    }

    @Override
    protected void onResume() {
        super.onResume();
        game.post(() -> {
            GameNative.nativeResume();
            startFrames();
        });
    }

    @Override
    protected void onPause() {
        game.post(() -> {
            stopFrames();
            GameNative.nativePause();
        });
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        game.post(() -> {
            stopFrames();
            GameNative.nativeStop();
        });
        IAPJni.detach(this);
        super.onDestroy();
    }

    @Override
    public void surfaceCreated(SurfaceHolder holder) {
        runAndWait(() -> GameNative.nativeSurfaceCreated(holder.getSurface()));
    }

    @Override
    public void surfaceChanged(SurfaceHolder holder, int format, int width, int height) {
        runAndWait(() -> GameNative.nativeSurfaceChanged(width, height));
    }

    @Override
    public void surfaceDestroyed(SurfaceHolder holder) {
        // The surface is gone once this returns, so the game must have let go of it by then.
        runAndWait(GameNative::nativeSurfaceDestroyed);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int action = event.getActionMasked();
        switch (action) {
        case MotionEvent.ACTION_DOWN:
        case MotionEvent.ACTION_POINTER_DOWN:
            sendPointer(event, event.getActionIndex(), GameNative.TOUCH_BEGAN);
            return true;
        case MotionEvent.ACTION_UP:
        case MotionEvent.ACTION_POINTER_UP:
            sendPointer(event, event.getActionIndex(), GameNative.TOUCH_ENDED);
            return true;
        case MotionEvent.ACTION_MOVE:
        case MotionEvent.ACTION_CANCEL:
            final int phase = action == MotionEvent.ACTION_MOVE ? GameNative.TOUCH_MOVED : GameNative.TOUCH_CANCELLED;
            for (int i = 0; i < event.getPointerCount(); ++i)
                sendPointer(event, i, phase);
            return true;
        default:
            return super.onTouchEvent(event);
        }
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK)
            return super.onKeyDown(keyCode, event);
        if (event.getRepeatCount() == 0)
            game.post(() -> GameNative.nativeKey(GameNative.KEY_BACK, true));
        return true;
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK)
            return super.onKeyUp(keyCode, event);
        game.post(() -> GameNative.nativeKey(GameNative.KEY_BACK, false));
        return true;
    }

    /** Called on the game thread, whose Looper the Choreographer belongs to. */
    @Override
    public void doFrame(long frameTimeNanos) {
        if (!framesRunning)
            return;
        final float seconds = lastFrameNanos < 0 ? 0f : (frameTimeNanos - lastFrameNanos) / 1e9f;
        lastFrameNanos = frameTimeNanos;
        GameNative.nativeFrame(seconds);
        Choreographer.getInstance().postFrameCallback(this);
    }

    private void startFrames() {
        if (framesRunning)
            return;
        framesRunning = true;
        // The time spent in the background is not game time.
        lastFrameNanos = -1;
        Choreographer.getInstance().postFrameCallback(this);
    }

    private void stopFrames() {
        framesRunning = false;
        Choreographer.getInstance().removeFrameCallback(this);
    }

    private void sendPointer(MotionEvent event, int index, int phase) {
        final int id = event.getPointerId(index);
        final float x = event.getX(index);
        final float y = event.getY(index);
        game.post(() -> GameNative.nativeTouch(phase, id, x, y));
    }

    /** Runs `task` on the game thread and returns when it has run. */
    private void runAndWait(Runnable task) {
        final CountDownLatch done = new CountDownLatch(1);
        boolean posted = game.post(() -> {
            try {
                task.run();
            } finally {
                done.countDown();
            }
        });
        if (!posted)
            return;
        try {
            done.await();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
