/*
 * Starts a program by fork and exec with its output sent to two files, then follows it by polling
 * until it has ended. The state turns on ending_: while it is empty the child has not been reaped
 * and its pid may be signalled or waited for; once it is set the pid is left alone. running() is
 * where a normal end is reaped, and waitUntil() and wait() are built on it. out() and err() read
 * the files, so they can be called during the run as well as after it.
 */
#include "tests/programs/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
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

// The test's environment less the names to be replaced or removed, then the replacements. A name
// in both setEnv and unsetEnv ends up set, since setEnv is appended last.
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

// The pointers lead into the strings' own buffers, so texts must outlive the result and stay
// unchanged. execve needs the closing null.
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
  // Strings and pointer arrays are built before the fork, because the child may not allocate
  // between fork and exec.
  const std::string out = settings_.outputFolder + "/stdout.txt";
  const std::string err = settings_.outputFolder + "/stderr.txt";
  std::vector<std::string> args = settings_.args;
  std::vector<std::string> env = environmentFor(settings_);
  std::vector<char*> argv = pointersTo(args);
  std::vector<char*> envp = pointersTo(env);
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0) {
    // Only async-signal-safe calls from here to exec. The child dies with
    // the test program, so that a test killed by a timeout leaves no game.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect would send no death signal; a changed parent pid
    // shows that case.
    if (::getppid() != parent) ::_exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int to = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errors = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || to < 0 || errors < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(to, 1);
    ::dup2(errors, 2);
    if (!settings_.workingFolder.empty() && ::chdir(settings_.workingFolder.c_str()) != 0)
      ::_exit(127);
    // A fresh signal state: the test runner's may ignore or block some.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // With no child, an ending that has neither exited nor a signal keeps running() and wait() away
  // from pid -1, which kill would take as every process it may signal.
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
    // The child may have met the condition just before it ended, so it is tested once more after
    // the reaping.
    if (!running()) return ready();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

Ending ChildProcess::wait(std::chrono::milliseconds timeout) {
  // running() stores the ending before it returns false, so true here means ending_ is set and can
  // be dereferenced below.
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
        // A line with several marks is reported once.
        break;
      }
    }
  }
  return found;
}

}  // namespace programs
