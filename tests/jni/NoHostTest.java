/**
 * Loads the game library where the host class does not exist: loading must still succeed and
 * every host call must do nothing.
 */
public class NoHostTest {
    static native void configure(String writableDir);
    static native boolean call(String method);

    public static void main(String[] args) {
        System.load(args[0]);
        boolean called = call("gamestart");
        System.out.println(called ? "FAIL a call went through without a host class" : "nohost: all checks passed");
        System.exit(called ? 1 : 0);
    }
}
