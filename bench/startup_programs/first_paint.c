// SPDX-License-Identifier: MIT
/* Starts a program on the X display of $DISPLAY and measures, from outside
 * the program, how long it takes to show its window and how much memory it
 * needs:
 *
 *   first_paint PROGRAM [ARG...]
 *
 * prints one line "map_ms=M paint_ms=P width=W height=H maxrss_kb=R":
 * M and P are the milliseconds from the spawn of PROGRAM to the mapping of
 * its top-level window (the window whose _NET_WM_PID is the program's) and
 * to the first drawing into that window; W x H is the window's size; R is
 * the program's peak resident set size as wait4() reports it, after the
 * window has been left idle for a moment and then closed.
 *
 * The first drawing is seen with the X DAMAGE extension: a damage object on
 * each new top-level window reports the first request that changes its
 * pixels. Qt creates its windows without a background, so mapping draws
 * nothing into them and the first damage is the program's own first paint.
 * The damage objects are made on CreateNotify, before the program can have
 * its window mapped (which needs a round trip through the window manager)
 * and exposed.
 *
 * Exit status 0 when the window was painted and the program then ended
 * normally on the close request, 1 otherwise.
 */

#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum {
  kPaintTimeoutMs = 30000,  /* longest wait for the first paint */
  kIdleMs = 500,            /* time the painted window is left alone */
  kCloseTimeoutMs = 10000,  /* longest wait for the exit after the close */
};

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Windows vanish between an event and the requests about them (the
 * program's short-lived windows, the window manager's frames); the errors
 * this gives are expected and ignored. */
static int IgnoreError(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

/* The _NET_WM_PID of a window, or 0 when it has none. */
static pid_t WindowPid(Display* display, Window window, Atom netWmPid) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  pid_t pid = 0;
  if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != NULL && type == XA_CARDINAL && format == 32 && count == 1) {
    pid = (pid_t) * (unsigned long*)data;
  }
  if (data != NULL) XFree(data);
  return pid;
}

/* Waits up to timeoutMs for the program's exit; true when it ended. */
static int AwaitExit(pid_t pid, int timeoutMs, int* status, struct rusage* usage) {
  const double end = NowMs() + timeoutMs;
  for (;;) {
    const pid_t done = wait4(pid, status, WNOHANG, usage);
    if (done == pid) return 1;
    if (done < 0 || NowMs() > end) return 0;
    usleep(1000);
  }
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fputs("usage: first_paint PROGRAM [ARG...]\n", stderr);
    return 1;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fputs("first_paint: cannot open the display\n", stderr);
    return 1;
  }
  int damageEvent, damageError;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    fputs("first_paint: the X server has no DAMAGE extension\n", stderr);
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
  const Atom wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = NowMs();
  pid_t pid;
  if (posix_spawnp(&pid, argv[1], NULL, NULL, argv + 1, environ) != 0) {
    perror("first_paint: spawn");
    return 1;
  }

  Window window = None;
  double mapMs = -1, paintMs = -1;
  int status = 0;
  struct rusage usage;
  while (paintMs < 0) {
    const int left = (int)(start + kPaintTimeoutMs - NowMs());
    if (left <= 0) break;
    if (XPending(display) == 0) {
      struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
      poll(&connection, 1, left < 10 ? left : 10);
      if (wait4(pid, &status, WNOHANG, &usage) == pid) {
        fputs("first_paint: the program ended before painting a window\n", stderr);
        return 1;
      }
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
      XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask);
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (event.type == MapNotify && event.xmap.event == event.xmap.window) {
      if (window == None && WindowPid(display, event.xmap.window, netWmPid) == pid) {
        mapMs = NowMs() - start;
        window = event.xmap.window;
      }
    } else if (event.type == damageEvent + XDamageNotify) {
      /* Only a drawing after the map counts: the events arrive in order,
       * and an unmapped window cannot be drawn on. */
      const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
      if (window != None && damage->drawable == window) {
        paintMs = NowMs() - start;
      } else {
        XDamageSubtract(display, damage->damage, None, None);
      }
    }
  }
  if (paintMs < 0) {
    fputs("first_paint: no window of the program was painted in time\n", stderr);
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    return 1;
  }
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);

  /* Left alone for a moment, then closed as a window manager closes it. */
  usleep(kIdleMs * 1000);
  XClientMessageEvent close = {.type = ClientMessage,
                               .window = window,
                               .message_type = wmProtocols,
                               .format = 32,
                               .data.l = {(long)wmDeleteWindow, CurrentTime}};
  XSendEvent(display, window, False, NoEventMask, (XEvent*)&close);
  XFlush(display);
  const int ended = AwaitExit(pid, kCloseTimeoutMs, &status, &usage);
  if (!ended) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
  }
  printf("map_ms=%.3f paint_ms=%.3f width=%d height=%d maxrss_kb=%ld\n", mapMs, paintMs,
         attributes.width, attributes.height, usage.ru_maxrss);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fputs("first_paint: the program did not end normally on the close request\n", stderr);
    return 1;
  }
  return 0;
}
