// SPDX-License-Identifier: MIT
#include "window/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace distbearing::window {
namespace {

// The socket a Wayland client connects to when WAYLAND_DISPLAY is unset.
constexpr std::string_view kDefaultWaylandDisplay = "wayland-0";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The value after a Qt command-line option ("-name VALUE" or
// "--name VALUE"), the last one given winning, as Qt reads it.
std::optional<std::string> OptionValue(int argc, char** argv, std::string_view name) {
  std::optional<std::string> value;
  for (int i = 1; i + 1 < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument.starts_with("--")) argument.remove_prefix(1);
    if (argument.size() == name.size() + 1 && argument.front() == '-' && argument.substr(1) == name)
      value = argv[++i];
  }
  return value;
}

// The platform names Qt tries in turn, each without its ":options".
std::vector<std::string> Platforms(int argc, char** argv) {
  std::string list = OptionValue(argc, argv, "platform").value_or(Environment("QT_QPA_PLATFORM"));
  if (list.empty()) {
    if (std::getenv("WAYLAND_DISPLAY") != nullptr || Environment("XDG_SESSION_TYPE") == "wayland") list = "wayland;";
    list += "xcb";
  }
  std::vector<std::string> names;
  std::string_view rest = list;
  while (!rest.empty()) {
    const std::string_view entry = rest.substr(0, rest.find(';'));
    rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
    std::string name(entry.substr(0, entry.find(':')));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// A Wayland compositor listens on WAYLAND_DISPLAY, a socket path either
// absolute or relative to XDG_RUNTIME_DIR; WAYLAND_SOCKET, when set, is a
// connection already open.
bool WaylandReachable() {
  if (!Environment("WAYLAND_SOCKET").empty()) return true;
  std::string path = Environment("WAYLAND_DISPLAY");
  if (path.empty()) path = kDefaultWaylandDisplay;
  if (path.front() != '/') {
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    path = runtime + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  const bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(socket);
  return connected;
}

// The X server of -display or DISPLAY accepts a connection, as the xcb
// platform would open it.
bool XDisplayReachable(int argc, char** argv) {
  const std::optional<std::string> display = OptionValue(argc, argv, "display");
  xcb_connection_t* connection = xcb_connect(display ? display->c_str() : nullptr, nullptr);
  const bool connected = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return connected;
}

}  // namespace

bool DisplayFound(int argc, char** argv) {
  for (const std::string& platform : Platforms(argc, argv)) {
    if (platform == "xcb") {
      if (XDisplayReachable(argc, argv)) return true;
    } else if (platform.starts_with("wayland")) {
      if (WaylandReachable()) return true;
    } else {
      return true;
    }
  }
  return false;
}

void ReportNoDisplay() {
  std::fputs(
      "distbearing: no display found: run it in a graphical desktop session, or set WAYLAND_DISPLAY to a running "
      "Wayland compositor or DISPLAY to a running X server\n",
      stderr);
}

}  // namespace distbearing::window
