#pragma once

#include <csignal>

namespace desktop {

/// SIGTERM and SIGINT (Ctrl-C in the terminal that started the game),
/// caught for as long as this object lives and counted, so that the frame
/// loop ends the game as the back key would rather than the system killing
/// it mid-frame. Caught even where the program was started with them
/// ignored (a shell's background job). The handlers that were there before
/// come back when it goes. SDL must be told to leave these signals alone
/// (SDL_HINT_NO_SIGNAL_HANDLERS) before it starts. One at a time; main
/// thread only.
class EndSignals {
 public:
  EndSignals();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  /// How many of the two signals came since this object was made.
  int received() const;

 private:
  struct sigaction previousTerm_ {};
  struct sigaction previousInt_ {};
};

}  // namespace desktop
