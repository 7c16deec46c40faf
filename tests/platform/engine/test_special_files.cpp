// The engine's readers in front of things that are not plain files, and the settings
// writer when the disk fills up mid-save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/engine/HGE.h"
#include "platform/engine/IniFile.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeStringTable.h"
#include "platform/files/FileAccess.h"
#include "tests/platform/engine/DdsFixture.h"
#include "tests/platform/files/SpecialFiles.h"
#include "tests/support/BlockingOpen.h"
#include "tests/support/SharedFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readAll;

class SpecialFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = "special-" + std::to_string(::getpid());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine_ = hgeCreate(HGE_VERSION);
  }
  void TearDown() override {
    setFileWriteFunction(nullptr);
    if (engine_) engine_->Release();
    fs::remove_all(dir_);
  }

  std::string dir_;
  HGE* engine_ = nullptr;
};

// Each reader, given a path: whether it failed the way a missing file does.
struct Reader {
  const char* name;
  std::function<bool(const std::string&)> failsAsMissing;
};

TEST_F(SpecialFileTest, EveryReaderRefusesAtOnceWhatIsNotAPlainFile) {
  const std::string fontWithPicture = dir_ + "/font.fnt";
  const Reader readers[] = {
      {"settings",
       [](const std::string& path) {
         IniFile ini;
         ini.Open(path);
         std::string value;
         return ini.IsOpen() && !ini.Get("Options", "Fullscreen", &value);
       }},
      {"font",
       [](const std::string& path) {
         hgeFont font(path.c_str());
         return !font.IsLoaded() && font.GetHeight() == 0;
       }},
      {"font picture",
       [&](const std::string& path) {
         std::ofstream(fontWithPicture)
             << "texture " << fs::path(path).filename().string() << "\nheight 10\nglyph 65 0 0 4 8 0 0 5\n";
         hgeFont font(fontWithPicture.c_str());
         return font.IsLoaded() && font.GetHeight() == 10;  // the metrics stay, the picture is missing
       }},
      {"string table",
       [](const std::string& path) {
         hgeStringTable table(path.c_str());
         return table.GetString("Key") == nullptr;
       }},
      {"picture", [&](const std::string& path) { return engine_->Texture_Load(path.c_str()) == 0; }},
      {"input script",
       [](const std::string& path) {
         HGE* e = hgeCreate(HGE_VERSION);
         e->System_SetState(HGE_HEADLESS, true);
         e->System_SetState(HGE_INPUTSCRIPT, path.c_str());
         const bool refused = !e->System_Initiate() &&
                              std::string(e->System_GetErrorMessage()).find("cannot read the input script") !=
                                  std::string::npos;
         e->Release();
         return refused;
       }},
  };
  const std::string path = dir_ + "/file";
  for (const Reader& reader : readers) {
    ASSERT_TRUE(reader.failsAsMissing(dir_ + "/missing")) << reader.name << " of a missing file";
    for (const SpecialFileCase& c : kSpecialFiles) {
      ASSERT_TRUE(placeSpecialFile(path, c.kind)) << c.name;
      EXPECT_TRUE(reader.failsAsMissing(path)) << reader.name << " of " << c.name;
    }
  }
}

