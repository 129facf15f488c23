import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.ironleap.AppActivity;

/**
 * Drives the game library's host bridge inside a real JVM: the library is loaded as the app would
 * load it, the native side makes the game's host calls, and this side checks what arrived.
 * Usage: java -Xcheck:jni -cp CLASSES BridgeTest LIBRARY WORKDIR
 */
public class BridgeTest {
    static native void configure(String writableDir);
    static native void makeGameCalls();
    static native boolean callFromNativeThread(String method);
    static native boolean call(String method);

    static int failures = 0;

    static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        Path work = Path.of(args[1]);
        Files.createDirectories(work);
        configure(work.toString() + "/");

        AppActivity activity = new AppActivity();
        AppActivity.install(activity);

        makeGameCalls();
        List<String> expected = Arrays.asList("gamestart", "colseBannerAd", "gamepause", "gamegift", "share", "exit");
        List<String> calls = activity.calls();
        for (String m : expected) {
            check(Collections.frequency(calls, m) == 1, m + " reached Java once (" + calls + ")");
        }
        check(calls.size() == expected.size(), "nothing else was called");

        check(!call("noSuchMethod"), "a missing method reports no call");
        check(!call("noSuchMethod"), "a missing method stays missing");
        check(activity.calls().size() == expected.size(), "a missing method changes nothing");

        check(call("explode"), "a throwing host method was called");
        check(call("more"), "calls go on after a Java exception");

        check(callFromNativeThread("rate"), "a native thread reaches the host");
        check(Collections.frequency(activity.calls(), "rate") == 1, "rate arrived from the native thread");

        AppActivity.install(null);
        check(!call("gamestart"), "no activity: nothing is called");
        AppActivity.install(activity);

        activity.end();
        Path journal = work.resolve("analytics.jsonl");
        List<String> lines = Files.exists(journal) ? Files.readAllLines(journal) : List.of();
        check(!lines.isEmpty() && lines.get(lines.size() - 1).contains("\"end\""),
              "end() ended the analytics session (" + lines + ")");

        System.out.println(failures == 0 ? "bridge: all checks passed" : "bridge: " + failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
