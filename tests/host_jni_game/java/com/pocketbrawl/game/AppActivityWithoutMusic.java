package com.pocketbrawl.game;

/**
 * An activity whose isMusicPlay answers an int rather than a boolean, so
 * that the game's isMusicPlay "()Z" finds nothing (were it called, its 0
 * would turn music off); its exitGame2 is the real one. It records into
 * AppActivity's list, with its own prefix.
 */
public class AppActivityWithoutMusic {
    private static final AppActivityWithoutMusic INSTANCE = new AppActivityWithoutMusic();

    public static Object getInstance() {
        AppActivity.recordFromOther("withoutMusic.getInstance");
        return INSTANCE;
    }

    public static int isMusicPlay() {
        AppActivity.recordFromOther("withoutMusic.isMusicPlay(int)");
        return 0;
    }

    public void exitGame2() {
        AppActivity.recordFromOther("withoutMusic.exitGame2");
    }
}
