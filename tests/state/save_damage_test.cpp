// Damaged, unreadable, oversized and unwritable save files: the player's progress is never
// lost, only kept aside, and play goes on.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "platform/files.h"
#include "platform/json.h"
#include "state_fixture.h"
#include "support/file_faults.h"

namespace {

using engine::LogLevel;
using engine::files::faults::Op;
using state_testing::StateTest;
using testing_support::ScopedFileFaults;

class SaveDamageTest : public StateTest {
 protected:
  // A good save at level 7 with 40 coins, as an earlier run left it.
  std::string SaveProgressed() {
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Level = 7;
    SaveData::Instance->Coins = 40;
    KRT_SaveLoad::SaveProgress();
    // The text is returned so that a test can later compare the file byte for byte.
    return SaveFileText().value_or("");
  }
  // New for each test, since gtest builds a fixture per test; a test clears it by hand where the
  // disk has to recover midway.
  ScopedFileFaults faults_;
};

TEST_F(SaveDamageTest, EveryDamagedSaveIsKeptUnderItsOwnNumber) {
  const std::string damage[] = {"first damage", "second damage", "third damage"};
  for (const std::string& text : damage) {
    WriteSaveFile(text);
    // Each load sets the damaged file aside and starts fresh, so the next round's damage must take
    // the next free name and not replace an earlier one.
    LoadIntoFreshRecord();
  }
  EXPECT_EQ(engine::files::ReadAllText(SavePath() + ".corrupt"), damage[0]);
  EXPECT_EQ(engine::files::ReadAllText(SavePath() + ".corrupt.1"), damage[1]);
  EXPECT_EQ(engine::files::ReadAllText(SavePath() + ".corrupt.2"), damage[2]);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "is damaged (not valid JSON"));
}

TEST_F(SaveDamageTest, AHandMadeDeepSaveIsKeptAsideLikeAnyDamage) {
  // Deep enough that a parser calling itself once per level could run out of stack, so the load
  // has to stop at a depth limit.
  const std::string deep(100000, '[');
  // In the second text another member follows the deep value, so the depth must also be caught
  // where there is more to read after it.
  const std::string texts[] = {
      "{\"Level\": " + deep + std::string(deep.size(), ']') + "}",
      "{\"Level\": " + deep + std::string(deep.size(), ']') + ", \"Level2\": 1}",
  };
  for (const std::string& text : texts) {
    log_.Clear();
    WriteSaveFile(text);
    LoadIntoFreshRecord();
    EXPECT_EQ(SaveData::Instance->Level, 1);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "nested deeper than")) << "reported, not crashed on";
  }
  EXPECT_EQ(engine::files::ReadAllText(SavePath() + ".corrupt.1"), texts[1]);
}

TEST_F(SaveDamageTest, AnUnreadableSaveIsReportedAsAnIOErrorAndKeptWhole) {
  const std::string good = SaveProgressed();
  log_.Clear();
  // Only the load's own read may fail: the checks below read the save again without clearing the
  // fault.
  faults_.Fail(Op::Read, EIO, "SavedGame.json", 1);

  LoadIntoFreshRecord();

  const int line = LineIndex(LogLevel::Error, "cannot be read (" + std::string(std::strerror(EIO)) + ")");
  ASSERT_GE(line, 0) << "the I/O error is named as such";
  // A read error says nothing about the content, so the message must not call the save damaged,
  // and the file goes to .unreadable instead of .corrupt.
  EXPECT_EQ(log_.Lines()[line].text.find("damaged"), std::string::npos) << log_.Lines()[line].text;
  EXPECT_EQ(engine::files::ReadAllText(SavePath() + ".unreadable"), good) << "the good progress is kept";
  EXPECT_FALSE(std::filesystem::exists(SavePath() + ".corrupt"));
  EXPECT_EQ(SaveData::Instance->Level, 1) << "play goes on from fresh progress";
  EXPECT_TRUE(SaveFileText().has_value());
}

TEST_F(SaveDamageTest, ASaveLargerThanTheCapIsKeptAsideUnread) {
  // One byte over the cap is the smallest size that must be refused.
  const std::string huge(engine::files::kMaxStoreFileBytes + 1, ' ');
  WriteSaveFile(huge);

  LoadIntoFreshRecord();

  EXPECT_TRUE(log_.Contains(LogLevel::Error, "is damaged (too large"));
  EXPECT_EQ(std::filesystem::file_size(SavePath() + ".corrupt"), huge.size());
  EXPECT_EQ(SaveData::Instance->Level, 1);
}

TEST_F(SaveDamageTest, StaleTemporaryFilesOfTheSaveAreRemovedAtLoad) {
  const std::string good = SaveProgressed();
  // Only the first name has the form of a temporary file of this save. The second has the prefix
  // but a different ending, and the third belongs to another file, so both must stay.
  const std::string stale = SavePath() + ".tmp.Ab12Cd";
  const std::string notOurs = SavePath() + ".tmp.player-notes";
  const std::string other = std::filesystem::path(SavePath()).parent_path() / "Other.json.tmp.Ab12Cd";
  for (const std::string& path : {stale, notOurs, other}) ASSERT_TRUE(engine::files::WriteAllText(path, "x"));

  LoadIntoFreshRecord();

  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(notOurs));
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_EQ(SaveFileText(), good);
  EXPECT_EQ(SaveData::Instance->Level, 7);
}

