#include "platform/files.h"

#include "services_fixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

namespace files = engine::files;
using engine::LogLevel;
using engine::testing::ReadRaw;
using engine::testing::WriteRaw;

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class FilesTest : public engine::testing::ServicesTest {};

TEST_F(FilesTest, WriteThenReadRoundTripsBytesAndCreatesFolders) {
  const std::string path = dir_ / "deep/er/save.json";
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
  const Case cases[] = {
      {"target is a folder", dir_ / "slot", dir_.str(),
       [&] { WriteRaw(dir_ / "slot/keep.txt", "kept"); }},
      {"parent is a regular file", blocker + "/save.json", dir_.str(), [&] { WriteRaw(blocker, "old"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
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

TEST_F(FilesTest, DeleteRemovesFilesIsIdempotentAndRefusesFolders) {
  WriteRaw(dir_ / "file", "x");
  EXPECT_TRUE(files::Delete(dir_ / "file"));
  EXPECT_FALSE(files::Exists(dir_ / "file"));
  EXPECT_TRUE(files::Delete(dir_ / "file"));  // already gone is fine
  EXPECT_TRUE(logs_.Lines().empty());

  std::filesystem::create_directories(dir_ / "folder");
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
