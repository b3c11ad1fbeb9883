// The safe writer's commit: nothing left beside the target by a write that
// is cut short, another writer's bytes never lost or cut off, a sync that
// fails after the new content is whole, and a sort that damaged its file.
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

#include "engine/lists.h"
#include "engine/safefile.h"
#include "engine/sortaos.h"
#include "engine/tle.h"
#include "support/failingsync.h"
#include "support/files.h"
#include "support/listsfixture.h"

namespace {

using support::BeforeSync;
using support::FailingSync;
using support::Names;

// Adds text to the end of path, as another program's writer would.
void Append(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
}

// A file's own modification time, set to the nanosecond.
void SetModified(const std::string& path, const timespec& t) {
  const timespec both[2] = {t, t};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), both, 0), 0);
}

// The folder's file system makes unnamed files (without them the writer
// names its temporary file at once, as it must).
bool MakesUnnamedFiles(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

// The 2009 ISS selected, its elements saved to path: anew (tsnew 1) or
// after what the file holds (tsnew 0).
std::unique_ptr<WinpData> IssElementSave(const std::string& path, int tsnew, std::string* name) {
  const listsfx::Tle iss = listsfx::FindTle(listsfx::DataPath("visual-2009.tle"), 25544);
  EXPECT_FALSE(iss.l1.empty());
  auto d = listsfx::NewRecord();
  listsfx::LoadTle(d.get(), 0, iss.name, iss.l1, iss.l2);
  d->satnr = 1;
  d->tsnew = tsnew;
  std::snprintf(d->tlsnm, FILENAME_SIZE, "%s", path.c_str());
  *name = iss.name;
  return d;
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

// Another program writes the file between the moment it was read (or
// opened to be written over) and the write-back: the file is left as that
// program made it, and the commit says why. Without the change the same
// commit writes.
TEST_F(SafeFileCommitTest, FileChangedSinceReadIsLeftAsItIs) {
  enum Change { None, Appended, SameSizeRewritten, Replaced };
  struct Case {
    const char* what;
    bool inPlace;  // written over in place (it has a second name)
    Change change;
  } const cases[] = {
      {"in place, unchanged", true, None},
      {"in place, another writer appended", true, Appended},
      {"in place, rewritten at its size a nanosecond later", true, SameSizeRewritten},
      {"replaced, unchanged", false, None},
      {"replaced, another writer appended", false, Appended},
      {"replaced, rewritten at its size a nanosecond later", false, SameSizeRewritten},
      {"replaced, another file took its name", false, Replaced},
  };
  const std::string p = dir_ + "/satsave.txt", other = dir_ + "/other name";
  const std::string old(4000, 'o'), neu(1000, 'n'), theirs = "their list\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unlink(other.c_str());
    writeFile(p, old);
    if (c.inPlace) {
      ASSERT_EQ(::link(p.c_str(), other.c_str()), 0);
    }
    const timespec at{1234567890, 123456789};
    SetModified(p, at);
    SafeFile f(p.c_str());
    ASSERT_TRUE(f.open());
    ASSERT_EQ(f.inPlace(), c.inPlace);
    if (!c.inPlace) {
      struct stat asRead;
      ASSERT_EQ(stat(p.c_str(), &asRead), 0);
      f.expectUnchanged(asRead);
    }
    f.put(neu.c_str());
    std::string now = old;
    switch (c.change) {
      case None:
        break;
      case Appended:
        Append(p, theirs);
        now += theirs;
        break;
      case SameSizeRewritten:
        now.replace(0, theirs.size(), theirs);
        writeFile(p, now);
        SetModified(p, timespec{at.tv_sec, at.tv_nsec + 1});
        break;
      case Replaced:
        now = theirs;
        writeFile(dir_ + "/theirs", theirs);
        ASSERT_EQ(std::rename((dir_ + "/theirs").c_str(), p.c_str()), 0);
        break;
    }
    const SafeFile::Result res = f.commit();
    if (c.change == None) {
      EXPECT_EQ(res, SafeFile::Done);
      EXPECT_EQ(f.error(), 0);
      EXPECT_EQ(readFile(p), neu);
    } else {
      EXPECT_EQ(res, SafeFile::ReplaceFailed);
      EXPECT_EQ(f.error(), WRITE_CHANGED);
      EXPECT_EQ(readFile(p), now);
    }
    EXPECT_EQ(entries(), c.inPlace ? (Names{"other name", "satsave.txt"}) : Names{"satsave.txt"});
  }
  EXPECT_STREQ(OpenRegularError(WRITE_CHANGED),
               "another program changed it meanwhile: it was left as it was");
}

// The sort of the all-satellite list reads the block, then writes the file
// back in order: a list another program adds in between stays, and the
// block is left unsorted with the reason.
TEST_F(SafeFileCommitTest, SortLeavesAFileChangedSinceItWasRead) {
  const std::string p = dir_ + "/satsave.txt";
  const std::string in = readFile(std::string(VORLIX_TEST_DATA) + "/sortaos/seven.in");
  ASSERT_FALSE(in.empty());
  const std::string theirs = "JAN 31  23:59:59 another program's line\n";
  auto d = std::make_unique<WinpData>();
  std::snprintf(d->savnm, sizeof d->savnm, "%s", p.c_str());
  writeFile(p, in);
  int why = 0, res = -1;
  {
    // (The sorted copy is synced before it takes the save file's place.)
    const BeforeSync between(S_IFREG, [&] { Append(p, theirs); });
    res = SortAos(d.get(), 0, &why);
  }
  EXPECT_EQ(res, SORTAOS_FAILED);
  EXPECT_EQ(why, WRITE_CHANGED);
  EXPECT_EQ(readFile(p), in + theirs);
  EXPECT_EQ(entries(), Names{"satsave.txt"});
  // Left alone, the same file is sorted.
  writeFile(p, in);
  EXPECT_EQ(SortAos(d.get(), 0, &why), SORTAOS_DONE);
  EXPECT_NE(readFile(p), in);
  EXPECT_EQ(entries(), Names{"satsave.txt"});
}

// Elements saved after earlier ones: the old sets are read, then written
// with the new one into the file that replaces it. Sets another program
// added in between stay, and the page says why nothing was saved.
TEST_F(SafeFileCommitTest, ElementSaveLeavesAFileChangedSinceItWasRead) {
  const std::string p = dir_ + "/save.tle";
  std::string name;
  const auto d = IssElementSave(p, 0, &name);
  const std::string old = "OLD\n", theirs = "THEIRS\n";
  writeFile(p, old);
  WoutData o{};
  int res = -1;
  {
    const BeforeSync between(S_IFREG, [&] { Append(p, theirs); });
    res = SaveTle(d.get(), &o);
  }
  EXPECT_EQ(res, 3);
  EXPECT_EQ(readFile(p), old + theirs);
  EXPECT_NE(listsfx::PageText(o).find("another program changed it meanwhile"), std::string::npos)
      << listsfx::PageText(o);
  EXPECT_EQ(entries(), Names{"save.tle"});
  EXPECT_EQ(SaveTle(d.get(), &o), 0);
  EXPECT_EQ(readFile(p).rfind(old + theirs + name.substr(0, 5), 0), 0u) << readFile(p);
}

// Written in place, the file holds the whole new content, cut to its
// length, when only the sync after the cut fails: the commit says it is
// written but not synced, and never grows it back to the old content.
TEST_F(SafeFileCommitTest, FailedSyncAfterTheCutIsUnsynced) {
  const std::string p = dir_ + "/satsave.txt", other = dir_ + "/other name";
  const std::string old(8000, 'o'), neu(1000, 'n');
  writeFile(p, old);
  ASSERT_EQ(::link(p.c_str(), other.c_str()), 0);
  SafeFile f(p.c_str());
  ASSERT_TRUE(f.open());
  ASSERT_TRUE(f.inPlace());
  f.put(neu.c_str());
  SafeFile::Result res;
  {
    const FailingSync failing(S_IFREG, 1, 1);  // the sync after the new content passes
    res = f.commit();
  }
  EXPECT_EQ(res, SafeFile::Unsynced);
  EXPECT_TRUE(SafeFile::saved(res));
  EXPECT_EQ(f.error(), WRITE_CUT_UNSYNCED);
  EXPECT_TRUE(readFile(p) == neu) << readFile(p).size();
  EXPECT_TRUE(readFile(other) == neu);
  EXPECT_EQ(entries(), (Names{"other name", "satsave.txt"}));
  EXPECT_STREQ(OpenRegularError(WRITE_CUT_UNSYNCED),
               "its new length could not be synced to the disk");

  // The element save says so in its own words, not as a folder not synced.
  std::string name;
  const auto d = IssElementSave(p, 1, &name);
  writeFile(p, old);
  WoutData o{};
  {
    const FailingSync failing(S_IFREG, 1, 1);
    EXPECT_EQ(SaveTle(d.get(), &o), 0);
  }
  EXPECT_EQ(readFile(p).rfind(name.substr(0, 5), 0), 0u);
  const std::string page = listsfx::PageText(o);
  EXPECT_NE(page.find("*** Not synced after saving TLE save file"), std::string::npos) << page;
  EXPECT_NE(page.find("its new length could not be synced to the disk ***"), std::string::npos)
      << page;
}

// The sort writes a save file with a second name in place; when that fails
// and so does putting the old content back, the file may be damaged: the
// sort says so, and the all-satellite list does not count as saved.
TEST_F(SafeFileCommitTest, SortThatDamagedTheFileSaysSo) {
  const std::string p = dir_ + "/satsave.txt";
  const std::string in = readFile(std::string(VORLIX_TEST_DATA) + "/sortaos/seven.in");
  writeFile(p, in);
  ASSERT_EQ(::link(p.c_str(), (dir_ + "/other name").c_str()), 0);
  auto d = std::make_unique<WinpData>();
  std::snprintf(d->savnm, sizeof d->savnm, "%s", p.c_str());
  int why = 0, res = -1;
  {
    const FailingSync failing(S_IFREG);
    res = SortAos(d.get(), 0, &why);
  }
  EXPECT_EQ(res, SORTAOS_DAMAGED);
  EXPECT_EQ(why, WRITE_RESTORE_FAILED);

  // The whole list: its block is appended and synced, then every sync of
  // the sort's write-back fails.
  auto list = listsfx::NewRecord();
  std::snprintf(list->tlenm, FILENAME_SIZE, "%s", listsfx::DataPath("visual-2009.tle").c_str());
  std::snprintf(list->savnm, FILENAME_SIZE, "%s", p.c_str());
  list->day = 7;
  list->month = 1;
  list->year = 2009;
  list->dur = 0.1;
  list->svnew = 0;
  writeFile(p, "earlier results\n");
  {
    const FailingSync failing(S_IFREG, -1, 1);
    res = AllSatAos(list.get(), &why);
  }
  EXPECT_EQ(res, ALLSAT_DAMAGED);
  EXPECT_EQ(why, WRITE_RESTORE_FAILED);
}

}  // namespace