// Sets the engine's log to `path` and logs a line, on a thread of its own, while this one
// watches: an open that waits for a reader of a FIFO there fails the test at once, and is
// then let go on by a reader. That reader, or -1, is for the caller to close once the
// engine is released (a log written into the FIFO meanwhile would end the test otherwise).
int logWatched(HGE* engine, const std::string& path) {
  std::atomic<bool> done{false};
  std::thread opener([&] {
    engine->System_SetState(HGE_LOGFILE, path.c_str());
    engine->System_Log("a line");
    done = true;
  });
  int reader = -1;
  if (!blockingopen::endsUnlessAnOpenWaits(::getpid(), path, [&] { return done.load(); })) {
    ADD_FAILURE() << "the log's open waits for a reader of the FIFO '" << path
                  << "': a FIFO in place of the log holds the start for good";
    reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  opener.join();
  return reader;
}

// The log is written only into a regular file, made when missing. Anything else there (a
// FIFO without a reader would hold the start for good, a link would take the lines into
// whatever file it points at) is left as it is, the engine runs on without a file log and
// says so on standard error.
TEST_F(SpecialFileTest, TheLogIsWrittenOnlyIntoARegularFile) {
  const std::string path = dir_ + "/logfile.txt";
  for (const SpecialFileCase& c : kSpecialFiles) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(placeSpecialFile(path, c.kind));
    const fs::file_type type = fs::symlink_status(path).type();
    HGE* engine = hgeCreate(HGE_VERSION);
    testing::internal::CaptureStderr();
    const int reader = logWatched(engine, path);
    const std::string said = testing::internal::GetCapturedStderr();
    engine->Release();
    if (reader >= 0) ::close(reader);
    EXPECT_EQ(fs::symlink_status(path).type(), type);
    if (c.kind == SpecialFile::Oversize) {
      EXPECT_EQ(said, "");
      EXPECT_EQ(readAll(path), "a line\n") << "a regular file is written anew";
    } else {
      EXPECT_EQ(said, "Druvan: the log file '" + path +
                          "' cannot be written as a plain file; running without it\n");
    }
  }
  // A link to another file of the player's, one to a file not there yet, and a second
  // name of another file (emptying the log would empty that file).
  for (const char* target : {"kept.txt", "missing.txt", "hard link to kept.txt"}) {
    SCOPED_TRACE(target);
    const bool hard = target[0] == 'h';
    fs::remove_all(path);
    std::ofstream(dir_ + "/kept.txt") << "old lines\n";
    if (hard)
      fs::create_hard_link(dir_ + "/kept.txt", path);
    else
      fs::create_symlink(target, path);
    testing::internal::CaptureStderr();
    engine_->System_SetState(HGE_LOGFILE, path.c_str());
    engine_->System_Log("a line");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Druvan: the log file '" + path + "' cannot be written as a plain file; running without it\n");
    EXPECT_EQ(readAll(dir_ + "/kept.txt"), "old lines\n");
    EXPECT_FALSE(fs::exists(dir_ + "/missing.txt"));
    EXPECT_EQ(fs::is_symlink(path), !hard);
  }
}

// Two copies found the same settings file unreadable: the first one's save sets it aside
// and writes a good file; the second one's save then writes over that good file as any
// save does, and neither sets it aside as unreadable nor refuses the save.
TEST_F(SpecialFileTest, ASettingsFileSetAsideByAnotherCopyIsNotSetAsideTwice) {
  const std::string ini = dir_ + "/Druvan.ini";
  ASSERT_TRUE(placeSpecialFile(ini, SpecialFile::Fifo));
  IniFile first, second;
  first.Open(ini);
  second.Open(ini);
  ASSERT_TRUE(first.Unreadable() && second.Unreadable());
  EXPECT_TRUE(first.Set("Options", "Fullscreen", "0"));
  EXPECT_EQ(first.TakeSetAside(), ini + ".bad");
  EXPECT_TRUE(second.Set("Options", "SFXOn", "0"));
  EXPECT_EQ(second.TakeSetAside(), "");
  EXPECT_FALSE(second.Unmovable());
  EXPECT_EQ(readAll(ini), "[Options]\nSFXOn=0\n");
  EXPECT_EQ(fs::symlink_status(ini + ".bad").type(), fs::file_type::fifo);
  EXPECT_FALSE(fs::exists(ini + ".bad.2"));
}

// Lets `passing` writes through, then fails every write with ENOSPC.
int passing = 0;
ssize_t fillingDisk(int fd, const void* buffer, size_t count) {
  if (passing-- > 0) return ::write(fd, buffer, count);
  errno = ENOSPC;
  return -1;
}

TEST_F(SpecialFileTest, ASettingsSaveThatCannotWriteKeepsTheOldFileAndIsLogged) {
  const std::string ini = dir_ + "/Druvan.ini", log = dir_ + "/log.txt";
  engine_->System_SetState(HGE_LOGFILE, log.c_str());
  engine_->System_SetState(HGE_INIFILE, ini.c_str());
  engine_->Ini_SetInt("Options", "Fullscreen", 0);
  engine_->Ini_SetString("PlayerCampagne", "Name", "Esus");
  const std::string saved = readAll(ini);
  ASSERT_EQ(saved, "[Options]\nFullscreen=0\n\n[PlayerCampagne]\nName=Esus\n");

  passing = 0;
  setFileWriteFunction(&fillingDisk);
  engine_->Ini_SetInt("Sol_RM", "way", 3);
  setFileWriteFunction(nullptr);
  EXPECT_EQ(readAll(ini), saved);
  EXPECT_FALSE(fs::exists(temporaryOf(ini, ::getpid())));
  EXPECT_EQ(readAll(log), "Error: cannot write the settings file '" + ini + "'\n");
  EXPECT_EQ(engine_->Ini_GetInt("Sol_RM", "way", 0), 3) << "the value stays set in memory";

  engine_->Ini_SetInt("Options", "Fullscreen", 1);  // the next save writes everything
  EXPECT_EQ(readAll(ini), "[Options]\nFullscreen=1\n\n[PlayerCampagne]\nName=Esus\n\n[Sol_RM]\nway=3\n");
}

