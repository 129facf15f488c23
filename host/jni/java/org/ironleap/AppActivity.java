package org.ironleap;

import java.util.ArrayList;
import java.util.List;

/**
 * The host activity as the native game sees it, for the bridge tests: every method the game calls
 * by name records that it was called. On a phone this class is the app's activity.
 */
public class AppActivity {
    private static AppActivity current;
    private final List<String> calls = new ArrayList<>();

    public static void install(AppActivity activity) { current = activity; }

    /** Looked up by the native side with signature ()Ljava/lang/Object;. */
    public static Object getAppActivity() { return current; }

    public synchronized List<String> calls() { return new ArrayList<>(calls); }
    private synchronized void record(String name) { calls.add(name); }

    public void share() { record("share"); }
    public void rate() { record("rate"); }
    public void more() { record("more"); }
    public void exit() { record("exit"); }
    public void showBannerAd() { record("showBannerAd"); }
    public void colseBannerAd() { record("colseBannerAd"); }
    public void gamestart() { record("gamestart"); }
    public void gamepause() { record("gamepause"); }
    public void gamegift() { record("gamegift"); }
    /** A host method that fails: the native side must describe and clear the exception. */
    public void explode() { record("explode"); throw new IllegalStateException("host failure on purpose"); }

    /** Implemented by the game library: the app is ending. */
    public native void end();
}
