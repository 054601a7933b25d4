package com.pocketbrawl.game;

/**
 * An activity that lacks some of the operations the game asks for: no
 * exitGame1 and no native getPoint. It records into AppActivity's list.
 */
public class AppActivityMissing {
    private static final AppActivityMissing INSTANCE = new AppActivityMissing();

    public static Object getInstance() {
        return INSTANCE;
    }

    public void exitGame2() {
        AppActivity.recordFromOther("missing.exitGame2");
    }
}
