#pragma once

// A program of the build run as a child process, as a player or a script
// runs it: its own stdout and stderr (into files), its environment, its
// working folder, its end.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace programs {

/// How a child ended.
struct Ending {
  bool exited = false;  ///< by exit() or returning from main
  int status = -1;      ///< its exit status, when it exited
  int signal = 0;       ///< the signal that ended it, when it did not
  /// "exit status 0", "killed by signal 6", "still running (killed)".
  std::string describe() const;
};

/// A started child process. Its stdout and stderr go to files in `folder`;
/// killed (SIGKILL) and reaped if still running when the object goes.
class ChildProcess {
 public:
  struct Settings {
    std::vector<std::string> args;              ///< args[0] is the program's path
    std::map<std::string, std::string> setEnv;  ///< set (over the test's environment)
    std::vector<std::string> unsetEnv;          ///< removed from it
    std::string workingFolder;                  ///< empty: the test's
    std::string outputFolder;                   ///< where stdout.txt and stderr.txt go
  };
  explicit ChildProcess(Settings settings);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  void sendSignal(int signal) const;
  /// Waits for the end up to `timeout`; past it the child is killed and the
  /// ending says so (exited false, signal SIGKILL, timedOut()).
  Ending wait(std::chrono::milliseconds timeout);
  bool timedOut() const { return timedOut_; }
  /// Polls every 20 ms until `ready` holds (true) or the child ends or
  /// `timeout` passes (false).
  bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout);
  bool running();

  std::string out() const;
  std::string err() const;

 private:
  Settings settings_;
  pid_t pid_ = -1;
  std::optional<Ending> ending_;
  bool timedOut_ = false;
};

/// Lines of `text` that a sanitizer or the C library's allocator writes
/// when it finds a fault (empty: none).
std::string faultReports(const std::string& text);

}  // namespace programs
