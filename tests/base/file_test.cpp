#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/base.h"
#include "tests/support/test_files.h"

namespace quirma::base {
namespace {

using quirma::testing::TempDir;
using quirma::testing::writeFile;

TEST(Paths, CanonicalForms) {
  struct Case {
    const char* name;
    const char* canonical;
  } cases[] = {
      {"a/b/../c", "a/c"},   {"../a", "../a"},         {".", ""},
      {"", ""},              {"a/", "a"},              {"a//b/./c/", "a/b/c"},
      {"a/../..", ".."},     {"/", "/"},               {"/x", "/x"},
      {"//x/./y//", "/x/y"}, {"/../x", "/x"},          {"a\\b", "a\\b"},
      {"c:/x", "c:/x"},      {"x/y/../../../z", "../z"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(canonicalPath(c.name), c.canonical) << c.name;
    // The output paths rely on it: a canonical form stays as it is.
    EXPECT_STREQ(canonicalPath(c.canonical), c.canonical) << c.canonical;
  }
}

TEST(Paths, RecordsCarryTheirAncestors) {
  PathInfo* p = makePath("a/./b/c.java");
  EXPECT_STREQ(p->name, "a/./b/c.java");
  EXPECT_STREQ(p->canonical, "a/b/c.java");
  EXPECT_STREQ(p->baseName, "c.java");
  EXPECT_FALSE(p->absolute);
  ASSERT_NE(p->parent, nullptr);
  EXPECT_STREQ(p->parent->name, "a/b");
  ASSERT_NE(p->parent->parent, nullptr);
  EXPECT_STREQ(p->parent->parent->name, "a");
  EXPECT_EQ(p->parent->parent->parent, nullptr);

  // The parent of a top-level absolute path is the root, which exists.
  PathInfo* top = makePath("/x");
  EXPECT_TRUE(top->absolute);
  ASSERT_NE(top->parent, nullptr);
  EXPECT_STREQ(top->parent->name, "/");
  EXPECT_TRUE(isDirectory(top->parent));
  EXPECT_EQ(top->parent->parent, nullptr);
  EXPECT_STREQ(top->parent->baseName, "");
}

TEST(Paths, JoinAndStayInside) {
  EXPECT_STREQ(joinPath("out", "a/B.java"), "out/a/B.java");
  EXPECT_STREQ(joinPath("out/", "B.java"), "out/B.java");
  EXPECT_STREQ(joinPath("/", "etc"), "/etc");
  struct Case {
    const char* name;
    const char* inside;
  } cases[] = {
      {"src/A.java", "src/A.java"},  {"./a//b.java", "a/b.java"},   {"../../a/B.java", "a/B.java"},
      {"/abs/B.java", "abs/B.java"}, {"src/../../x.java", "x.java"}, {"..", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(pathInside(c.name), c.inside) << c.name;
}

TEST(Paths, EnsureDirectoryCreatesMissingAncestorsFirst) {
  TempDir tmp;
  String deep = copyBytes((tmp / "o/p/q").c_str(), static_cast<int>((tmp / "o/p/q").size()));
  EXPECT_TRUE(ensureDirectoryNamed(deep));
  EXPECT_TRUE(isDirectory(makePath(deep)));
  EXPECT_TRUE(ensureDirectoryNamed(deep));  // already there
  EXPECT_TRUE(ensureDirectoryNamed("/"));
  EXPECT_TRUE(ensureDirectoryNamed(""));
  EXPECT_TRUE(ensureDirectoryNamed(nullptr));

  writeFile(tmp / "plain", "x");
  std::string under = tmp / "plain/sub";
  EXPECT_FALSE(ensureDirectoryNamed(under.c_str()));

  // A directory made by someone else between the look and the making (two
  // runs writing below one output directory) is no failure; a file is.
  EXPECT_TRUE(makeDirectory(deep));
  EXPECT_FALSE(makeDirectory((tmp / "plain").c_str()));
}

class CollectFilesTest : public ::testing::Test {
 protected:
  static bool isJava(String name) { return endsWithIgnoreCase(name, ".java"); }

  std::vector<std::string> collect(const std::string& name) {
    StringList list = nullptr;
    collectFiles(copyBytes(name.c_str(), static_cast<int>(name.size())), isJava, &list);
    std::vector<std::string> out;
    for (; list != nullptr; list = list->tail) out.emplace_back(list->head);
    return out;
  }

  TempDir tmp;
};

TEST_F(CollectFilesTest, DirectoryFilesComeInReverseWalkOrder) {
  writeFile(tmp / "src/A.java", "");
  writeFile(tmp / "src/D.JAVA", "");
  writeFile(tmp / "src/c.txt", "");
  writeFile(tmp / "src/B.java.bak", "");
  writeFile(tmp / "src/sub/B.java", "");
  writeFile(tmp / "src/x.java/E.java", "");
  std::string src = tmp / "src";
  EXPECT_EQ(collect(src), (std::vector<std::string>{src + "/x.java/E.java", src + "/sub/B.java",
                                                    src + "/D.JAVA", src + "/A.java"}));
  // A trailing '/' gives the same names.
  EXPECT_EQ(collect(src + "/").front(), src + "/x.java/E.java");
  EXPECT_EQ(collect(src + "/B.java.bak"), std::vector<std::string>{});
  EXPECT_EQ(collect(src + "/D.JAVA"), std::vector<std::string>{src + "/D.JAVA"});
}

TEST_F(CollectFilesTest, LinksBackIntoTheWalkAreNotFollowedAgain) {
  writeFile(tmp / "src/sub/B.java", "");
  ASSERT_EQ(::symlink("..", (tmp / "src/sub/up").c_str()), 0);
  ASSERT_EQ(::symlink(".", (tmp / "src/self").c_str()), 0);
  ASSERT_EQ(::symlink("sub", (tmp / "src/alias").c_str()), 0);  // no loop: followed
  std::string src = tmp / "src";
  EXPECT_EQ(collect(src),
            (std::vector<std::string>{src + "/sub/B.java", src + "/alias/B.java"}));
}

// A file larger than the limit is noted as the walk meets it, whether named
// itself or found in a directory; one at the limit is not.
TEST_F(CollectFilesTest, FilesOverTheSizeLimitAreNoted) {
  writeFile(tmp / "src/AtLimit.java", "0123456789");
  writeFile(tmp / "src/Over.java", "0123456789a");
  writeFile(tmp / "Alone.java", "0123456789ab");
  setCollectedSizeLimit(10);
  std::vector<std::string> found = collect(tmp / "src");
  collect(tmp / "Alone.java");
  setCollectedSizeLimit(UINT64_MAX);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_FALSE(isCollectedOverSize((tmp / "src/AtLimit.java").c_str()));
  EXPECT_TRUE(isCollectedOverSize((tmp / "src/Over.java").c_str()));
  EXPECT_TRUE(isCollectedOverSize((tmp / "Alone.java").c_str()));
}

TEST_F(CollectFilesTest, NeitherFileNorDirectoryIsReported) {
  ::testing::internal::CaptureStderr();
  std::vector<std::string> found = collect(tmp / "missing");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Cannot process '" + (tmp / "missing") + "': no such file or directory.\n");
  EXPECT_TRUE(found.empty());
}

// Where numbers may not tell and every byte read is kept, a modification
// time later than the one seen, over the kind and size seen, leaves the
// bytes to tell whatever the change time that moved with it: the same bytes
// are the file seen, at each moment and by another number too, other bytes
// another, also where its number is its own. Before the run's first step,
// other permissions, or another count of names where the number is the one
// seen, rule it out as that change time would have; a time set back, one
// where numbers tell, or one over bytes not kept rules it out as before; and
// where the bytes are to be compared at a later step it is a may-be, never
// the file seen.
TEST(Sameness, ATimeMovedOnLeavesTheBytesToTellWhereNumbersMayNotTell) {
  TempDir dir;
  std::string path = dir / "a.java";
  const char* kRead = "class A {}\n";
  writeFile(path, kRead);
  FileStatus now{};
  ASSERT_TRUE(statPathInto(path.c_str(), &now));
  struct Case {
    const char* what;
    Moment moment;
    Sameness verdict;
    const char* bytes = "class A {}\n";  // those seen; null: not at hand
    std::int64_t movedOn = 1;              // seconds the time moved on since it was seen
    bool mayMoveOn = true;                 // `timeMayMoveOn`, with numbers that may not tell
    bool otherNumber = false;
    bool numberIsItsOwn = false;
    bool otherPermissions = false;
    bool otherLinks = false;
  } cases[] = {
      {"the same bytes", Moment::kUntouched, Sameness::kSame},
      {"the same bytes, moved", Moment::kMoved, Sameness::kSame},
      {"the same bytes, linked", Moment::kLinked, Sameness::kSame},
      {"the same bytes by another number", Moment::kUntouched, Sameness::kSame, kRead, 1, true,
       true},
      {"other bytes", Moment::kUntouched, Sameness::kAnother, "class B {}\n"},
      {"other bytes, its number its own", Moment::kUntouched, Sameness::kAnother, "class B {}\n",
       1, true, false, true},
      {"bytes compared later", Moment::kUntouched, Sameness::kMayBe, nullptr},
      {"other permissions", Moment::kUntouched, Sameness::kAnother, kRead, 1, true, false, false,
       true},
      {"other permissions, another number", Moment::kUntouched, Sameness::kAnother, kRead, 1, true,
       true, false, true},
      {"another count of names", Moment::kUntouched, Sameness::kAnother, kRead, 1, true, false,
       false, false, true},
      {"a time set back", Moment::kUntouched, Sameness::kAnother, kRead, -1},
      {"numbers that tell, or bytes not kept", Moment::kUntouched, Sameness::kAnother, kRead, 1,
       false},
  };
  for (const Case& c : cases) {
    FileStatus before = now;
    before.modifySeconds -= c.movedOn;
    before.changeSeconds -= c.movedOn;
    if (c.otherNumber) ++before.inode;
    if (c.otherPermissions) before.mode ^= 020;
    if (c.otherLinks) ++before.links;
    FileSeen seen;
    seen.status = &before;
    seen.numberIsItsOwn = c.numberIsItsOwn;
    seen.numbersTell = !c.mayMoveOn;
    seen.timeMayMoveOn = c.mayMoveOn;
    seen.bytes = c.bytes;
    seen.length = c.bytes != nullptr ? std::strlen(c.bytes) : 0;
    int failure = -1;
    EXPECT_EQ(judgeFile(seen, c.moment, now, path.c_str(), &failure), c.verdict) << c.what;
    EXPECT_EQ(failure, 0) << c.what;
  }
}

// A file read back in pieces (up to 64 KB each, the digest's state carried
// between them) has the digest of its bytes taken whole, at sizes on both
// sides of where the digest changes how it takes them.
TEST(Digests, AFileReadInPiecesHasTheDigestOfItsBytesWhole) {
  TempDir tmp;
  for (std::size_t size : {0, 1, 200, 241, 4096, 65537, 300000}) {
    SCOPED_TRACE(size);
    std::string bytes(size, ' ');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    std::string path = tmp / ("f" + std::to_string(size));
    writeFile(path, bytes);
    KeptContent content;
    ASSERT_EQ(contentOf({.name = path.c_str()}, &content), 0);
    EXPECT_TRUE(content.known);
    EXPECT_EQ(content.size, size);
    EXPECT_TRUE(sameDigest(content.digest, digestOf(bytes.data(), size)));
    if (size == 0) continue;
    bytes[size / 2] ^= 1;
    EXPECT_FALSE(sameDigest(content.digest, digestOf(bytes.data(), size)));
  }
}

}  // namespace
}  // namespace quirma::base
