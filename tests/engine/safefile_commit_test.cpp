// The safe writer's commit: nothing left beside the target by a write that
// is cut short.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/safefile.h"
#include "support/files.h"

namespace {

using support::Names;

// The folder's file system makes unnamed files (without them the writer
// names its temporary file at once, as it must).
bool MakesUnnamedFiles(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

class SafeFileCommitTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }
  Names entries() const { return support::DirNames(dir_); }
  support::TempDir tmp_;
  const std::string& dir_ = tmp_.path;
};

// A write cut short by a signal (a kill, a logout, a shutdown) leaves the
// target as it was and nothing beside it: the new content has no name until
// the commit. The child stops in the middle of its write, after it gave the
// writer a good part of the content, and says so; only then is it killed.
TEST_F(SafeFileCommitTest, InterruptedWriteLeavesNothingBeside) {
  if (!MakesUnnamedFiles(dir_))
    GTEST_SKIP() << "the file system of " << dir_ << " makes no unnamed file";
  struct Case {
    const char* what;
    int sig;
    bool exists;
    const char* tmpName;  // the sort's temporary name, or the target's own
  } const cases[] = {
      {"kill -9 over a file", SIGKILL, true, nullptr},
      {"SIGTERM over a file", SIGTERM, true, nullptr},
      {"SIGHUP over a file", SIGHUP, true, nullptr},
      {"kill -9, a new file", SIGKILL, false, nullptr},
      {"SIGTERM, a new file", SIGTERM, false, nullptr},
      {"kill -9 in the sort", SIGKILL, true, "vorlix.tmp"},
      {"SIGTERM in the sort", SIGTERM, true, "vorlix.tmp"},
  };
  const std::string p = dir_ + "/satsave.txt";
  const std::string old = "old content\n";
  const std::string chunk(1 << 16, 'n');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unlink(p.c_str());
    if (c.exists) writeFile(p, old);
    int told[2], hold[2];
    ASSERT_EQ(pipe2(told, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(hold, O_CLOEXEC), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::signal(c.sig, SIG_DFL);
      SafeFile f(p.c_str(), c.tmpName);
      if (!f.open() || f.inPlace()) _exit(1);
      for (int k = 0; k < 64; ++k)
        if (!f.write(chunk.data(), chunk.size())) _exit(2);
      if (f.written() != 64L * static_cast<long>(chunk.size())) _exit(3);  // (flushes)
      const char mid = 'm';
      if (::write(told[1], &mid, 1) != 1) _exit(4);
      char never;
      (void)!::read(hold[0], &never, 1);  // until killed
      _exit(5);
    }
    ::close(told[1]);
    char mid = 0;
    const ssize_t n = ::read(told[0], &mid, 1);
    ::close(told[0]);
    EXPECT_EQ(n, 1) << "the child ended before the middle of its write";
    kill(pid, c.sig);
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ::close(hold[0]);
    ::close(hold[1]);
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == c.sig) << st;
    EXPECT_EQ(entries(), c.exists ? Names{"satsave.txt"} : Names{});
    if (c.exists) {
      EXPECT_EQ(readFile(p), old);
    }
  }
}

// Every way to the target gives the new file its name only at the commit:
// while it is written, the folder holds the target alone, and the file
// being written already has the target's permissions.
TEST_F(SafeFileCommitTest, NewContentHasNoNameUntilTheCommit) {
  if (!MakesUnnamedFiles(dir_))
    GTEST_SKIP() << "the file system of " << dir_ << " makes no unnamed file";
  const std::string p = dir_ + "/satsave.txt";
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "over a file" : "a new file");
    unlink(p.c_str());
    if (exists) {
      writeFile(p, "old\n");
      ASSERT_EQ(chmod(p.c_str(), 0640), 0);
    }
    SafeFile f(p.c_str(), "vorlix.tmp");
    ASSERT_TRUE(f.open());
    ASSERT_FALSE(f.inPlace());
    f.put("new\n");
    EXPECT_EQ(f.written(), 4);
    EXPECT_EQ(entries(), exists ? Names{"satsave.txt"} : Names{});
    struct stat st;
    ASSERT_EQ(stat(f.tempPath().c_str(), &st), 0) << f.tempPath();
    if (exists) {
      EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(st.st_nlink, 0u);
    ASSERT_EQ(f.commit(), SafeFile::Done);
    EXPECT_EQ(readFile(p), "new\n");
    EXPECT_EQ(entries(), Names{"satsave.txt"});
    if (exists) {
      ASSERT_EQ(stat(p.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
  }
}

// Where the file system makes no unnamed file, the named temporary file
// beside the target is used as before: a name of its own, removed after a
// failure, renamed over the target at the commit.
TEST_F(SafeFileCommitTest, NamedTemporaryWhereNoUnnamedFile) {
  SetUnnamedTemporaryFiles(false);
  const std::string p = dir_ + "/satsave.txt";
  writeFile(p, "old\n");
  {
    SafeFile f(p.c_str(), "vorlix.tmp");
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.tempPath().rfind(dir_ + "/vorlix.tmp.", 0), 0u) << f.tempPath();
    EXPECT_EQ(entries().size(), 2u);
    f.put("new\n");
    EXPECT_EQ(f.commit(), SafeFile::Done);
  }
  SafeFile g(p.c_str());
  ASSERT_TRUE(g.open());
  g.put("dropped\n");
  g.abandon();
  SetUnnamedTemporaryFiles(true);
  EXPECT_EQ(readFile(p), "new\n");
  EXPECT_EQ(entries(), Names{"satsave.txt"});
}

}  // namespace
