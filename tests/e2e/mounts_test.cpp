// The mounted file systems of tests/e2e/mounts.h show what the output
// checks built on them take for granted.
#include "tests/e2e/mounts.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <thread>

namespace quirma::testing {
namespace {

struct stat statOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// Two spellings of a name are one file under two inode numbers, without
// hard links; what is written through one is read through the other once
// the kernel has let go of what it kept for that name.
TEST(Mounts, ExfatShowsOneFileUnderAnInodeNumberPerSpelling) {
  TempDir dir;
  ExfatMount mount;
  std::string skip = mount.start(dir);
  if (!skip.empty()) GTEST_SKIP() << skip;

  writeFile(mount.at + "/foo.java", "one\n");
  struct stat lower = statOf(mount.at + "/foo.java");
  struct stat upper = statOf(mount.at + "/Foo.java");
  EXPECT_EQ(lower.st_dev, upper.st_dev);
  EXPECT_NE(lower.st_ino, upper.st_ino);
  EXPECT_EQ(listTree(mount.at), std::set<std::string>{"foo.java"});
  EXPECT_EQ(::link((mount.at + "/foo.java").c_str(), (mount.at + "/two.java").c_str()), -1);
  EXPECT_EQ(errno, EPERM);

  writeFile(mount.at + "/Foo.java", "a longer two\n");
  std::this_thread::sleep_for(ExfatMount::kAttributeTimeout * 3 / 2);
  EXPECT_EQ(statOf(mount.at + "/foo.java").st_size, 13);
  EXPECT_EQ(readFile(mount.at + "/foo.java"), "a longer two\n");

  // The image keeps it across a new server.
  ASSERT_EQ(mount.remount(), "");
  EXPECT_TRUE(mount.serving());
  EXPECT_EQ(readFile(mount.at + "/FOO.JAVA"), "a longer two\n");
}

// Without the inodes index, a lower file with a second hard link becomes a
// new upper file the first time it is written or moved (here: exchanged
// with another name, as a replacement is put in place): a new inode number,
// and a new device number where the lower layer is another file system. A
// descriptor opened before follows the file: it shows the new numbers and
// reads what was written. With the index, the numbers and the second link
// stay.
TEST(Mounts, OverlayCopiesUpAHardLinkedLowerFileAsANewFileWithoutTheIndex) {
  struct Row {
    const char* what;
    bool exchange;  // else appended to
    OverlayOptions options;
  } rows[] = {
      {"written", false, {}},
      {"exchanged", true, {}},
      {"written, lower elsewhere", false, {.lowerElsewhere = true}},
      {"exchanged, lower elsewhere", true, {.lowerElsewhere = true}},
      {"written, index", false, {.index = true}},
      {"exchanged, index", true, {.index = true}},
      {"written, index, lower elsewhere", false, {.index = true, .lowerElsewhere = true}},
      {"exchanged, index, lower elsewhere", true, {.index = true, .lowerElsewhere = true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    OverlayMount mount;
    std::string skip = mount.start(dir, [](const std::string& lower) {
      writeFile(lower + "/Foo.java", "class Foo {}\n");
      ASSERT_EQ(::link((lower + "/Foo.java").c_str(), (lower + "/Two.java").c_str()), 0);
    }, row.options);
    if (!skip.empty()) GTEST_SKIP() << skip;

    std::string name = mount.at + "/Foo.java";
    struct stat before = statOf(name);
    EXPECT_EQ(before.st_nlink, 2u);
    int input = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(input, 0);
    if (row.exchange) {
      writeFile(mount.at + "/New.java", "class New {}\n");
      name = mount.at + "/New.java";
      ASSERT_EQ(::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, (mount.at + "/Foo.java").c_str(),
                            RENAME_EXCHANGE), 0);
    } else {
      FILE* out = std::fopen(name.c_str(), "a");
      ASSERT_NE(out, nullptr);
      std::fputs("//\n", out);
      std::fclose(out);
    }
    struct stat after = statOf(name);
    struct stat opened {};
    ASSERT_EQ(::fstat(input, &opened), 0);
    char text[64] = {};
    EXPECT_GT(::pread(input, text, sizeof text - 1, 0), 0);
    ::close(input);

    EXPECT_EQ(opened.st_ino, after.st_ino);
    EXPECT_EQ(opened.st_dev, after.st_dev);
    EXPECT_STREQ(text, row.exchange ? "class Foo {}\n" : "class Foo {}\n//\n");
    if (row.options.index) {
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_dev, before.st_dev);
      EXPECT_EQ(after.st_nlink, 2u);
    } else {
      EXPECT_NE(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_dev != before.st_dev, row.options.lowerElsewhere);
      EXPECT_EQ(after.st_nlink, 1u);
    }
    // The other link sees the write only where the link survived.
    if (!row.exchange) {
      EXPECT_EQ(readFile(mount.at + "/Two.java"),
                row.options.index ? "class Foo {}\n//\n" : "class Foo {}\n");
    }
  }
}

// The test file system with a number per name: each name as it is spelled
// has a number of its own, which it keeps until it goes, takes along on a
// rename (with the names below it), swaps in an exchange, and which is new
// for a new name or on demand. Forgetting, each look at a name shows a new
// number, but where the name is held: a file open through the mount holds
// its name, which it shows through its descriptor, and its directories, and
// an open directory holds itself, until each is closed.
TEST(Mounts, TheFoldingFileSystemNumbersEachNameAndForgetsItWhereTold) {
  TempDir dir;
  FoldingMount mount;
  std::string skip = mount.start(dir, {.renumbers = true, .forgets = true});
  if (!skip.empty()) GTEST_SKIP() << skip;
  auto number = [](const std::string& path) { return statOf(path).st_ino; };
  std::string d = mount.at + "/d/";
  std::filesystem::create_directories(d);
  writeFile(d + "Foo.java", "x\n");
  EXPECT_NE(number(d + "Foo.java"), number(d + "Foo.java"));

  ASSERT_EQ(mount.setForgetting(false), "");
  ino_t foo = number(d + "Foo.java");
  EXPECT_EQ(number(d + "Foo.java"), foo);
  EXPECT_NE(number(d + "foo.java"), foo);
  ASSERT_EQ(::link((d + "foo.java").c_str(), (d + "two.java").c_str()), 0);
  ino_t two = number(d + "two.java");
  EXPECT_NE(two, foo);
  EXPECT_NE(two, number(d + "foo.java"));
  ASSERT_EQ(::rename((d + "Foo.java").c_str(), (d + "Bar.java").c_str()), 0);
  EXPECT_EQ(number(d + "Bar.java"), foo);
  ASSERT_EQ(::renameat2(AT_FDCWD, (d + "Bar.java").c_str(), AT_FDCWD, (d + "two.java").c_str(),
                        RENAME_EXCHANGE), 0);
  EXPECT_EQ(number(d + "two.java"), foo);
  EXPECT_EQ(number(d + "Bar.java"), two);
  std::string e = mount.at + "/e/";
  ASSERT_EQ(::rename((mount.at + "/d").c_str(), (mount.at + "/e").c_str()), 0);
  EXPECT_EQ(number(e + "two.java"), foo);
  ASSERT_EQ(::unlink((e + "Bar.java").c_str()), 0);
  writeFile(e + "Bar.java", "y\n");
  EXPECT_NE(number(e + "Bar.java"), two);
  ASSERT_EQ(mount.renumber(e + "two.java"), "");
  ino_t renumbered = number(e + "two.java");
  EXPECT_NE(renumbered, foo);
  EXPECT_EQ(number(e + "two.java"), renumbered);

  ASSERT_EQ(mount.setForgetting(true), "");
  EXPECT_NE(number(e), number(e));
  int file = ::open((e + "two.java").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(file, 0);
  struct stat opened {};
  ASSERT_EQ(::fstat(file, &opened), 0);
  EXPECT_EQ(number(e + "two.java"), opened.st_ino);
  EXPECT_EQ(number(e), number(e));
  EXPECT_NE(number(e + "Bar.java"), number(e + "Bar.java"));
  ASSERT_EQ(::rename((e + "two.java").c_str(), (e + "Three.java").c_str()), 0);
  EXPECT_EQ(number(e + "Three.java"), opened.st_ino);
  ::close(file);
  EXPECT_NE(number(e + "Three.java"), opened.st_ino);
  EXPECT_NE(number(e), number(e));
  int listing = ::open(e.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(listing, 0);
  EXPECT_EQ(number(e), number(e));
  ::close(listing);
  EXPECT_NE(number(e), number(e));
  // Each is let go as it is closed, not some time later (the kernel sends a
  // release without waiting for it): the next look shows a new number, each
  // of many times.
  int kept = 0;
  for (int time = 0; time < 2000; ++time) {
    for (const std::string& name : {e + "Three.java", e}) {
      int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::fstat(fd, &opened), 0);
      ::close(fd);
      if (number(name) == opened.st_ino) ++kept;
    }
  }
  EXPECT_EQ(kept, 0);
}

// The test file system's times, where told, tell no more than a server's:
// in whole steps, a file rewritten within one shows the time it showed
// before, each of its times a whole multiple of the step. Set at release, a
// file written shows a later modification time once closed than its writer
// saw, but not where its times were set through that open (as tar -x sets
// them), nor where it was only read. And busy while open, a file open cannot
// be removed, renamed or renamed over (EBUSY), nor can a file just closed by
// the first such request after its close, whichever it is; the next one is
// served.
TEST(Mounts, TheFoldingFileSystemHidesTimesAndRefusesRemovalsWhereTold) {
  TempDir dir;
  using Seconds = decltype(timespec{}.tv_sec);
  constexpr auto kStep = static_cast<Seconds>(FoldingOptions::kOneStep);
  {
    FoldingMount mount;
    std::string skip = mount.start(dir, {.name = "ws", .wholeSeconds = FoldingOptions::kOneStep});
    if (!skip.empty()) GTEST_SKIP() << skip;
    std::string file = mount.at + "/a.java";
    writeFile(file, "class A {}\n");
    struct stat before = statOf(file);
    for (const timespec& time : {before.st_mtim, before.st_ctim, before.st_atim}) {
      EXPECT_EQ(time.tv_sec % kStep, 0);
      EXPECT_EQ(time.tv_nsec, 0);
    }
    writeFile(file, "CLASS a {}\n");
    struct stat after = statOf(file);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, 0);
  }
  FoldingMount mount;
  std::string skip = mount.start(dir, {.name = "sm", .timeAtRelease = true, .busyWhileOpen = true});
  if (!skip.empty()) GTEST_SKIP() << skip;
  std::string a = mount.at + "/a.java";
  std::string b = mount.at + "/b.java";
  auto mtime = [](const struct stat& st) {
    return std::make_pair(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  };
  int fd = ::open(a.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "x\n", 2), 2);
  struct stat written {};
  ASSERT_EQ(::fstat(fd, &written), 0);
  ::close(fd);
  struct stat closed = statOf(a);
  EXPECT_GT(mtime(closed), mtime(written));
  fd = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(mtime(statOf(a)), mtime(closed));
  fd = ::open(a.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "y\n", 2), 2);
  const timespec times[2] = {{0, UTIME_OMIT}, written.st_mtim};
  ASSERT_EQ(::futimens(fd, times), 0);
  ::close(fd);
  EXPECT_EQ(mtime(statOf(a)), mtime(written));

  // The closes above leave one refusal between them, the next request's.
  EXPECT_EQ(::rename(a.c_str(), b.c_str()), -1);
  EXPECT_EQ(errno, EBUSY);
  writeFile(b, "b\n");
  fd = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time);
    EXPECT_EQ(::unlink(a.c_str()), -1);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_EQ(::rename(a.c_str(), (a + ".two").c_str()), -1);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_EQ(::rename(b.c_str(), a.c_str()), -1);  // b's own close refuses the first
    EXPECT_EQ(errno, EBUSY);
  }
  ::close(fd);
  EXPECT_EQ(::unlink(a.c_str()), -1);
  EXPECT_EQ(errno, EBUSY);
  EXPECT_EQ(::unlink(a.c_str()), 0);
  EXPECT_EQ(::rename(b.c_str(), a.c_str()), 0);
  EXPECT_EQ(readFile(a), "b\n");
}

}  // namespace
}  // namespace quirma::testing
