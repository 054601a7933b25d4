#include "app/sdl/desktop_signals.h"

#include <cassert>

namespace desktop {
namespace {

// All a signal handler may touch: a lock-free counter.
volatile std::sig_atomic_t signalsReceived = 0;
bool installed = false;

extern "C" void countEndSignal(int) {
  signalsReceived = signalsReceived + 1;
}

}  // namespace

EndSignals::EndSignals() {
  assert(!installed && "one EndSignals at a time");
  installed = true;
  signalsReceived = 0;
  struct sigaction action {};
  action.sa_handler = countEndSignal;
  sigemptyset(&action.sa_mask);
  // A system call the signal interrupts goes on: the loop reads the count.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &previousTerm_);
  ::sigaction(SIGINT, &action, &previousInt_);
}

EndSignals::~EndSignals() {
  ::sigaction(SIGTERM, &previousTerm_, nullptr);
  ::sigaction(SIGINT, &previousInt_, nullptr);
  installed = false;
}

int EndSignals::received() const {
  return static_cast<int>(signalsReceived);
}

}  // namespace desktop