// A settings file that is there but cannot be read counts as empty and is logged; the
// first save moves it aside as it is (a second one finds the first name taken) and then
// writes the new file, so nothing of what stood there is lost.
TEST_F(SpecialFileTest, ASettingsFileThatCannotBeReadIsSetAsideByTheFirstSave) {
  const std::string ini = dir_ + "/Druvan.ini", log = dir_ + "/log.txt";
  const std::string kept[] = {ini + ".bad", ini + ".bad.2", ini + ".bad.3", ini + ".bad.4"};
  int n = 0;
  for (const SpecialFileCase& c : kSpecialFiles) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(placeSpecialFile(ini, c.kind));
    const fs::file_type type = fs::symlink_status(ini).type();
    HGE* engine = hgeCreate(HGE_VERSION);
    engine->System_SetState(HGE_INIFILE, ini.c_str());
    engine->System_SetState(HGE_LOGFILE, log.c_str());
    EXPECT_EQ(engine->Ini_GetInt("Options", "Fullscreen", 5), 5);
    EXPECT_EQ(fs::symlink_status(ini).type(), type) << "reading leaves it where it is";
    engine->Ini_BeginBatch();
    engine->Ini_SetInt("Options", "Fullscreen", 0);
    engine->Ini_SetInt("Options", "SFXOn", 0);
    engine->Ini_EndBatch();
    engine->Ini_SetInt("Options", "MusicOn", 0);
    engine->Release();
    EXPECT_EQ(fs::symlink_status(kept[n]).type(), type);
    if (c.kind == SpecialFile::Oversize) {
      EXPECT_EQ(fs::file_size(kept[n]), uintmax_t(3) << 30);
    }
    EXPECT_EQ(readAll(ini), "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\n");
    EXPECT_EQ(readAll(log), "The settings file '" + ini +
                                "' cannot be read; the settings start from their defaults\n"
                                "The settings file '" +
                                ini + "' that could not be read is kept as '" + kept[n] + "'\n");
    ++n;
  }
}

// A settings file that could not be read at the start and is gone by the first save
// (the player cleared it away while the game ran): every save writes, nothing is logged
// beyond the start's line. While it still stands and every name to set it aside under is
// taken, the saves are refused and that is said once; once a name frees up, the next save
// moves it there and writes.
TEST_F(SpecialFileTest, ASettingsFileThatCannotBeSetAsideBlocksOnlyWhileItStands) {
  const std::string ini = dir_ + "/Druvan.ini", log = dir_ + "/log.txt";
  const std::string unread =
      "The settings file '" + ini + "' cannot be read; the settings start from their defaults\n";
  fs::create_directory(ini);
  engine_->System_SetState(HGE_LOGFILE, log.c_str());
  engine_->System_SetState(HGE_INIFILE, ini.c_str());
  fs::remove(ini);
  engine_->Ini_SetInt("Options", "Fullscreen", 0);
  engine_->Ini_SetInt("Options", "SFXOn", 0);
  engine_->Ini_SetInt("Options", "MusicOn", 0);
  EXPECT_EQ(readAll(ini), "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\n");
  EXPECT_EQ(readAll(log), unread);
  EXPECT_FALSE(fs::exists(ini + ".bad"));

  fs::remove(ini);
  fs::create_directories(ini + "/inside");
  std::ofstream(ini + ".bad") << "taken";
  for (int n = 2; n <= 99; ++n) std::ofstream(ini + ".bad." + std::to_string(n)) << "taken";
  engine_->System_SetState(HGE_INIFILE, ini.c_str());
  engine_->Ini_SetInt("Options", "Fullscreen", 0);
  engine_->Ini_BeginBatch();
  engine_->Ini_SetInt("Options", "SFXOn", 0);
  engine_->Ini_EndBatch();
  engine_->Ini_SetInt("Options", "MusicOn", 0);
  EXPECT_TRUE(fs::is_directory(ini + "/inside")) << "not written over";
  const std::string refused = "Error: the settings file '" + ini +
                              "' that could not be read cannot be moved aside; the settings are not saved "
                              "while it stands there\n";
  EXPECT_EQ(readAll(log), unread + unread + refused);

  fs::remove(ini + ".bad.7");
  engine_->Ini_SetInt("Options", "Gamespeed", 2);
  EXPECT_TRUE(fs::is_directory(ini + ".bad.7/inside"));
  EXPECT_EQ(readAll(ini), "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\nGamespeed=2\n");
  EXPECT_EQ(readAll(log), unread + unread + refused + "The settings file '" + ini +
                              "' that could not be read is kept as '" + ini + ".bad.7'\n");
}

}  // namespace
