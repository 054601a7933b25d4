/*
 * Checks how FileUtils turns asset names into paths and file contents, and which mode
 * writeFileAtomically leaves on a file. The fixture builds two roots, mod and base, that share one
 * relative name, so the order of the search paths decides which text comes back. Failed reads
 * return error values and also log to stderr, so tests capture that stream around them, either to
 * count the lines or to keep them out of the output.
 */
#include "engine/platform/file_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/file_io.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::FileUtils;

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(folder.file("mod/ui/title.plist"), "from mod");
    writeFile(folder.file("base/ui/title.plist"), "from base");
    // The explicit length of 7 keeps the zero byte and the two after it; built from the bare
    // literal, the string would end at "RIFF".
    writeFile(folder.file("base/music/beep.wav"), std::string("RIFF\0\x01\xff", 7));
    std::filesystem::create_directories(folder.file("base/map/folder.tmx"));
    files.setSearchPaths({folder.file("mod"), folder.file("base")});
  }

  TempFolder folder;
  FileUtils files;
};

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins) {
  EXPECT_EQ(files.getSearchPaths(),
            (std::vector<std::string>{folder.file("mod") + "/", folder.file("base") + "/"}));
  EXPECT_EQ(files.fullPathForFilename("ui/title.plist"), folder.file("mod/ui/title.plist"));
  EXPECT_EQ(files.fullPathForFilename("music/beep.wav"), folder.file("base/music/beep.wav"));
  EXPECT_EQ(*files.getStringFromFile("ui/title.plist"), "from mod");

  // Setting replaces the old list and adding appends to it, so base is now asked before mod and
  // the same name gives the other text.
  files.setSearchPaths({folder.file("base/")});
  files.addSearchPath(folder.file("mod"));
  EXPECT_EQ(*files.getStringFromFile("ui/title.plist"), "from base");
}

TEST_F(FileUtilsTest, ReadsBinaryDataWhole) {
  auto data = files.getDataFromFile("music/beep.wav");
  ASSERT_TRUE(data) << data.error();
  EXPECT_EQ(*data, (std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 0, 1, 0xff}));
  EXPECT_TRUE(files.isFileExist("music/beep.wav"));
}

TEST_F(FileUtilsTest, EmptySearchPathIsTheWorkingFolder) {
  // The working folder belongs to the whole process, so it is put back at the end for later tests.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.file("base"));
  // An empty path must stay empty: with a slash appended like the others, the lookup would start
  // at the file system root.
  files.setSearchPaths({""});
  EXPECT_EQ(files.fullPathForFilename("ui/title.plist"), "ui/title.plist");
  EXPECT_EQ(*files.getStringFromFile("ui/title.plist"), "from base");
  std::filesystem::current_path(previous);
}

TEST_F(FileUtilsTest, ErrorsAreValuesNamingTheFaultAndAreLoggedOnce) {
  // A real file outside the asset tree, reachable only by a name that escapes it.
  writeFile(folder.file("secret"), "outside");
  struct Case {
    std::string name;
    const char* fault;
  };
  // The length 19 is 14 bytes of "ui/title.plist", the NUL and 4 bytes of ".png", so the NUL sits
  // inside the name. "ui/.." is refused although it would not leave its root.
  const Case cases[] = {
      {"", "empty asset name"},
      {folder.file("secret"), "is absolute"},
      {"../secret", "\"..\" component"},
      {"ui/../../secret", "\"..\" component"},
      {"ui/..", "\"..\" component"},
      {std::string("ui/title.plist\0.png", 19), "NUL byte"},
      {std::string(FileUtils::kMaxNameBytes + 1, 'a'), "too long"},
      {"ui/missing.plist", "not found in"},
      {"map/folder.tmx", "not found in"},  // a folder is not a file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 40));
    // The capture spans both reads, so the single newline expected below means that the second
    // read does not log the same fault again.
    testing::internal::CaptureStderr();
    auto text = files.getStringFromFile(c.name);
    auto data = files.getDataFromFile(c.name);
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(text);
    ASSERT_FALSE(data);
    EXPECT_NE(text.error().find(c.fault), std::string::npos) << text.error();
    EXPECT_EQ(text.error(), data.error());
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_FALSE(files.isFileExist(c.name));
    EXPECT_EQ(files.fullPathForFilename(c.name), "");
  }
  // Names that only look like the refused ones are fine.
  writeFile(folder.file("base/..data/x..y"), "dots");
  EXPECT_EQ(*files.getStringFromFile("./..data/x..y"), "dots");
}

TEST_F(FileUtilsTest, NothingIsFoundWithoutSearchPaths) {
  FileUtils empty;
  auto text = empty.getStringFromFile("ui/title.plist");
  ASSERT_FALSE(text);
  EXPECT_NE(text.error().find("no search path"), std::string::npos) << text.error();
}

TEST_F(FileUtilsTest, RefusesAFileOverTheCapWithoutReadingIt) {
  // Sparse: the size is claimed without taking the disk space.
  const std::string huge = folder.file("base/huge.bin");
  writeFile(huge, "");
  // One byte over the cap is the smallest size that must be refused.
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(FileUtils::kMaxFileBytes) + 1), 0);
  testing::internal::CaptureStderr();
  auto data = files.getDataFromFile("huge.bin");
  testing::internal::GetCapturedStderr();
  ASSERT_FALSE(data);
  EXPECT_NE(data.error().find("larger than"), std::string::npos) << data.error();
  EXPECT_NE(data.error().find(huge), std::string::npos) << data.error();
}

TEST(FileUtilsShared, ResetRestoresTheInitialState) {
  FileUtils::getInstance().addSearchPath("assets");
  // Expecting exactly one path relies on no earlier test having left paths in the shared instance.
  EXPECT_EQ(FileUtils::getInstance().getSearchPaths(), std::vector<std::string>{"assets/"});
  FileUtils::resetInstance();
  EXPECT_TRUE(FileUtils::getInstance().getSearchPaths().empty());
}

}  // namespace

TEST(WriteFileAtomically, GivesTheFileTheModeAskedFor) {
  TempFolder folder;
  for (unsigned mode : {0600u, 0644u}) {
    // std::to_string prints the mode in decimal, so 0600 gives "written-384" and 0644 gives
    // "written-420".
    const std::string file = folder.file("written-" + std::to_string(mode));
    ASSERT_TRUE(engine::writeFileAtomically(file, "bytes", mode));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, mode);
    EXPECT_EQ(readFile(file), "bytes");
  }
}
