/*
 * Runs the file functions against real files and folders under the fixture's dir_, and judges them
 * by what they return, what is then on disk and what they log. The disk is mostly set up and read
 * back through raw helpers and std::filesystem, so that one file function does not vouch for
 * another. logs_ gathers lines through a whole test, so tests that check one step among several
 * clear it first. The later tests also make writes fail on purpose through scoped faults, to
 * follow what the functions remember about a path between calls.
 */
#include "platform/files.h"

#include <sys/stat.h>

#include "services_fixture.h"
#include "support/file_faults.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

namespace files = engine::files;
using engine::LogLevel;
using engine::testing::ReadRaw;
using engine::testing::WriteRaw;

// Names only, of this folder and not its subfolders. Sorted because directory_iterator gives no
// fixed order and the results are compared as vectors. The folder must exist, or the iterator
// throws.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class FilesTest : public engine::testing::ServicesTest {};

TEST_F(FilesTest, WriteThenReadRoundTripsBytesAndCreatesFolders) {
  const std::string path = dir_ / "deep/er/save.json";
  // The explicit length of 5 keeps the NUL and what follows it; built from the bare literal, the
  // string would end after the first letter.
  const std::string content = std::string("a\0b\n\xff", 5);
  ASSERT_TRUE(files::WriteAllText(path, content));
  EXPECT_EQ(files::ReadAllText(path), content);

  ASSERT_TRUE(files::WriteAllText(path, "short"));  // shorter content must not keep a tail
  EXPECT_EQ(files::ReadAllText(path), "short");
  EXPECT_EQ(FolderEntries(dir_ / "deep/er"), std::vector<std::string>{"save.json"});
  EXPECT_TRUE(logs_.Lines().empty());
}

TEST_F(FilesTest, PersistentDataPathIsTheDataFolderWithoutSeparator) {
  EXPECT_EQ(files::PersistentDataPath(), dir_ / "data");
  EXPECT_EQ(files::PathSeparator(), '/');
}

TEST_F(FilesTest, FailedWriteKeepsOldContentAndLeavesNoTemporaryFile) {
  struct Case {
    const char* name;
    std::string target;                  // where the write goes
    std::string folderToList;            // must hold only what it held before
    std::function<void()> prepare;
  };
  const std::string blocker = dir_ / "blocker";
  // Both targets fail whatever the file permissions are: a file cannot replace a folder that has
  // something in it, and no folder can be made below a regular file.
  const Case cases[] = {
      {"target is a folder", dir_ / "slot", dir_.str(),
       [&] { WriteRaw(dir_ / "slot/keep.txt", "kept"); }},
      {"parent is a regular file", blocker + "/save.json", dir_.str(), [&] { WriteRaw(blocker, "old"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    // Taken after prepare, which adds entries of its own, and afresh for each case because both
    // share dir_.
    const auto before = FolderEntries(c.folderToList);
    logs_.Clear();

    EXPECT_FALSE(files::WriteAllText(c.target, "new"));

    EXPECT_EQ(FolderEntries(c.folderToList), before);
    EXPECT_TRUE(logs_.Contains(LogLevel::Error, c.target)) << "the error line must name the path";
  }
  EXPECT_EQ(ReadRaw(dir_ / "slot/keep.txt"), "kept");
  EXPECT_EQ(ReadRaw(blocker), "old");
}

TEST_F(FilesTest, ReadingAMissingFileIsQuietButOtherFailuresAreLogged) {
  EXPECT_EQ(files::ReadAllText(dir_ / "absent.json"), std::nullopt);
  EXPECT_TRUE(logs_.Lines().empty());

  std::filesystem::create_directories(dir_ / "folder");
  // A folder gives the same nullopt as a missing file, so only the log tells the two apart.
  EXPECT_EQ(files::ReadAllText(dir_ / "folder"), std::nullopt);
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, dir_ / "folder"));
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, "Is a directory")) << "the OS reason belongs in the line";
}

TEST_F(FilesTest, ExistsCountsRegularFilesOnly) {
  WriteRaw(dir_ / "file", "x");
  std::filesystem::create_directories(dir_ / "folder");
  EXPECT_TRUE(files::Exists(dir_ / "file"));
  EXPECT_FALSE(files::Exists(dir_ / "folder"));
  EXPECT_FALSE(files::Exists(dir_ / "absent"));
}

// The save load asks the stale-temporary sweep, which reads the folder anyway, instead of a
// separate stat: its answer must be Exists' for every kind of entry.
TEST_F(FilesTest, TheSweepTellsExistenceAsExistsDoes) {
  const std::filesystem::path& dir = dir_.path();
  WriteRaw(dir / "file", "x");
  std::filesystem::create_directories(dir / "folder");
  std::filesystem::create_symlink(dir / "file", dir / "link");
  std::filesystem::create_symlink(dir / "absent", dir / "dangling");
  for (const char* name : {"file", "folder", "link", "dangling", "absent"}) {
    const std::string path = dir / name;
    // Starts as the opposite of the right answer, so a sweep that left it unset would fail.
    bool exists = !files::Exists(path);
    files::RemoveStaleTemporaries(path, &exists);
    EXPECT_EQ(exists, files::Exists(path)) << name;
  }
  // Here even the parent folder is absent, so there is nothing to read, yet exists must still be
  // changed from true to false.
  bool exists = true;
  files::RemoveStaleTemporaries((dir / "no-folder" / "file").string(), &exists);
  EXPECT_FALSE(exists);
}

