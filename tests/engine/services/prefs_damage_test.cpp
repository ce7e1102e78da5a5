// A prefs.json that cannot be read or is far too large is kept before anything replaces it,
// and a failing disk costs no value that is still in memory.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "services_fixture.h"
#include "support/file_faults.h"

namespace {

using engine::LogLevel;
using engine::Prefs;
using engine::files::faults::Op;
using engine::testing::ReadRaw;
using engine::testing::WriteRaw;
using testing_support::ScopedFileFaults;

constexpr const char* kPlayerPrefs = R"({"Cash": 4200, "Sedan": "Unlocked"})";

// The base fixture points the config folder into the scratch folder, so PrefsFile() names the very
// file the store reads and writes.
class PrefsDamageTest : public engine::testing::ServicesTest {
 protected:
  std::string PrefsFile() const { return dir_ / "config/prefs.json"; }
  ScopedFileFaults faults_;
};

TEST_F(PrefsDamageTest, AnUnreadableFileIsKeptBeforeTheNextWriteReplacesIt) {
  WriteRaw(PrefsFile(), kPlayerPrefs);
  // Armed before the reload, so that the start-up read is the one that fails while the file itself
  // stays whole.
  faults_.Fail(Op::Read, EIO, "prefs.json", 1);
  Prefs::Reload();

  EXPECT_EQ(Prefs::GetInt("Cash"), 0) << "defaults for this run";
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, "cannot read '" + PrefsFile() + "' (" + std::strerror(EIO)));
  // A flush without a change writes nothing, so a new value is needed to force the write that
  // replaces the file.
  Prefs::SetInt("DayNight", 2);
  ASSERT_TRUE(Prefs::Flush());

  EXPECT_EQ(ReadRaw(PrefsFile() + ".unreadable"), kPlayerPrefs) << "cash and bought vehicles survive";
}

TEST_F(PrefsDamageTest, AFileLargerThanTheCapIsKeptAsideAsCorrupt) {
  // The padding alone equals the cap, and the 12 characters around it push the file over. The
  // trailing comma also makes it invalid JSON, yet the message expected below is the one about
  // size.
  const std::string huge = "{\"Cash\": 1," + std::string(engine::files::kMaxStoreFileBytes, ' ') + "}";
  WriteRaw(PrefsFile(), huge);
  Prefs::Reload();

  EXPECT_FALSE(Prefs::HasKey("Cash"));
  EXPECT_TRUE(logs_.Contains(LogLevel::Error, "is corrupt (too large"));
  EXPECT_EQ(std::filesystem::file_size(PrefsFile() + ".corrupt"), huge.size());
}

TEST_F(PrefsDamageTest, StaleTemporaryFilesAreRemovedAtStartUp) {
  WriteRaw(PrefsFile(), kPlayerPrefs);
  WriteRaw(PrefsFile() + ".tmp.q1W2e3", "half a write");
  Prefs::Reload();

  EXPECT_EQ(Prefs::GetInt("Cash"), 4200);
  EXPECT_FALSE(std::filesystem::exists(PrefsFile() + ".tmp.q1W2e3"));
  EXPECT_TRUE(logs_.Contains(LogLevel::Info, "left by an interrupted write"));
}

TEST_F(PrefsDamageTest, AFailingDiskKeepsTheFileAndTheValuesUntilItRecovers) {
  struct Case {
    const char* name;
    Op op;
    int error;
  };
  // The rows break a save at three different steps: writing the content, opening a file, and the
  // rename that puts the new file in place.
  const Case cases[] = {
      {"full disk", Op::Write, ENOSPC}, {"no permission", Op::Open, EACCES}, {"read-only", Op::Rename, EROFS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous row ended with 4300 on disk, so the known content is put back and reloaded
    // before the next fault.
    WriteRaw(PrefsFile(), kPlayerPrefs);
    Prefs::Reload();
    logs_.Clear();
    faults_.Fail(c.op, c.error);

    Prefs::SetInt("Cash", 4300);
    EXPECT_FALSE(Prefs::Flush());
    EXPECT_TRUE(logs_.Contains(LogLevel::Error, std::strerror(c.error)));
    EXPECT_EQ(ReadRaw(PrefsFile()), kPlayerPrefs) << "the last good file is intact";
    EXPECT_EQ(Prefs::GetInt("Cash"), 4300) << "play goes on with the value";

    faults_.Clear();
    // No value is set again: the failed flush must have left the change pending. The reload after
    // it shows that 4300 came from disk and not from memory.
    EXPECT_TRUE(Prefs::Flush());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Cash"), 4300);
    EXPECT_EQ(Prefs::GetString("Sedan"), "Unlocked");
  }
}

}  // namespace
