#pragma once

#include "game/app/HostApplication.h"

#include <jni.h>

#include <string>

/// The phone's host application, reached through JNI: every call looks up the static method of
/// the host class by name and signature and calls it. A missing class or method (the lookup's
/// exception is cleared) or an exception thrown by the host method is logged and otherwise
/// ignored. Every local reference made for a call is released before it returns, so the calls
/// can come from a long-running native loop.
class JniHost : public HostApplication {
public:
    static constexpr const char* HOST_CLASS = "com/vaskirel/plomdar/ZerbGame";

    /// `vm` must outlive the host; `hostClass` is the class in JNI's slash form.
    explicit JniHost(JavaVM* vm, std::string hostClass = HOST_CLASS);

    void showLocalNotification(const std::string& text, int delaySeconds, int id) override;
    void cancelLocalNotification(int id) override;
    void registration() override;
    void showAdView() override;
    void hideAdView() override;
    void showGameFeat() override;
    void hideGameFeat() override;
    void showAidAd() override;
    void reviewAlert() override;
    void tweetDialog(int first, int second) override;
    void showShop() override;
    void showFinish() override;

private:
    /// The calling thread's JNI environment (attaching the thread when needed), or nullptr.
    JNIEnv* environment() const;
    void callStatic(const char* name, const char* signature, ...) const;

    JavaVM* m_vm;
    std::string m_hostClass;
};
