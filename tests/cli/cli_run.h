// SPDX-License-Identifier: MIT
#pragma once

// Runs the built distbearing-cli as a user would: arguments, standard input,
// standard output and error, exit status.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace distbearing::cli_run {

// The built driver, behind the emulator that runs it when it was built for
// another processor.
inline const char* const kCliCommand[] = {DISTBEARING_CLI_COMMAND};

// An unnamed file in /tmp holding `bytes`, positioned at its start.
inline int FileWith(const std::string& bytes) {
  char name[] = "/tmp/distbearing-cli-test-XXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  unlink(name);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  lseek(fd, 0, SEEK_SET);
  return fd;
}

inline std::string ReadAll(int fd) {
  lseek(fd, 0, SEEK_SET);
  std::string bytes;
  char buffer[65536];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  return bytes;
}

// Starts the driver with `args`, its standard input, output and error on the
// given descriptors, in the C locale unless `locale` says otherwise, with
// SIGPIPE at its default unless `inheritPipeSignal` leaves it as this
// process has it, and with `environment` (NAME=VALUE) besides, and this
// process's sanitizer options, so that a sanitizer build's driver reads the
// same suppressions as its tests. Returns the child's id.
inline pid_t Start(const std::vector<std::string>& args, int in, int out, int err,
                   const std::string& locale = "C", bool inheritPipeSignal = false,
                   std::vector<std::string> environment = {}) {
  std::vector<char*> argv;
  for (const char* word : kCliCommand) argv.push_back(const_cast<char*>(word));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  environment.push_back("LC_ALL=" + locale);
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
  }
  std::vector<char*> envp;
  for (std::string& setting : environment) envp.push_back(setting.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&files, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&files, err, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
  if (!inheritPipeSignal) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

struct Outcome {
  int status;  // as waitpid gives it
  std::string out;
  std::string err;
};

inline int Wait(pid_t pid) {
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  return status;
}

inline Outcome RunCli(const std::vector<std::string>& args, const std::string& input = "",
                      const std::string& locale = "C", std::vector<std::string> environment = {}) {
  const int in = FileWith(input), out = FileWith(""), err = FileWith("");
  const int status = Wait(Start(args, in, out, err, locale, false, std::move(environment)));
  Outcome outcome{status, ReadAll(out), ReadAll(err)};
  close(in);
  close(out);
  close(err);
  return outcome;
}

inline int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// `err` without the warning AddressSanitizer's run-time writes, now and
// then, when a signal ends the driver on a thread that is itself ending
// (its three lines, "ASan is ignoring requested __asan_handle_no_return"
// and the two after it); any other text is kept.
inline std::string WithoutSanitizerWarning(const std::string& err) {
  const std::string_view warning = "WARNING: ASan is ignoring requested __asan_handle_no_return";
  const std::size_t at = err.find(warning);
  if (at == std::string::npos) return err;
  const std::size_t begin = err.rfind('\n', at) == std::string::npos ? 0 : err.rfind('\n', at) + 1;
  std::size_t end = begin;
  for (int line = 0; line < 3 && end != std::string::npos; ++line) {
    end = err.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  return err.substr(0, begin) + (end == std::string::npos ? "" : err.substr(end));
}

// A file in /tmp holding `bytes`, removed when the test ends.
class NamedFile {
 public:
  explicit NamedFile(const std::string& bytes) {
    char name[] = "/tmp/distbearing-cli-input-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    name_ = name;
  }
  NamedFile(const NamedFile&) = delete;
  NamedFile& operator=(const NamedFile&) = delete;
  ~NamedFile() { unlink(name_.c_str()); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace distbearing::cli_run
