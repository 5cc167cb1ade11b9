package com.vaskirel.plomdar;

import java.util.ArrayList;
import java.util.List;

/**
 * Stands in for the phone's host class in the JNI tests: the static methods the game calls
 * record their calls, and the native methods are the game's callbacks.
 */
public class ZerbGame {
    static {
        System.load(System.getProperty("zerb.jni.library"));
    }

    private static final List<String> calls = new ArrayList<>();

    private static void record(String call) {
        calls.add(call);
    }

    /** The calls so far, one per line, and forgets them. */
    public static String takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }

    public static void showLocalNotification(String text, int delay, int id) {
        record("showLocalNotification|" + text + "|" + delay + "|" + id);
    }

    public static void cancelLocalNotification(int id) {
        record("cancelLocalNotification|" + id);
    }

    public static void registration() {
        record("registration");
        // As the phone's host does once it knows the player's name.
        firstRegistration("名前😀 & =");
    }

    public static void showAdView() { record("showAdView"); }
    public static void hideAdView() { record("hideAdView"); }
    public static void showGameFeat() { record("showGameFeat"); }
    public static void hideGameFeat() { record("hideGameFeat"); }
    public static void showAidAd() { record("showAidAd"); }

    public static void reviewAlert() {
        record("reviewAlert");
        setReviewComp();
    }

    public static void tweetDialog(int first, int second) {
        record("tweetDialog|" + first + "|" + second);
    }

    public static void showShop() {
        record("showShop");
        // A host method that fails must not bring the game down.
        throw new IllegalStateException("no shop here");
    }

    public static void showFinish() { record("showFinish"); }

    /** Grants reward coins, as the host does after a rewarded advertisement. */
    public static void grantReward(int amount) {
        addRewardResult(amount);
    }

    public static native void nativeStart();
    public static native void firstRegistration(String name);
    public static native void setReviewComp();
    public static native void addRewardResult(int amount);
}
