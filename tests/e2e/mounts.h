// File systems mounted for a test, on which a file's device and inode
// numbers do not tell whether two names are one file:
//   FoldingMount  the test file system (tests/e2e/lowerfs.cpp), which folds
//                 names to lower case over a backing directory, served with
//                 the backing files' numbers or with a number per name,
//                 which it may forget, as if the kernel forgot each node
//                 between any two looks; its times may tell less (whole
//                 seconds, or set as a file is closed), and a file open or
//                 just closed may not be removed, as some servers serve
//                 them.
//   ExfatMount    exFAT served by its FUSE server (mount.exfat-fuse) from a
//                 small image on a loop device. Names are one when they
//                 differ in case only, yet each spelling shows an inode
//                 number of its own, with attributes and cached pages of its
//                 own; there are no hard links, no unnamed files, no
//                 exchange of two names, and times are whole seconds.
//   OverlayMount  an overlay of an upper directory on a lower one. Without
//                 the inodes index, a lower file with a second hard link is
//                 copied up as a new file, with a new inode number, and a new
//                 device number too where the lower layer lies on another
//                 file system, the first time it is written or renamed.
// Each mounts below the test's TempDir with `start`, which returns "" once
// mounted, or else the reason the test is skipped (a tool, a device or the
// right to mount is missing); the destructor unmounts and undoes whatever
// was set up, whether the test passed or not.
#pragma once

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_files.h"

