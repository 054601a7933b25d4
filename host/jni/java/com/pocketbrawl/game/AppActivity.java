package com.pocketbrawl.game;

import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in for the phone's activity, with the same name, package and
 * operations, and no phone libraries: it records what the game calls, answers
 * isMusicPlay as a test sets it, and credits coins through the native
 * getPoint from a thread of its own, as a completed purchase would.
 */
public class AppActivity {
    private static final AppActivity INSTANCE = new AppActivity();
    private static final List<String> CALLS = new ArrayList<>();
    private static volatile boolean instanceNull = false;
    private static volatile boolean instanceForeign = false;
    private static volatile boolean musicPlay = true;
    private static volatile String throwingMethod = "";

    /** The activity; null, or an object that is no activity, while a test says so. */
    public static Object getInstance() {
        record("getInstance");
        if (instanceNull) {
            return null;
        }
        return instanceForeign ? new Object() : INSTANCE;
    }

    public static boolean isMusicPlay() {
        record("isMusicPlay");
        return musicPlay;
    }

    public void exitGame1() { record("exitGame1"); }
    public void exitGame2() { record("exitGame2"); }
    public void pay1() { record("pay1"); }
    public void pay2() { record("pay2"); }
    public void pay3() { record("pay3"); }
    public void pay4() { record("pay4"); }
    public void pay5() { record("pay5"); }
    public void pay6() { record("pay6"); }
    public void pay7() { record("pay7"); }
    public void pay8() { record("pay8"); }
    public void pay9() { record("pay9"); }
    public void pay10() { record("pay10"); }
    public void pay11() { record("pay11"); }
    public void pay12() { record("pay12"); }
    public void pay13() { record("pay13"); }

    /** Credits coins to the game; the game carries them to its main thread. */
    public native void getPoint(int amount);

    // What the tests steer and read.

    public static void setInstanceNull(boolean isNull) { instanceNull = isNull; }
    public static void setInstanceForeign(boolean foreign) { instanceForeign = foreign; }
    public static void setMusicPlay(boolean play) { musicPlay = play; }
    /** The named operation throws until reset ("" for none). */
    public static void setThrowingMethod(String name) { throwingMethod = name; }

    /** The calls since the last take, comma-separated, and forgets them. */
    public static synchronized String takeCalls() {
        String calls = String.join(",", CALLS);
        CALLS.clear();
        return calls;
    }

    public static void reset() {
        instanceNull = false;
        instanceForeign = false;
        musicPlay = true;
        throwingMethod = "";
        takeCalls();
    }

    /**
     * Calls getPoint(amount) from a new thread and waits for it. Returns true
     * when the call returned normally, false when it threw (for instance
     * because no native getPoint is bound).
     */
    public static boolean creditFromThread(int amount) throws InterruptedException {
        boolean[] returned = {false};
        Thread store = new Thread(() -> {
            try {
                INSTANCE.getPoint(amount);
                returned[0] = true;
            } catch (Throwable error) {
                returned[0] = false;
            }
        }, "store");
        store.start();
        store.join();
        return returned[0];
    }

    static void recordFromOther(String name) { record(name); }

    private static synchronized void record(String name) {
        CALLS.add(name);
        if (name.equals(throwingMethod)) {
            throw new IllegalStateException(name + " fails as the test asked");
        }
    }
}
