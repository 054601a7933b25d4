package com.pocketbrawl.game;

/**
 * An activity whose exitGame2 takes an argument, so that the game's
 * exitGame2 "()V" finds nothing; it answers isMusicPlay with true. It
 * records into AppActivity's list, with its own prefix.
 */
public class AppActivityWithoutExit {
    private static final AppActivityWithoutExit INSTANCE = new AppActivityWithoutExit();

    public static Object getInstance() {
        AppActivity.recordFromOther("withoutExit.getInstance");
        return INSTANCE;
    }

    public static boolean isMusicPlay() {
        AppActivity.recordFromOther("withoutExit.isMusicPlay");
        return true;
    }

    public void exitGame2(int reason) {
        AppActivity.recordFromOther("withoutExit.exitGame2(int)");
    }
}