namespace quirma::testing {

namespace mounting {

// The installed tool's path, from PATH or the directories where system tools
// live (often missing from a test's PATH), or "".
inline std::string findTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string directories =
      std::string(path != nullptr ? path : "") + ":/usr/sbin:/sbin:/usr/bin:/bin";
  std::size_t start = 0;
  for (std::size_t end; start <= directories.size(); start = end + 1) {
    end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    std::string candidate = directories.substr(start, end - start) + "/" + name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Starts the program with its messages (standard error) appended to `log`
// and its chatter (standard output) dropped; a server is told to stop
// (SIGTERM) when the test's process ends, so that none outlives it.
inline pid_t startTool(const std::vector<std::string>& argv, const std::string& log) {
  pid_t child = ::fork();
  if (child != 0) return child;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  int out = ::open("/dev/null", O_WRONLY);
  int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
  std::vector<char*> pointers;
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  ::execv(pointers[0], pointers.data());
  ::_exit(127);
}

// The program's exit status, or -1 where it did not exit normally.
inline int runTool(const std::vector<std::string>& argv, const std::string& log) {
  int status = 0;
  if (::waitpid(startTool(argv, log), &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether another file system is mounted at `at` than at its parent.
inline bool isMountPoint(const std::string& at) {
  struct stat inner;
  struct stat outer;
  return ::stat(at.c_str(), &inner) == 0 && ::stat((at + "/..").c_str(), &outer) == 0 &&
         inner.st_dev != outer.st_dev;
}

// The last line of a tool's log, to say why it failed.
inline std::string lastLine(const std::string& log) {
  std::string text = readFile(log);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text.substr(text.rfind('\n') + 1);
}

// Unmounts; where something still holds the file system open, detaches it
// from the tree instead, so that the TempDir can go, and says so (false).
inline bool unmount(const std::string& at) {
  if (::umount2(at.c_str(), 0) == 0) return true;
  ::umount2(at.c_str(), MNT_DETACH);
  return false;
}

inline std::string errorText(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace mounting

// exFAT at dir/exfat, from the image dir/exfat.img on a loop device, served
// by mount.exfat-fuse in the foreground (its -d, which also logs each request
// to dir/exfat.log) as a child of the test, so that it can be waited for.
// Served so, the kernel keeps each name's look-up and attributes for
// kAttributeTimeout (the FUSE library's default: the server sets no timeout,
// and its -o options go to the file system alone, so that attr_timeout=0 is
// accepted and ignored), and keeps each spelling's cached pages across opens
// until its size changes: a rewrite of equal size through one spelling is not
// seen through another that read the file before.
struct ExfatMount {
  static constexpr std::chrono::milliseconds kAttributeTimeout{1000};

  std::string at;      // the mount point
  std::string device;  // the loop device, /dev/loopN
  pid_t server = -1;   // the FUSE server while it runs

  // Makes the file system and mounts it; "" once mounted, else why the test
  // is skipped.
  std::string start(const TempDir& dir) {
    std::string mkfs = mounting::findTool("mkfs.exfat");
    if (mkfs.empty()) return "no mkfs.exfat here (package exfatprogs)";
    serverPath_ = mounting::findTool("mount.exfat-fuse");
    if (serverPath_.empty()) return "no mount.exfat-fuse here (package exfat-fuse)";
    at = dir / "exfat";
    log_ = dir / "exfat.log";
    std::string image = dir / "exfat.img";
    std::filesystem::create_directories(at);
    // mkfs.exfat aligns the data to 1 MiB unless told otherwise, and would
    // need an image of several MiB; this one holds 248 clusters of 4 KiB,
    // one for each small file or directory.
    writeFile(image, "");
    std::filesystem::resize_file(image, 1 << 20);
    if (mounting::runTool({mkfs, "-b", "4K", image}, log_) != 0) {
      return "mkfs.exfat failed: " + mounting::lastLine(log_);
    }
    std::string reason = attach(image);
    return reason.empty() ? mount() : reason;
  }

  // Unmounts and mounts the image again: to go on after a call that stopped
  // the server, or to start again with nothing cached.
  std::string remount() {
    unmount();
    return mount();
  }

  // Whether the server still runs; a call it could not serve ends it, and
  // every later call on the mount then fails with ENOTCONN.
  bool serving() {
    if (server > 0 && ::waitpid(server, nullptr, WNOHANG) == server) server = -1;
    return server > 0;
  }

  ~ExfatMount() {
    unmount();
    if (loop_ < 0) return;
    ::ioctl(loop_, LOOP_CLR_FD);
    ::close(loop_);
  }

 private:
  // A free loop device for the image, detached by itself once nothing holds
  // it open, should the test's process end before the destructor runs.
  std::string attach(const std::string& image) {
    int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0) return mounting::errorText("no loop device (/dev/loop-control)");
    int file = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    std::string reason = "no free loop device";
    // Another process may take the device between the two calls.
    for (int tries = 0; tries < 10 && loop_ < 0; ++tries) {
      int number = ::ioctl(control, LOOP_CTL_GET_FREE);
      if (number < 0) {
        reason = mounting::errorText("no free loop device");
        break;
      }
      std::string name = "/dev/loop" + std::to_string(number);
      int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) {
        reason = mounting::errorText("no loop device (" + name + ")");
        break;
      }
      loop_config config{};
      config.fd = static_cast<unsigned>(file);
      config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
      if (::ioctl(fd, LOOP_CONFIGURE, &config) == 0) {
        loop_ = fd;
        device = name;
        break;
      }
      bool taken = errno == EBUSY;
      reason = mounting::errorText("no loop device (" + name + ")");
      ::close(fd);
      if (!taken) break;
    }
    ::close(file);
    ::close(control);
    return loop_ >= 0 ? "" : reason;
  }

  std::string mount() {
    server = mounting::startTool({serverPath_, "-d", device, at}, log_);
    for (int waited = 0; waited < 100 && !mounting::isMountPoint(at); ++waited) {
      if (!serving()) break;
      ::usleep(20000);
    }
    mounted_ = mounting::isMountPoint(at);
    if (mounted_) return "";
    unmount();
    return "no exFAT mount here (needs /dev/fuse and the right to mount): " +
           mounting::lastLine(log_);
  }

  // A server that would stay after the file system has gone from the tree
  // (a file held open by the test, or a mount that never came) is told to
  // stop.
  void unmount() {
    bool unmounted = mounted_ && mounting::unmount(at);
    mounted_ = false;
    if (!unmounted && serving()) ::kill(server, SIGTERM);
    if (server > 0) ::waitpid(server, nullptr, 0);
    server = -1;
  }

  std::string serverPath_;
  std::string log_;
  int loop_ = -1;
  bool mounted_ = false;
};

struct OverlayOptions {
  bool index = false;           // index=on: hard links survive a copy-up
  bool lowerElsewhere = false;  // the lower layer on a tmpfs of its own
};

// An overlay at dir/merged of dir/upper on dir/lower, with dir/work as its
// work directory. The lower layer is filled by the caller before the mount,
// as the layers may not change below a mounted overlay. The options are
// always given, so that the module's defaults do not count: xino=off, and
// index=off unless asked for.
struct OverlayMount {
  std::string lower;
  std::string upper;
  std::string at;  // the merged directory

  // Makes the layers, lets `fill` write the lower one, and mounts; "" once
  // mounted, else why the test is skipped.
  std::string start(const TempDir& dir, const std::function<void(const std::string& lower)>& fill,
                    OverlayOptions options = {}) {
    lower = dir / "lower";
    upper = dir / "upper";
    at = dir / "merged";
    std::string work = dir / "work";
    for (const std::string& made : {lower, upper, work, at}) {
      std::filesystem::create_directories(made);
    }
    if (options.lowerElsewhere) {
      if (::mount("tmpfs", lower.c_str(), "tmpfs", 0, "size=1m,mode=755") != 0) {
        return mounting::errorText("cannot mount a tmpfs for the lower layer");
      }
      lowerMounted_ = true;
    }
    fill(lower);
    std::string data = "lowerdir=" + lower + ",upperdir=" + upper + ",workdir=" + work +
                       ",xino=off,index=" + (options.index ? "on" : "off");
    if (::mount("overlay", at.c_str(), "overlay", 0, data.c_str()) != 0) {
      return mounting::errorText("cannot mount an overlay (" + data + ")");
    }
    mounted_ = true;
    return "";
  }

  ~OverlayMount() {
    if (mounted_) mounting::unmount(at);
    if (lowerMounted_) mounting::unmount(lower);
  }

 private:
  bool mounted_ = false;
  bool lowerMounted_ = false;
};

// A file system that folds names as exFAT does (tests/e2e/lowerfs.cpp), ASCII
// letters to lower case in its backing directory, mounted at dir/<name>
// ("ci" unless said) over dir/<backing> ("backing"): Foo.java and foo.java,
// or É.java and é.java (kept as É.java), are one name there. Served in the
// foreground by a child of the test's own, which ends when the file system
// is unmounted. With `inodePerName`, each name shows an inode number of its
// own, hard links of one file included, as exFAT's FUSE server and sshfs show
// them; with `forgets` (which implies it), a name nothing holds open shows a
// new number at every look, as there once the kernel forgot its node, which
// it may do between any two looks; with `keepCase`, names are not folded at
// all, as on a file system that tells case apart; with `shortNames`, a short
// (8.3) name that names nothing stands for a longer name of its directory, as
// on CIFS. With `renumbers`, it listens at its control socket
// dir/<name>.control: it shows a file under a new number on demand (see
// QUIRMA_RENUMBER in tests/e2e/failcalls.cpp), and with a number per name,
// forgets or stops forgetting when told (`setForgetting`). Its times may
// tell less than the backing directory's: with `wholeSeconds`, each is shown
// rounded down to a whole multiple of that many seconds, as exFAT's server
// and sshfs show whole seconds (kOneStep puts every time of a test in one
// step); with `timeAtRelease`, a file written through it gets a new
// modification time as it is released, after its writer closed it, as a
// Samba server sets it; with `busyWhileOpen`, a file open through it cannot
// be removed, renamed or renamed over (EBUSY), nor by the first such
// request after each release of it, as on a Samba share, which hears of a
// close late.
struct FoldingOptions {
  // A step of whole seconds in which every time of a test falls, the clock
  // wherever it is from 2001 to 2033.
  static constexpr long kOneStep = 1000000000;

  bool inodePerName = false;
  std::string name = "ci";          // the mount point, below the test's directory
  std::string backing = "backing";  // the backing directory, the same
  bool keepCase = false;
  bool shortNames = false;
  bool renumbers = false;
  bool forgets = false;
  long wholeSeconds = 0;  // 0: times in full
  bool timeAtRelease = false;
  bool busyWhileOpen = false;
};

struct FoldingMount {
  std::string at;
  std::string control;  // the control socket, where it renumbers
  pid_t server = -1;
  // Mounts it; "" once mounted, else why the test is skipped.
  std::string start(const TempDir& dir, const FoldingOptions& options = {}) {
    const std::string& name = options.name;
    const std::string& backing = options.backing;
    std::string lowerfs = QUIRMA_LOWERFS;
    if (lowerfs.empty()) return "built without the FUSE library (libfuse3-dev)";
    std::filesystem::create_directories(dir / backing);
    std::filesystem::create_directories(dir / name);
    at = dir / name;
    std::vector<std::string> argv{lowerfs};
    if (options.inodePerName || options.forgets) argv.push_back("--inode-per-name");
    if (options.forgets) argv.push_back("--forget");
    if (options.keepCase) argv.push_back("--keep-case");
    if (options.shortNames) argv.push_back("--short-names");
    if (options.wholeSeconds > 0) {
      argv.push_back("--whole-seconds=" + std::to_string(options.wholeSeconds));
    }
    if (options.timeAtRelease) argv.push_back("--time-at-release");
    if (options.busyWhileOpen) argv.push_back("--busy-while-open");
    if (options.renumbers) control = dir / (name + ".control");
    if (options.renumbers) argv.push_back("--control=" + control);
    for (const std::string& arg : {dir / backing, at, std::string("-f")}) argv.push_back(arg);
    server = ::fork();
    if (server == 0) {
      std::vector<char*> pointers;
      for (std::string& arg : argv) pointers.push_back(arg.data());
      pointers.push_back(nullptr);
      ::execv(pointers[0], pointers.data());
      ::_exit(127);
    }
    auto isMounted = [&] {
      struct stat inner;
      struct stat outer;
      return ::stat(at.c_str(), &inner) == 0 && ::stat(dir.path().c_str(), &outer) == 0 &&
             inner.st_dev != outer.st_dev;
    };
    for (int waited = 0; waited < 100 && !isMounted(); ++waited) {
      if (::waitpid(server, nullptr, WNOHANG) == server) {
        server = -1;
        break;
      }
      ::usleep(50000);
    }
    return isMounted() ? "" : "no FUSE mount here (needs /dev/fuse and the right to mount)";
  }
  // Shows the file at `path` (absolute) under a new number, through the
  // control socket of a mount with `renumbers`; "" once done, else why not.
  std::string renumber(const std::string& path) const { return ask(path); }
  // Starts (true) or stops forgetting, the same way, with a number per name.
  std::string setForgetting(bool forgets) const {
    return ask(forgets ? "forget on" : "forget off");
  }
  ~FoldingMount() {
    if (server < 0) return;
    if (::umount2(at.c_str(), MNT_DETACH) != 0) ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
  }

 private:
  // Sends one request to the control socket; "" where the answer is "ok".
  std::string ask(const std::string& request) const {
    if (control.empty()) return "no control socket (FoldingOptions::renumbers)";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (control.size() >= sizeof address.sun_path) return control + ": too long for a socket";
    std::memcpy(address.sun_path, control.c_str(), control.size());
    int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0 ||
        ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      std::string failure = mounting::errorText("cannot reach " + control);
      if (client >= 0) ::close(client);
      return failure;
    }
    std::string line = request + "\n";
    std::string answer;
    if (::send(client, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size())) {
      char buffer[256];
      for (ssize_t n; (n = ::recv(client, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
    }
    ::close(client);
    return answer == "ok\n" ? "" : "'" + request + "' was refused: " + answer;
  }
};

// One way the folding file system is served, as `onEachFoldingMount` runs a
// table's rows on it.
struct FoldingWay {
  std::string top;      // its mount point below the test's directory, with a '/'
  std::string backing;  // its backing directory, the same
  bool perName;         // each name shows a number of its own
  bool forgets;         // ... given anew at each look where nothing holds the name
  long wholeSeconds;    // the step of the times shown; 0: times in full
  bool timeAtRelease;   // a file written gets its time as it is released
  bool busyWhileOpen;   // an open file, or one just released, is not removed
  std::string control;  // its control socket, where the options ask for one
};

// Runs a table's rows on the folding file system served each way, with the
// other switches of `options`: with its backing files' numbers at ci/ over
// backing/, with a number per name at pn/ over pn-backing/, then with a
// number per name that it forgets at every look at pf/ over pf-backing/;
// and, forgetting too, with times that do not tell, as servers show them: in
// whole seconds, every time of the test in one step (kOneStep), at ws/ over
// ws-backing/, and as a Samba share (through smbnetfs) shows them, the
// modification time set anew as a file written is released, at sm/ over
// sm-backing/, where a file open, or just released, cannot be removed or
// renamed. Each as `runRows(top, backing, numbersPerName)`, or where it
// takes a fourth argument, `runRows(top, backing, numbersPerName, forgets)`,
// so that a row may expect what it leaves where forgetting leaves nothing
// that can tell (numbersPerName is true there too), or where it takes a
// FoldingWay, `runRows(way)`. Where times do not tell, the run must do and
// say what it does where they do and the kernel forgets: those ways pass
// the same numbersPerName and forgets as pf/. The test is skipped where no
// FUSE mount can be made.
// The test file system served as a Samba share is through smbnetfs: a
// number per name, forgotten at every look where nothing holds the name, a
// file's time set anew as a file written is released, and a file open, or
// just released, neither removed nor renamed; at sm/ over sm-backing/.
inline FoldingOptions asAShare() {
  FoldingOptions options;
  options.inodePerName = true;
  options.name = "sm";
  options.backing = "sm-backing";
  options.forgets = true;
  options.timeAtRelease = true;
  options.busyWhileOpen = true;
  return options;
}

template <typename RunRows>
void onEachFoldingMount(const TempDir& dir, RunRows runRows, FoldingOptions options = {}) {
  auto run = [&](const FoldingWay& way) {
    if constexpr (std::is_invocable_v<RunRows&, const FoldingWay&>) {
      runRows(way);
    } else if constexpr (std::is_invocable_v<RunRows&, std::string, std::string, bool, bool>) {
      runRows(way.top, way.backing, way.perName, way.forgets);
    } else {
      runRows(way.top, way.backing, way.perName);
    }
  };
  struct Way {
    const char* name;
    const char* backing;
    bool perName;
    bool forgets;
    long wholeSeconds;
    bool smb;  // the time set at release, busy while open
  };
  for (const Way& way : {Way{"ci", "backing", false, false, 0, false},
                         Way{"pn", "pn-backing", true, false, 0, false},
                         Way{"pf", "pf-backing", true, true, 0, false},
                         Way{"ws", "ws-backing", true, true, FoldingOptions::kOneStep, false},
                         Way{"sm", "sm-backing", true, true, 0, true}}) {
    options.name = way.name;
    options.backing = way.backing;
    options.inodePerName = way.perName;
    options.forgets = way.forgets;
    options.wholeSeconds = way.wholeSeconds;
    options.timeAtRelease = way.smb;
    options.busyWhileOpen = way.smb;
    FoldingMount mount;
    std::string skip = mount.start(dir, options);
    if (!skip.empty()) GTEST_SKIP() << skip;
    run({options.name + "/", options.backing + "/", way.perName, way.forgets, way.wholeSeconds,
         way.smb, way.smb, mount.control});
  }
}

}  // namespace quirma::testing
