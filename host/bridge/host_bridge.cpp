#include "host/bridge/host_bridge.h"

#include <cassert>
#include <mutex>
#include <string>
#include <utility>

#include "engine/base/log.h"

namespace {
// The first word of this file's lines on stderr.
constexpr engine::LogSource kLog{"host"};
}  // namespace

namespace host {
namespace {

// A name the host could be asked for: JNI takes names as C strings.
bool isMethodName(std::string_view name) {
  // A C string ends at its first null character, so a name such as "pay1", a null and more text
  // would otherwise be looked up as plain "pay1".
  return !name.empty() && name.find('\0') == std::string_view::npos;
}

void dropCredit(std::int32_t amount, std::string_view why) {
  engine::logError(kLog,
                   "credit of " + std::to_string(amount) + " coins dropped: " + std::string(why));
}

// Stands in when no host is set: the activity does not exist, so nothing resolves.
class AbsentHostBridge final : public HostBridge {
 public:
  AbsentHostBridge()
      : HostBridge(
            [](const Task&) { engine::logError(kLog, "credit dropped: no host bridge is set"); }) {}

 protected:
  std::optional<std::uintptr_t> findStatic(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::uintptr_t> findMethod(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  HostObject invokeObject(const StaticMethod&) override { return {}; }
  bool invokeBoolean(const StaticMethod&) override { return false; }
  void invokeVoid(const HostObject&, const InstanceMethod&) override {}
};

struct CurrentBridge {
  std::mutex mutex;
  std::shared_ptr<HostBridge> bridge;
};

// Never destroyed: a bridge still set when the program ends would otherwise
// be destroyed after main, when what it reaches (a JVM, the director's
// queue) may be gone. Programs set it back to none on their way out.
CurrentBridge& current() {
  static CurrentBridge* const instance = new CurrentBridge;
  return *instance;
}

}  // namespace

HostBridge::HostBridge(Poster poster) : poster_(std::move(poster)) {
  // Gone when NDEBUG is defined, which is why getPoint tests the poster again.
  assert(poster_ && "a host bridge needs a poster to reach the main thread");
}

std::optional<StaticMethod> HostBridge::resolveStatic(std::string_view name,
                                                      std::string_view descriptor) {
  const std::optional<ReturnKind> returns = returnKindOf(descriptor);
  if (!returns || !isMethodName(name)) return std::nullopt;
  // The view need not be null-terminated or outlive this call; the copy serves the lookup and then
  // moves into the result.
  std::string ownName(name);
  const std::optional<std::uintptr_t> id = findStatic(ownName, std::string(descriptor));
  if (!id) return std::nullopt;
  return StaticMethod{std::move(ownName), *returns, *id};
}

std::optional<InstanceMethod> HostBridge::resolveMethod(std::string_view name,
                                                        std::string_view descriptor) {
  // An empty optional also differs from kVoid, so this one test turns away malformed descriptors
  // as well as valid ones such as "()Z".
  if (returnKindOf(descriptor) != ReturnKind::kVoid || !isMethodName(name)) return std::nullopt;
  std::string ownName(name);
  const std::optional<std::uintptr_t> id = findMethod(ownName, std::string(descriptor));
  if (!id) return std::nullopt;
  return InstanceMethod{std::move(ownName), *id};
}

HostObject HostBridge::callObject(const StaticMethod& method) {
  if (method.returns != ReturnKind::kObject) {
    engine::logError(kLog, "" + method.name + " does not return an object");
    return {};
  }
  return invokeObject(method);
}

bool HostBridge::callBoolean(const StaticMethod& method) {
  if (method.returns != ReturnKind::kBoolean) {
    engine::logError(kLog, "" + method.name + " does not return a boolean");
    return false;
  }
  return invokeBoolean(method);
}

void HostBridge::callVoid(const HostObject& object, const InstanceMethod& method) {
  if (object.isNull()) return;
  if (object.owner_ != this) {
    engine::logError(kLog, "" + method.name + " called on an object of another bridge");
    return;
  }
  invokeVoid(object, method);
}

void HostBridge::setPointHandler(PointHandler handler) {
  points_->handler = std::move(handler);
}

void HostBridge::setPointObserver(PointHandler observer) {
  points_->observer = std::move(observer);
}

void HostBridge::getPoint(std::int32_t amount) {
  if (!poster_) return dropCredit(amount, "the host bridge has no poster");
  // The task holds the state weakly and never the bridge itself, so a waiting credit neither keeps
  // the bridge alive nor touches it after it has gone.
  poster_([weak = std::weak_ptr<PointState>(points_), amount] {
    const std::shared_ptr<PointState> points = weak.lock();
    if (!points) return dropCredit(amount, "the host bridge is gone");
    if (!points->handler) return dropCredit(amount, "no point handler is set");
    // A copy, so that the handler may replace itself while it runs.
    const PointHandler handler = points->handler;
    // Comes after the handler check, so a credit dropped for want of a handler is not reported; a
    // credit of 300 gives observer(300), then handler(300).
    if (points->observer) points->observer(amount);
    handler(amount);
  });
}

void setHostBridge(std::shared_ptr<HostBridge> bridge) {
  CurrentBridge& state = current();
  std::shared_ptr<HostBridge> previous;
  {
    std::lock_guard lock(state.mutex);
    previous = std::exchange(state.bridge, std::move(bridge));
  }
  // `previous` may be the last owner: it goes out of the lock, so that a
  // bridge whose destructor waits for its own threads cannot deadlock here.
}

std::shared_ptr<HostBridge> hostBridge() {
  static const std::shared_ptr<HostBridge> absent = std::make_shared<AbsentHostBridge>();
  CurrentBridge& state = current();
  std::lock_guard lock(state.mutex);
  // The caller gets its own share, so a bridge replaced meanwhile lives on until that caller lets
  // go.
  return state.bridge ? state.bridge : absent;
}

}  // namespace host
