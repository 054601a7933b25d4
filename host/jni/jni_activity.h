#pragma once

#include <jni.h>

#include <memory>
#include <string_view>

#include "host/jni/jni_host_bridge.h"

namespace host {

/// The activity's class in the phone build, in JNI's notation.
inline constexpr std::string_view kActivityClassName = "com/pocketbrawl/game/AppActivity";

/// What the game library's JNI_OnLoad does: keeps `vm`, finds the activity's
/// class while the Java side is loading the library (the one moment when the
/// application's class loader is at hand; a thread the engine starts would
/// only see the system classes) and registers its native getPoint, so that a
/// credit arriving before the bridge exists is dropped rather than thrown.
/// Returns the JNI version the library needs, or JNI_ERR when the VM cannot
/// offer it. A missing class is logged and leaves installJniHostBridge
/// without a bridge to make; the game then runs with no host.
jint onJniLoad(JavaVM* vm);

/// Makes the JNI bridge from what onJniLoad kept, with `poster` carrying the
/// credits to the main thread, and makes it the current bridge. Null (and
/// the current bridge unchanged) when onJniLoad has not found the class.
std::shared_ptr<JniHostBridge> installJniHostBridge(HostBridge::Poster poster);

}  // namespace host
