// The window programs started with a standard descriptor closed, as some
// launchers and service managers start them, on an X display (ctest runs this
// under xvfb-run). The display connection must not take the closed number:
// a message meant for standard output or standard error would then go into
// the display stream and break it, and no window would ever show. Each
// program starts without XDG_RUNTIME_DIR, so that the toolkit has a warning
// to give on standard error at once. A row passes when the program's windows
// show, and the program ends by itself once they are closed, as a window
// manager closes them; a program that hangs is ended by its alarm and fails.
// Nothing waits against a clock: the test sleeps in poll() until the display
// or the program's end says something.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/pidfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

// A program still running after this many seconds is ended (and fails): it
// hangs, as one whose display stream broke does. A start and a close take a
// few seconds even on a loaded machine.
constexpr unsigned kPatience = 240;

// A connection to the display that sees every top-level window being mapped.
class Screen {
 public:
  Screen() : dpy_(XOpenDisplay(nullptr)) {
    if (!dpy_) return;
    // The programs started must not inherit this connection.
    fcntl(ConnectionNumber(dpy_), F_SETFD, FD_CLOEXEC);
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);
  }
  ~Screen() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  bool ok() const { return dpy_ != nullptr; }

  // The next window of process pid that is mapped, or None when the process
  // ended first (pidfd becomes readable).
  Window NextWindowOf(pid_t pid, int pidfd) {
    for (;;) {
      while (XPending(dpy_) > 0) {
        XEvent e;
        XNextEvent(dpy_, &e);
        if (e.type == MapNotify && PidOf(e.xmap.window) == pid) return e.xmap.window;
      }
      pollfd fds[2] = {{ConnectionNumber(dpy_), POLLIN, 0}, {pidfd, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;  // EINTR
      if (fds[1].revents != 0 && XPending(dpy_) == 0) return None;
    }
  }

  std::string Title(Window w) {
    std::string title;
    Property(w, "_NET_WM_NAME", AnyPropertyType, 1024,
             [&](int format, unsigned long n, void* data) {
               if (format == 8) title.assign(static_cast<const char*>(data), n);
             });
    return title;
  }

  // Asks the window to close, as a window manager does for its close button.
  void Close(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = Intern("WM_PROTOCOLS");
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, w, False, NoEventMask, &e);
    XFlush(dpy_);
  }

 private:
  Atom Intern(const char* name) { return XInternAtom(dpy_, name, False); }

  long PidOf(Window w) {
    long pid = -1;
    Property(w, "_NET_WM_PID", XA_CARDINAL, 1, [&](int format, unsigned long n, void* data) {
      if (format == 32 && n == 1) pid = *static_cast<const long*>(data);
    });
    return pid;
  }

  // Hands the property name of window w (format, item count, data) to use,
  // when the window has it.
  template <class Use>
  void Property(Window w, const char* name, Atom kind, long items, Use use) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, w, Intern(name), 0, items, False, kind, &type, &format, &n,
                           &after, &data) == Success &&
        data) {
      use(format, n, data);
      XFree(data);
    }
  }

  Display* dpy_;
};

struct Started {
  int status = -1;                  // exit status, -1 when ended by a signal
  std::vector<std::string> titles;  // of the windows shown, in turn
  std::string out;                  // what it wrote on standard output
};

// Starts program with args in cwd, its descriptor `closed` closed, without
// XDG_RUNTIME_DIR and with home as HOME, and waits until it ends. Each window
// it shows whose title begins with one of `closing` is closed; the others
// (progress boxes, say) are only noted.
Started StartAndClose(Screen& screen, const std::string& program,
                      const std::vector<std::string>& args, const std::string& cwd,
                      const std::string& home, int closed,
                      const std::vector<std::string>& closing) {
  Started r;
  const std::string out = home + "/stdout", err = home + "/stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(126);
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("QT_QPA_PLATFORM");
    setenv("HOME", home.c_str(), 1);
    const int fi = open("/dev/null", O_RDONLY);
    const int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fi < 0 || fo < 0 || fe < 0) _exit(126);
    dup2(fi, 0);
    dup2(fo, 1);
    dup2(fe, 2);
    for (int fd : {fi, fo, fe})
      if (fd > 2) close(fd);
    close(closed);
    alarm(kPatience);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (pid < 0) return r;
  const int pidfd = pidfd_open(pid, 0);
  if (pidfd >= 0) {
    while (const Window w = screen.NextWindowOf(pid, pidfd)) {
      r.titles.push_back(screen.Title(w));
      for (const std::string& c : closing)
        if (r.titles.back().rfind(c, 0) == 0) screen.Close(w);
    }
    close(pidfd);
  } else {
    ADD_FAILURE() << "cannot watch the program's end: " << std::strerror(errno);
    kill(pid, SIGKILL);
  }
  int st = 0;
  if (waitpid(pid, &st, 0) == pid && WIFEXITED(st)) r.status = WEXITSTATUS(st);
  r.out = readFile(out);
  return r;
}

class StartWindows : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!screen.ok()) GTEST_SKIP() << "no X display (ctest runs this under xvfb-run)";
  }
  Screen screen;
};

// The main window shows and the program ends when it is closed.
TEST_P(StartWindows, MainProgram) {
  support::TempDir home;
  const Started r =
      StartAndClose(screen, VORLIX_MAIN, {}, home.path, home.path, GetParam(), {"Vorlix - "});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.titles, std::vector<std::string>{"Vorlix - 11.8"});
}

// The theme question shows, then the globe of a file that is not there, and
// the message that says so arrives on standard output when it is open.
TEST_P(StartWindows, Globe) {
  support::TempDir home;
  const Started r = StartAndClose(screen, VORLIX_GLOBE, {"missing.txt"}, home.path, home.path,
                                  GetParam(), {"MapTheme", "vorlixglobe - "});
  EXPECT_EQ(r.status, 0);
  std::string titles;
  for (const auto& t : r.titles) titles += "\"" + t + "\" ";
  ASSERT_GE(r.titles.size(), 2u) << "the theme question and the globe: " << titles;
  EXPECT_EQ(r.titles.front(), "MapTheme") << titles;
  EXPECT_EQ(r.titles.back(), "vorlixglobe - missing.txt") << titles;
  EXPECT_EQ(r.out, GetParam() == 1 ? "" : "Unable to open input file missing.txt\n\n");
}

INSTANTIATE_TEST_SUITE_P(ClosedDescriptor, StartWindows, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "fd" + std::to_string(p.param);
                         });

}  // namespace
