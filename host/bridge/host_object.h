#pragma once

#include <memory>

namespace host {

class HostBridge;

/// An object handed out by the host (the activity returned by `getInstance`),
/// as an opaque handle that may be null. Copies share the one reference to the
/// host's object, which is released when the last copy goes; a handle may
/// outlive its bridge, but it can only be used with the bridge that made it.
class HostObject {
 public:
  /// The null object.
  HostObject() = default;

  bool isNull() const { return ref_ == nullptr; }
  explicit operator bool() const { return !isNull(); }

 private:
  friend class HostBridge;
  HostObject(std::shared_ptr<void> ref, const HostBridge* owner)
      : ref_(std::move(ref)), owner_(owner) {}

  std::shared_ptr<void> ref_;
  // Compared, never followed: tells a bridge whether the handle is its own.
  const HostBridge* owner_ = nullptr;
};

}  // namespace host
