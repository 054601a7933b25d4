#include "tests/programs/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <thread>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace programs {

std::string Ending::describe() const {
  if (exited) return "exit status " + std::to_string(status);
  return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

namespace {

std::vector<std::string> environmentFor(const ChildProcess::Settings& settings) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool dropped = settings.setEnv.contains(name);
    for (const std::string& unset : settings.unsetEnv) dropped = dropped || unset == name;
    if (!dropped) entries.push_back(text);
  }
  for (const auto& [name, value] : settings.setEnv) entries.push_back(name + "=" + value);
  return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

Ending endingOf(int raw) {
  Ending ending;
  if (WIFEXITED(raw)) {
    ending.exited = true;
    ending.status = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    ending.signal = WTERMSIG(raw);
  }
  return ending;
}

}  // namespace

ChildProcess::ChildProcess(Settings settings) : settings_(std::move(settings)) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = settings_.outputFolder + "/stdout.txt";
  const std::string err = settings_.outputFolder + "/stderr.txt";
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!settings_.workingFolder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, settings_.workingFolder.c_str());
  // A fresh signal state: the test runner's may ignore some.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> args = settings_.args;
  std::vector<std::string> env = environmentFor(settings_);
  std::vector<char*> argv = pointersTo(args);
  std::vector<char*> envp = pointersTo(env);
  if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (pid_ < 0) ending_ = Ending{};
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !ending_) {
    ::kill(pid_, SIGKILL);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
  }
}

void ChildProcess::sendSignal(int signal) const {
  if (pid_ > 0 && !ending_) ::kill(pid_, signal);
}

bool ChildProcess::running() {
  if (ending_) return false;
  int raw = 0;
  if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
    ending_ = endingOf(raw);
    return false;
  }
  return true;
}

bool ChildProcess::waitUntil(const std::function<bool()>& ready,
                             std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    if (!running()) return ready();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

Ending ChildProcess::wait(std::chrono::milliseconds timeout) {
  if (!waitUntil([this] { return !running(); }, timeout)) {
    timedOut_ = true;
    ::kill(pid_, SIGKILL);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
    ending_ = endingOf(raw);
  }
  return *ending_;
}

std::string ChildProcess::out() const {
  return readFile(settings_.outputFolder + "/stdout.txt");
}

std::string ChildProcess::err() const {
  return readFile(settings_.outputFolder + "/stderr.txt");
}

std::string faultReports(const std::string& text) {
  static const char* const kMarks[] = {
      "AddressSanitizer", "LeakSanitizer",  "UndefinedBehaviorSanitizer",
      "ThreadSanitizer",  "runtime error:", "double free",
      "corrupted",        "free(): ",       "malloc(): ",
      "terminate called", "Aborted",        "Segmentation fault",
  };
  std::istringstream lines(text);
  std::string found;
  for (std::string line; std::getline(lines, line);) {
    for (const char* mark : kMarks) {
      if (line.find(mark) != std::string::npos) {
        found += line + "\n";
        break;
      }
    }
  }
  return found;
}

}  // namespace programs
