// SPDX-License-Identifier: MIT
// A Weston module that gives a compositor without input devices (the
// headless backend) a keyboard that a test drives: a seat "smoke" with a
// keyboard, and a FIFO whose lines it carries out as the user's own input.
//
//   DISTBEARING_WESTON_KEYS=FIFO weston --backend=headless-backend.so
//       --modules=/path/to/weston_keyboard.so
//
// Lines: "key CODE" presses and releases the key with that Linux input
// code (28 is Enter, 15 Tab); "close" asks the window that has the
// keyboard focus to close, as a window manager's close button does. The
// desktop shell gives a window the seat's focus when it maps.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>

// Exported by libweston 10 for backends, but declared only in its private
// headers.
extern "C" {
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* compositor, const char* seat_name);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);
}

namespace {

struct Keyboard {
  weston_seat seat{};
  int fifo = -1;
  std::string pending;  // a line not yet complete
};

void Press(Keyboard& keyboard, uint32_t key) {
  timespec time{};
  for (const auto state : {WL_KEYBOARD_KEY_STATE_PRESSED, WL_KEYBOARD_KEY_STATE_RELEASED}) {
    weston_compositor_get_time(&time);
    notify_key(&keyboard.seat, &time, key, state, STATE_UPDATE_AUTOMATIC);
  }
}

void CloseFocusedWindow(Keyboard& keyboard) {
  const weston_keyboard* device = weston_seat_get_keyboard(&keyboard.seat);
  weston_surface* focus = device == nullptr ? nullptr : device->focus;
  if (focus == nullptr || !weston_surface_is_desktop_surface(focus)) {
    weston_log("weston_keyboard: no window has the focus to close\n");
    return;
  }
  weston_desktop_surface_close(weston_surface_get_desktop_surface(focus));
}

void Execute(Keyboard& keyboard, std::string_view line) {
  if (line.starts_with("key ")) {
    Press(keyboard, static_cast<uint32_t>(std::strtoul(std::string(line.substr(4)).c_str(), nullptr, 10)));
  } else if (line == "close") {
    CloseFocusedWindow(keyboard);
  } else {
    weston_log("weston_keyboard: unknown command '%.*s'\n", static_cast<int>(line.size()), line.data());
  }
}

int OnReadable(int fd, uint32_t /*mask*/, void* data) {
  auto& keyboard = *static_cast<Keyboard*>(data);
  char buffer[256];
  ssize_t count;
  while ((count = read(fd, buffer, sizeof buffer)) > 0) keyboard.pending.append(buffer, static_cast<size_t>(count));
  for (size_t end; (end = keyboard.pending.find('\n')) != std::string::npos;) {
    const std::string line = keyboard.pending.substr(0, end);
    keyboard.pending.erase(0, end + 1);
    Execute(keyboard, line);
  }
  return 0;
}

}  // namespace

extern "C" WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* /*argc*/, char* /*argv*/[]) {
  const char* path = std::getenv("DISTBEARING_WESTON_KEYS");
  if (path == nullptr) {
    weston_log("weston_keyboard: DISTBEARING_WESTON_KEYS names no FIFO\n");
    return -1;
  }
  // Lives as long as the compositor, which has no hook for modules to
  // clean up.
  auto* keyboard = new Keyboard;
  // Open for writing too, so that the FIFO never reads as ended between
  // two writers.
  keyboard->fifo = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (keyboard->fifo < 0) {
    weston_log("weston_keyboard: cannot open %s\n", path);
    delete keyboard;
    return -1;
  }
  weston_seat_init(&keyboard->seat, compositor, "smoke");
  if (weston_seat_init_keyboard(&keyboard->seat, nullptr) < 0) {
    weston_log("weston_keyboard: no keyboard for the seat\n");
    return -1;
  }
  wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), keyboard->fifo, WL_EVENT_READABLE,
                       OnReadable, keyboard);
  return 0;
}