// The sweep reads the folder in batches: a folder too big for one batch must still be swept to
// its end, and a path spelled with a doubled separator names the same folder and is logged as
// std::filesystem joins it.
TEST_F(FilesTest, TheSweepRemovesEveryTemporaryOfItsFileInAFolderOfAnySize) {
  struct Case {
    const char* name;
    int others;  // unrelated files with long names beside the temporaries
    const char* separator;
  };
  // The 600 names of 61 to 63 characters come to about 37 KB, which is what makes the folder
  // outgrow one batch. Fewer or shorter names might fit and no longer test that.
  for (const Case& c : {Case{"small folder", 2, "/"}, Case{"many batches", 600, "/"}, Case{"doubled", 2, "//"}}) {
    const std::filesystem::path folder = dir_ / c.name;
    std::filesystem::create_directories(folder);
    for (int i = 0; i < c.others; ++i) WriteRaw(folder / (std::string(60, 'f') + std::to_string(i)), "x");
    std::vector<std::string> stale;
    // Each name ends in six characters after .tmp., such as Ab12Ca, the length mkstemp fills in.
    // The notes file below has five there and must survive.
    for (const char* suffix : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
      stale.push_back("save.json.tmp.Ab12C" + std::string(suffix));
    }
    for (const std::string& name : stale) WriteRaw(folder / name, "half a write");
    WriteRaw(folder / "save.json", "{}");
    WriteRaw(folder / "save.json.tmp.notes", "the player's");
    logs_.Clear();

    bool exists = false;
    EXPECT_EQ(files::RemoveStaleTemporaries(folder.string() + c.separator + "save.json", &exists), 8) << c.name;

    EXPECT_TRUE(exists) << c.name;
    for (const std::string& name : stale) {
      EXPECT_FALSE(std::filesystem::exists(folder / name)) << c.name;
      EXPECT_TRUE(logs_.Contains(LogLevel::Info, "'" + (folder / name).string() + "'")) << c.name;
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "save.json.tmp.notes")) << c.name;
    // Left are the unrelated files, save.json and save.json.tmp.notes: 2 + 2 = 4 in the small
    // folder, 602 in the big one.
    EXPECT_EQ(FolderEntries(folder).size(), static_cast<std::size_t>(c.others) + 2) << c.name;
  }
}

TEST_F(FilesTest, DeleteRemovesFilesIsIdempotentAndRefusesFolders) {
  WriteRaw(dir_ / "file", "x");
  EXPECT_TRUE(files::Delete(dir_ / "file"));
  EXPECT_FALSE(files::Exists(dir_ / "file"));
  EXPECT_TRUE(files::Delete(dir_ / "file"));  // already gone is fine
  EXPECT_TRUE(logs_.Lines().empty());

  std::filesystem::create_directories(dir_ / "folder");
  // Refused even though the folder is empty: Delete takes away files only.
  EXPECT_FALSE(files::Delete(dir_ / "folder"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder"));
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, dir_ / "folder"));
}

TEST_F(FilesTest, RenameReplacesTargetAndReportsMissingSource) {
  WriteRaw(dir_ / "a", "from a");
  WriteRaw(dir_ / "b", "from b");
  EXPECT_TRUE(files::Rename(dir_ / "a", dir_ / "b"));
  EXPECT_FALSE(files::Exists(dir_ / "a"));
  EXPECT_EQ(ReadRaw(dir_ / "b"), "from a");

  EXPECT_FALSE(files::Rename(dir_ / "a", dir_ / "c"));
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, dir_ / "a"));
}

}  // namespace

namespace {

using engine::files::faults::Op;

TEST_F(FilesTest, AWriteThatKeepsFailingIsLoggedOnceThenCountedThenRecovered) {
  testing_support::ScopedFileFaults faults;
  faults.Fail(Op::Write, ENOSPC);
  const std::string path = dir_ / "prefs.json";
  for (int frame = 0; frame < 1000; ++frame) EXPECT_FALSE(files::WriteAllText(path, "{}"));

  // The first failure, then 10, 100 and 1000 in a row.
  EXPECT_EQ(logs_.Count(LogLevel::Error), 4u);
  // The first failure alone has this wording, so the count stays at 1 while the error lines add up
  // to 4.
  EXPECT_EQ(logs_.Count(LogLevel::Error, "files: cannot write '" + path + "'"), 1u);
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, "still cannot write '" + path + "' (1000 attempts in a row)"));

  faults.Clear();
  logs_.Clear();
  EXPECT_TRUE(files::WriteAllText(path, "{}"));
  // The success reports the length of the run and ends it, so the next write has nothing to
  // recover from.
  EXPECT_TRUE(logs_.Contains(LogLevel::Info, "wrote '" + path + "' after 1000 failed attempts"));
  EXPECT_TRUE(files::WriteAllText(path, "{}"));
  EXPECT_EQ(logs_.Lines().size(), 1u) << "a recovered path logs nothing more";
}

