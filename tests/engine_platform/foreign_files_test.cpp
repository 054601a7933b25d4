// Files that are not ours to replace: devices, FIFOs, sockets, folders,
// symbolic links, a store another program holds, a store nobody may read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/platform/file_io.h"
#include "engine/platform/settings_store.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

// What a path is, without following a link: S_IFREG, S_IFIFO, ... or 0.
unsigned typeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

struct Foreign {
  const char* name;
  unsigned type;
  // Makes the thing at `path`; false when this machine cannot (no right to).
  std::function<bool(const std::string& path)> make;
};

const Foreign kForeign[] = {
    {"fifo", S_IFIFO, [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
    {"socket", S_IFSOCK,
     [](const std::string& p) {
       // Bound and left: only the node on disk matters here.
       const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       if (p.size() >= sizeof address.sun_path) return false;
       std::strcpy(address.sun_path, p.c_str());
       const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
       ::close(fd);
       return bound;
     }},
    // A copy of /dev/null's node (root only), so the real one is never at risk.
    {"device", S_IFCHR,
     [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0; }},
    {"folder", S_IFDIR, [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; }},
};

TEST(ForeignFiles, AStoreNeverReplacesADeviceFifoSocketOrFolder) {
  for (const Foreign& kind : kForeign) {
    SCOPED_TRACE(kind.name);
    TempFolder folder;
    const std::string path = folder.file("s");
    if (!kind.make(path)) {
      ASSERT_STREQ(kind.name, "device") << "cannot make the " << kind.name;
      continue;  // mknod needs root
    }
    testing::internal::CaptureStderr();
    SettingsStore store(path);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    EXPECT_NE(said.find("without saving"), std::string::npos) << said;

    store.setIntegerForKey("coinsNumber", 900);
    const engine::Status flushed = store.flush();
    EXPECT_FALSE(flushed);
    EXPECT_NE(flushed.error().find(path), std::string::npos) << flushed.error();
    EXPECT_EQ(typeOf(path), kind.type);
    // The game plays on with what it holds in memory.
    EXPECT_EQ(store.getIntegerForKey("coinsNumber"), 900);
  }
}

TEST(ForeignFiles, AnAtomicWriteRefusesWhatIsNotAFileAndAnOutputStreamsIntoIt) {
  for (const Foreign& kind : kForeign) {
    SCOPED_TRACE(kind.name);
    TempFolder folder;
    const std::string path = folder.file("out");
    if (!kind.make(path)) continue;  // the device, without root

    const engine::Status replaced = engine::writeFileAtomically(path, "state");
    EXPECT_FALSE(replaced);
    EXPECT_NE(replaced.error().find("it is a"), std::string::npos) << replaced.error();
    EXPECT_EQ(typeOf(path), kind.type);

    std::string heard;
    std::thread reader;
    if (kind.type == S_IFIFO) reader = std::thread([&] { heard = readFile(path); });
    const engine::Status streamed = engine::writeOutputFile(path, "state\n");
    if (reader.joinable()) reader.join();
    if (kind.type == S_IFIFO || kind.type == S_IFCHR) {
      EXPECT_TRUE(streamed) << streamed.error();
    } else {
      ASSERT_FALSE(streamed);
      EXPECT_NE(streamed.error().find(kind.type == S_IFSOCK ? "a socket" : "a folder"),
                std::string::npos)
          << streamed.error();
    }
    if (kind.type == S_IFIFO) {
      EXPECT_EQ(heard, "state\n");
    }
    EXPECT_EQ(typeOf(path), kind.type);
  }
}

TEST(ForeignFiles, ALinkIsFollowedAndItsTargetReplaced) {
  TempFolder folder;
  const std::string target = folder.file("real/settings.store");
  {
    SettingsStore first(target);
    first.setIntegerForKey("coinsNumber", 500);
    ASSERT_TRUE(first.flush());
  }
  // Two links, the first relative to its own folder.
  fs::create_directories(folder.file("links"));
  fs::create_symlink("../real/settings.store", folder.file("links/middle"));
  fs::create_symlink(folder.file("links/middle"), folder.file("store"));

  {
    SettingsStore store(folder.file("store"));
    EXPECT_EQ(store.getIntegerForKey("coinsNumber"), 500);
    store.setIntegerForKey("coinsNumber", 800);
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(typeOf(folder.file("store")), S_IFLNK);
  EXPECT_EQ(typeOf(folder.file("links/middle")), S_IFLNK);
  EXPECT_EQ(SettingsStore(target).getIntegerForKey("coinsNumber"), 800);

  // A dump through a link to a file that does not exist yet creates it.
  fs::create_symlink("dump.json", folder.file("latest.json"));
  ASSERT_TRUE(engine::writeOutputFile(folder.file("latest.json"), "{}\n"));
  EXPECT_EQ(typeOf(folder.file("latest.json")), S_IFLNK);
  EXPECT_EQ(readFile(folder.file("dump.json")), "{}\n");

  // A loop is a clear error, not a hang.
  fs::create_symlink("loop-b", folder.file("loop-a"));
  fs::create_symlink("loop-a", folder.file("loop-b"));
  const engine::Status looped = engine::writeFileAtomically(folder.file("loop-a"), "x");
  ASSERT_FALSE(looped);
  EXPECT_NE(looped.error().find("too many symbolic links"), std::string::npos) << looped.error();
}

TEST(ForeignFiles, ASecondStoreOnTheSameFileReadsButNeverWrites) {
  TempFolder folder;
  const std::string path = folder.file("settings.store");
  SettingsStore first(path);
  first.setIntegerForKey("coinsNumber", 500);
  ASSERT_TRUE(first.flush());
  // A flush of the first program, half-way.
  writeFile(path + ".tmp.a1B2c3", "in flight");

  testing::internal::CaptureStderr();
  SettingsStore second(path);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("in use by another program"), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(path + ".tmp.a1B2c3")) << "the other program's temporary file went";
  EXPECT_EQ(second.getIntegerForKey("coinsNumber"), 500);

  // Each credits 400: only the first one's count reaches the file.
  first.setIntegerForKey("coinsNumber", 900);
  second.setIntegerForKey("coinsNumber", 900);
  ASSERT_TRUE(first.flush());
  first.setIntegerForKey("coinsNumber", 1300);
  ASSERT_TRUE(first.flush());
  EXPECT_FALSE(second.flush());
  EXPECT_EQ(SettingsStore(folder.file("other")).getIntegerForKey("x", 1), 1);  // unrelated store
  EXPECT_EQ(typeOf(path), S_IFREG);

  // Once the first has gone, the next program saves normally.
  first = SettingsStore(folder.file("elsewhere"));
  SettingsStore third(path);
  EXPECT_EQ(third.getIntegerForKey("coinsNumber"), 1300);
  third.setIntegerForKey("coinsNumber", 1700);
  EXPECT_TRUE(third.flush());
}

// In a child: drops root (a root program reads every file), opens the store
// that it may not read, and tries to save. Exit 0 when it refused.
[[noreturn]] void saveIntoAnUnreadableStore(const std::string& path) {
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(5);
  SettingsStore store(path);
  store.setIntegerForKey("coinsNumber", 500);  // the first-start default
  std::_Exit(store.flush() ? 1 : 0);
}

TEST(ForeignFiles, AStoreThatCannotBeReadIsNeverWrittenOver) {
  TempFolder folder;
  const std::string path = folder.file("saves/settings.store");
  {
    SettingsStore store(path);
    store.setIntegerForKey("coinsNumber", 123456);
    ASSERT_TRUE(store.flush());
  }
  const std::string before = readFile(path);
  // The folder is open to everyone (so a rename could replace the file), the
  // file to nobody.
  ::chmod(folder.path().c_str(), 0777);
  ::chmod(folder.file("saves").c_str(), 0777);
  ::chmod(path.c_str(), 0000);
  ::unlink((path + ".lock").c_str());  // the child must be able to make its own

  EXPECT_EXIT(saveIntoAnUnreadableStore(path), ::testing::ExitedWithCode(0),
              "cannot be read .*without saving");
  ::chmod(path.c_str(), 0600);
  EXPECT_EQ(readFile(path), before);
}

}  // namespace
