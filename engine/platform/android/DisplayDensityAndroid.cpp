/*
 * Reads the horizontal density by walking Java objects from the activity to the window manager,
 * its display and a metrics object that the display fills in. Each step needs the object from the
 * one before, and a failed step ends the query with no value. LocalRef holds the references on the
 * way, so an early return still releases them.
 */
#include "engine/platform/android/DisplayDensityAndroid.h"

#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

namespace engine::platform::android {

namespace {

// A JNI local reference released when its step is done, on success and on failure alike.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject object) : env(env), object(object) {}
    ~LocalRef() {
        if (object) env->DeleteLocalRef(object);
    }
    // A copy would delete the same reference a second time.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject Get() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    JNIEnv* env;
    jobject object;
};

// Clears a pending Java exception; true when there was one.
bool Failed(JNIEnv* env) {
    // While a Java exception is pending, JNI permits only a few calls, so it has to be cleared
    // before the next lookup or method call.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Calls a no-argument method returning an object; a new local reference, or null on failure.
jobject CallObjectGetter(JNIEnv* env, jobject target, const char* name, const char* signature) {
    LocalRef targetClass(env, env->GetObjectClass(target));
    if (!targetClass || Failed(env)) return nullptr;
    // The signature must match the Java method exactly, return type included, or the lookup gives
    // null.
    jmethodID method = env->GetMethodID(static_cast<jclass>(targetClass.Get()), name, signature);
    if (!method || Failed(env)) return nullptr;
    jobject result = env->CallObjectMethod(target, method);
    if (Failed(env)) {
        if (result) env->DeleteLocalRef(result);
        return nullptr;
    }
    // Ownership passes to the caller, which wraps the reference in a LocalRef; the class reference
    // is released here.
    return result;
}

}  // namespace

std::optional<float> QueryDisplayXdpi() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) return std::nullopt;
    // SDL returns a new local reference to the activity, which the caller has to release.
    LocalRef activity(env, static_cast<jobject>(SDL_AndroidGetActivity()));
    if (!activity || Failed(env)) return std::nullopt;
    LocalRef windowManager(env,
                           CallObjectGetter(env, activity.Get(), "getWindowManager", "()Landroid/view/WindowManager;"));
    if (!windowManager) return std::nullopt;
    LocalRef display(env, CallObjectGetter(env, windowManager.Get(), "getDefaultDisplay", "()Landroid/view/Display;"));
    if (!display) return std::nullopt;

    LocalRef metricsClass(env, env->FindClass("android/util/DisplayMetrics"));
    if (!metricsClass || Failed(env)) return std::nullopt;
    auto metricsType = static_cast<jclass>(metricsClass.Get());
    // JNI names a constructor "<init>"; "()V" means no arguments and no return value.
    jmethodID constructor = env->GetMethodID(metricsType, "<init>", "()V");
    if (!constructor || Failed(env)) return std::nullopt;
    LocalRef metrics(env, env->NewObject(metricsType, constructor));
    if (!metrics || Failed(env)) return std::nullopt;

    {
        LocalRef displayClass(env, env->GetObjectClass(display.Get()));
        if (!displayClass || Failed(env)) return std::nullopt;
        jmethodID getMetrics = env->GetMethodID(static_cast<jclass>(displayClass.Get()), "getMetrics",
                                                "(Landroid/util/DisplayMetrics;)V");
        if (!getMetrics || Failed(env)) return std::nullopt;
        // The Java method returns nothing and writes into the object it is given, which is why an
        // empty metrics object is created first.
        env->CallVoidMethod(display.Get(), getMetrics, metrics.Get());
        if (Failed(env)) return std::nullopt;
    }

    // "F" is the JNI code for a float field; the field is read only after getMetrics has filled
    // the object.
    jfieldID xdpiField = env->GetFieldID(metricsType, "xdpi", "F");
    if (!xdpiField || Failed(env)) return std::nullopt;
    jfloat xdpi = env->GetFloatField(metrics.Get(), xdpiField);
    if (Failed(env)) return std::nullopt;
    return static_cast<float>(xdpi);
}

}  // namespace engine::platform::android
