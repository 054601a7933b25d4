/*
 * Runs a private Xvfb server and plays the part of a user and a window manager on it. start()
 * forks the server and learns its display number through a pipe; the object then owns the process
 * and ends it. find() opens a connection of its own to a display and looks for the visible window
 * of a given process. The key, click and close calls send made-up events straight to that window,
 * so the connection has to last as long as the XWindowOf that holds it.
 */
#include "tests/programs/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace programs {
namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Reads the display number Xvfb writes to -displayfd once it listens.
std::optional<std::string> readDisplayNumber(int fd, int timeoutMs) {
  std::string text;
  while (text.find('\n') == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    // The timeout starts afresh with each poll: it limits each wait for bytes, not the whole call.
    if (::poll(&ready, 1, timeoutMs) <= 0) return std::nullopt;
    char chunk[32];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    // Zero is the end of the pipe: Xvfb has gone without writing a full line. This shows only
    // because start() closes its own copy of the write end before it calls here.
    if (got <= 0) return std::nullopt;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(const std::string& logFolder,
                                                      std::string& why) {
  if (::access(kXvfb, X_OK) != 0) {
    why = std::string(kXvfb) + " is not installed";
    return nullptr;
  }
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    why = "no pipe";
    return nullptr;
  }
  const std::string log = logFolder + "/xvfb.txt";
  // The child inherits the write end under the same number, as pipe() sets no close-on-exec flag,
  // so Xvfb can be given it as text.
  const std::string fd = std::to_string(pipeFds[1]);
  std::vector<std::string> args = {kXvfb,         "-displayfd", fd,    "-screen", "0",
                                   "1280x720x24", "-nolisten",  "tcp", "-noreset"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The server goes with the test program, whatever ends it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::close(pipeFds[0]);
    ::execve(kXvfb, argv.data(), environ);
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  if (pid < 0) {
    ::close(pipeFds[0]);
    why = "Xvfb did not start";
    return nullptr;
  }
  const std::optional<std::string> number = readDisplayNumber(pipeFds[0], 10000);
  ::close(pipeFds[0]);
  // A timeout and an early exit both end here; the wait after the signal reaps the server in
  // either case.
  if (!number) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    why = "Xvfb gave no display (see " + log + ")";
    return nullptr;
  }
  // A server that wrote 99 is reached under the name :99.
  return std::unique_ptr<VirtualDisplay>(new VirtualDisplay(pid, ":" + *number));
}

// SIGTERM lets Xvfb shut down in order, and the wait leaves no zombie behind.
VirtualDisplay::~VirtualDisplay() {
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

// Closes the display on each early return of find() as well as at the end of an XWindowOf.
struct XWindowOf::Connection {
  Display* display = nullptr;
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

namespace {

std::optional<long> pidOf(Display* display, Window window) {
  // True asks only for an atom that exists already; None means that no client on this display has
  // named the property yet, so no window can carry it.
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  if (pidAtom == None) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::optional<long> pid;
  // Xlib hands out 32-bit property items as longs, which take 8 bytes on 64-bit Linux, so the data
  // is read as unsigned long and not as a 32-bit type.
  if (count == 1 && format == 32) pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  XFree(data);
  return pid;
}

// A window that goes while it is looked at (the game's own, as SDL makes
// it) is no reason to end the test program, Xlib's default.
int ignoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

std::unique_ptr<XWindowOf> XWindowOf::find(const std::string& name, pid_t pid) {
  // The handler holds for the whole process and stays in place after the call, so it also covers
  // the later events sent to a window that may have gone.
  XSetErrorHandler(ignoreXError);
  auto connection = std::make_unique<Connection>();
  connection->display = XOpenDisplay(name.c_str());
  if (!connection->display) return nullptr;
  Display* display = connection->display;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // Only direct children of the root are looked at. A window manager that puts windows into frames
  // of its own would hide the game's window from this search.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return nullptr;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    // A window without a pid gives nullopt, which equals no pid. One that is not yet viewable is
    // passed over, so a caller can poll until the game's window is shown.
    if (pidOf(display, children[i]) == pid &&
        XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      found = children[i];
    }
  }
  if (children) XFree(children);
  if (!found) return nullptr;
  return std::unique_ptr<XWindowOf>(new XWindowOf(std::move(connection), *found));
}

XWindowOf::XWindowOf(std::unique_ptr<Connection> connection, unsigned long window)
    : connection_(std::move(connection)), window_(window) {}

// Defined here because the unique_ptr needs the complete Connection to delete it.
XWindowOf::~XWindowOf() = default;

bool XWindowOf::tapKey(const std::string& keyName) {
  Display* display = connection_->display;
  const KeySym symbol = XStringToKeysym(keyName.c_str());
  // Keycode 0 stands for no key: either the name is unknown or the server's keyboard map has no
  // key for it.
  const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
  if (code == 0) return false;
  for (const int type : {KeyPress, KeyRelease}) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window_;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = code;
    // Success means that the event could be put into wire form, not that the game has received it
    // or acted on it.
    if (!XSendEvent(display, window_, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                    &event))
      return false;
    // Nothing here reads from the connection afterwards, so without the flush the event could stay
    // in Xlib's buffer.
    XFlush(display);
  }
  return true;
}

bool XWindowOf::click(int x, int y) {
  Display* display = connection_->display;
  // The pointer is moved first, so that a program which tracks its position has it at x, y before
  // the button goes down. Both are relative to the window's top left corner.
  XEvent motion{};
  motion.xmotion.type = MotionNotify;
  motion.xmotion.display = display;
  motion.xmotion.window = window_;
  motion.xmotion.root = DefaultRootWindow(display);
  motion.xmotion.x = x;
  motion.xmotion.y = y;
  motion.xmotion.same_screen = True;
  if (!XSendEvent(display, window_, True, PointerMotionMask, &motion)) return false;
  for (const int type : {ButtonPress, ButtonRelease}) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window_;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.button = Button1;
    // The state field tells which buttons were down just before the event: none at the press,
    // button 1 at the release.
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.same_screen = True;
    if (!XSendEvent(display, window_, True,
                    type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event))
      return false;
    XFlush(display);
  }
  return true;
}

// Asks the window to close as a window manager does, with a WM_DELETE_WINDOW message; the program
// itself decides what follows, and the connection is not cut.
bool XWindowOf::close() {
  Display* display = connection_->display;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the message to the client that created the
  // window.
  const bool sent = XSendEvent(display, window_, False, NoEventMask, &event) != 0;
  XFlush(display);
  return sent;
}

}  // namespace programs