// The sweep runs at the first load of a run; later loads learn whether there is a save from the
// open instead. Whatever stands at the save path, a later load must log and leave what a first
// load would, and must never wait on a pipe.
TEST_F(SaveDamageTest, ALaterLoadInARunActsAsTheFirstLoadWhateverIsAtTheSavePath) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(SavePath()).parent_path();
  fs::create_directories(folder);
  // An empty folder, and no failed write remembered from the case before.
  const auto clearFolder = [&] {
    const auto removeAll = [&] {
      for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    };
    removeAll();
    SaveProgressed();
    removeAll();
  };
  const auto outcome = [&] {
    std::vector<std::string> seen;
    for (const engine::LogLine& line : log_.Lines()) seen.push_back(std::to_string(static_cast<int>(line.level)) + line.text);
    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      entries.insert(entry.is_regular_file() ? name + "=" + *engine::files::ReadAllText(entry.path()) : name + "/");
    }
    seen.insert(seen.end(), entries.begin(), entries.end());
    return seen;
  };
  struct Case {
    const char* name;
    std::function<void()> put;  // what stands at the save path before the load
  };
  const Case cases[] = {
      {"good save", [&] { SaveProgressed(); }},
      {"nothing", [] {}},
      {"damaged file", [&] { WriteSaveFile("{\"Level\": 7"); }},
      {"modified file",
       [&] {
         std::string text = SaveProgressed();
         WriteSaveFile(text.replace(text.find("\"Level\": 7"), 11, "\"Level\": 9"));
       }},
      {"folder", [&] { fs::create_directories(SavePath()); }},
      {"pipe", [&] { ASSERT_EQ(::mkfifo(SavePath().c_str(), 0644), 0) << std::strerror(errno); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearFolder();
    c.put();
    KRT_SaveLoad::ResetForNewRun();
    log_.Clear();
    LoadIntoFreshRecord();
    const std::vector<std::string> first = outcome();
    const int level = SaveData::Instance->Level;

    SaveProgressed();
    LoadIntoFreshRecord();  // the run's first load, which sweeps
    clearFolder();
    c.put();
    log_.Clear();
    LoadIntoFreshRecord();
    EXPECT_EQ(outcome(), first);
    EXPECT_EQ(SaveData::Instance->Level, level);
  }
}

// A temporary that appears during a run is never taken for the save, and the next run's first
// load removes it.
TEST_F(SaveDamageTest, ATemporaryLeftDuringARunIsIgnoredAndSweptByTheNextRun) {
  const std::string good = SaveProgressed();
  LoadIntoFreshRecord();
  const std::string stale = SavePath() + ".tmp.Zz99Yy";
  ASSERT_TRUE(engine::files::WriteAllText(stale, "{\"Level\": 30}"));

  LoadIntoFreshRecord();
  EXPECT_EQ(SaveData::Instance->Level, 7);
  EXPECT_EQ(SaveFileText(), good);
  EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0u);

  game::ResetForNewRun();
  LoadIntoFreshRecord();
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_EQ(SaveData::Instance->Level, 7);
}

// A failing disk during a save: an error, the last good save untouched, the progress kept in
// memory and written at the next chance once the disk recovers.
TEST_F(SaveDamageTest, AFailedSaveKeepsTheLastGoodFileAndIsRetriedLater) {
  struct Case {
    const char* name;
    Op op;
    int error;
  };
  // The entries fail different steps of replacing a file: writing, opening, renaming and flushing.
  // The old save has to survive wherever the work stops.
  const Case cases[] = {
      {"full disk", Op::Write, ENOSPC},
      {"no permission", Op::Open, EACCES},
      {"read-only file system", Op::Rename, EROFS},
      {"failing flush", Op::Fsync, EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round begins with a new good save at level 7, so the 8 left by the round before cannot
    // pass for this round's retry.
    const std::string good = SaveProgressed();
    log_.Clear();
    faults_.Fail(c.op, c.error);

    SaveData::Instance->Level = 8;
    KRT_SaveLoad::SaveProgress();

    EXPECT_TRUE(log_.Contains(LogLevel::Error, std::strerror(c.error)));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Progress not saved to '" + SavePath() + "'"));
    EXPECT_EQ(SaveData::Instance->Level, 8);
    // The result is the number of writes still waiting: 1 while the fault lasts, 0 after it is
    // cleared.
    EXPECT_EQ(engine::files::RetryDeferredWrites(), 1u) << "still failing";

    faults_.Clear();
    // Has to be read before the next retry, which replaces the old file with the level 8 save.
    EXPECT_EQ(SaveFileText(), good);
    EXPECT_EQ(engine::files::RetryDeferredWrites(), 0u);
    LoadIntoFreshRecord();
    EXPECT_EQ(SaveData::Instance->Level, 8);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0u) << "the retried file verifies";
  }
}

// The engine gives a failed save another chance at every scene change and at quit.
TEST_F(SaveDamageTest, AFailedSaveIsRetriedAtTheNextSceneChangeAndAtQuit) {
  WriteProject({"Next"});
  WriteScene("Next", engine::Json::array());
  StartRuntime();
  for (const char* moment : {"scene change", "quit"}) {
    SCOPED_TRACE(moment);
    SaveProgressed();
    faults_.Fail(Op::Write, ENOSPC);
    SaveData::Instance->Level = 9;
    KRT_SaveLoad::SaveProgress();
    // The disk recovers before the scene change or quit, so the retry made there can succeed; the
    // test itself never asks for one.
    faults_.Clear();

    if (std::string(moment) == "quit") {
      Restart();
    } else {
      ASSERT_TRUE(runtime().LoadSceneImmediately("Next"));
    }
    // The record in memory is replaced first, so level 9 can come only from the file.
    LoadIntoFreshRecord();
    EXPECT_EQ(SaveData::Instance->Level, 9);
  }
}

}  // namespace