TEST_F(FilesTest, DeferredWritesAreRetriedAndDroppedByALaterWriteOrDelete) {
  testing_support::ScopedFileFaults faults;
  const std::string kept = dir_ / "kept.json", replaced = dir_ / "replaced.json", deleted = dir_ / "deleted.json";
  faults.Fail(Op::Write, ENOSPC);
  // Returns false even though the content is kept for a retry: the caller learns that it is not on
  // disk yet.
  for (const std::string& path : {kept, replaced, deleted}) EXPECT_FALSE(files::WriteAllTextOrDefer(path, "old"));
  // The result counts the writes still waiting, not those done: 3 while the fault lasts, and 0
  // below, once kept is written and the other two have been dropped.
  EXPECT_EQ(files::RetryDeferredWrites(), 3u);

  faults.Clear();
  ASSERT_TRUE(files::WriteAllText(replaced, "newer"));
  ASSERT_TRUE(files::Delete(deleted));
  EXPECT_EQ(files::RetryDeferredWrites(), 0u);
  EXPECT_EQ(ReadRaw(kept), "old");
  EXPECT_EQ(ReadRaw(replaced), "newer") << "the retry must not bring back older content";
  EXPECT_FALSE(std::filesystem::exists(deleted));
}

TEST_F(FilesTest, KeepAsideNumbersCopiesAndNeverReplacesOne) {
  const std::string path = dir_ / "save.json";
  for (const char* text : {"one", "two", "three"}) {
    WriteRaw(path, text);
    // The file is moved, not copied, so save.json is gone after each round. The first one set
    // aside takes the bare suffix, and numbers start at 1 with the second.
    EXPECT_FALSE(files::KeepAside(path, ".corrupt").empty());
  }
  EXPECT_EQ(ReadRaw(path + ".corrupt"), "one");
  EXPECT_EQ(ReadRaw(path + ".corrupt.1"), "two");
  EXPECT_EQ(ReadRaw(path + ".corrupt.2"), "three");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FilesTest, BoundedReadTellsMissingUnreadableAndTooLargeApart) {
  using Status = files::ReadResult::Status;
  const std::string path = dir_ / "f.json";
  EXPECT_EQ(files::ReadBounded(path, 10).status, Status::Missing);
  WriteRaw(path, "0123456789");
  // The limit is inclusive: 10 bytes pass at 10 and are too large at 9.
  EXPECT_EQ(files::ReadBounded(path, 10).text, "0123456789");
  EXPECT_EQ(files::ReadBounded(path, 9).status, Status::TooLarge);
  EXPECT_EQ(files::ReadBounded(dir_.str(), 10).status, Status::Unreadable) << "a folder";
  // A device reports no size; the cap must still hold while reading.
  EXPECT_EQ(files::ReadBounded("/dev/zero", 1000).status, Status::TooLarge);
  // None of these outcomes is logged, so a caller that wants a line must write it from the status.
  EXPECT_TRUE(logs_.Lines().empty());
}

// The save's later loads ask this instead of Exists: what is not a regular file reads as
// missing, and a pipe is not waited on for a writer.
TEST_F(FilesTest, RegularReadTellsExistenceAsExistsDoesAndNeverWaitsOnAPipe) {
  using Status = files::ReadResult::Status;
  const std::filesystem::path& dir = dir_.path();
  WriteRaw(dir / "file", "0123456789");
  std::filesystem::create_directories(dir / "folder");
  std::filesystem::create_symlink(dir / "file", dir / "link");
  std::filesystem::create_symlink(dir / "absent", dir / "dangling");
  // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
  // here, so a read that waited would hang the test, not fail it.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  for (const std::string path : {dir / "file", dir / "folder", dir / "link", dir / "dangling", dir / "pipe",
                                 dir / "absent", std::filesystem::path("/dev/zero")}) {
    const files::ReadResult read = files::ReadRegularBounded(path, 10);
    // Unlike ReadBounded above, which calls a folder Unreadable and /dev/zero TooLarge, this gives
    // Missing for both.
    EXPECT_EQ(read.status, files::Exists(path) ? Status::Ok : Status::Missing) << path;
    if (read.status == Status::Ok) {
      EXPECT_EQ(read.text, "0123456789") << path;
    }
  }
  EXPECT_EQ(files::ReadRegularBounded(dir / "file", 9).status, Status::TooLarge);
  EXPECT_TRUE(logs_.Lines().empty());
}

}  // namespace
