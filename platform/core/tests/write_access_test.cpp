// The read-only test of installer writes: the decision over the system's answers, real files as the
// user running the test, and a file or folder of the superuser's as seen by another user.
#include "platform/core/write_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/tests/core_fixture.h"
#include "platform/testing/other_user.h"

namespace {

using hako::writeaccess::Answers;
using hako::writeaccess::Block;

TEST(WriteAccessDecision, TheFileItselfComesBeforeItsFolder) {
  struct Case {
    Answers answers;  // exists, no write bit, file writable, folder writable
    Block block;
  } cases[] = {
      {{true, false, true, true}, Block::None},
      {{true, true, true, true}, Block::File},    // the read-only attribute holds for the superuser too
      {{true, false, false, true}, Block::File},  // someone else's file in the user's folder
      {{true, false, false, false}, Block::File},
      {{true, false, true, false}, Block::Folder},  // a writable file in a folder the user may not write
      {{false, false, false, true}, Block::None},
      {{false, false, false, false}, Block::Folder},
  };
  for (const Case& c : cases) {
    const Answers& a = c.answers;
    EXPECT_EQ(hako::writeaccess::Decide(a), c.block)
        << a.exists << a.noWriteBit << a.fileWritable << a.folderWritable;
  }
}

class WriteAccessTest : public hako::testing::CoreTest {};

TEST_F(WriteAccessTest, TheSystemIsAskedAboutTheFileAndItsFolder) {
  const std::string folder = temp_ + "/app";
  std::filesystem::create_directories(folder);
  WriteFile(folder + "/open.dat", "x");
  WriteFile(folder + "/locked.dat", "x");
  ::chmod((folder + "/locked.dat").c_str(), 0444);
  EXPECT_EQ(hako::writeaccess::Of(folder + "/open.dat"), Block::None);
  EXPECT_EQ(hako::writeaccess::Of(folder + "/locked.dat"), Block::File);
  EXPECT_EQ(hako::writeaccess::Of(folder + "/new.dat"), Block::None);
  EXPECT_EQ(hako::writeaccess::Of(temp_ + "/missing/new.dat"), Block::Folder);
}

// The superuser's files seen by another user: a 0644 file in the user's own folder is protected, a
// writable file in a folder of the superuser's is blocked by its folder.
TEST_F(WriteAccessTest, AnotherUserMayNotRewriteTheSuperusersFilesOrFolders) {
  if (!hako::testing::CanRunAsOtherUser()) GTEST_SKIP() << "needs the superuser to act as another user";
  ::chmod(temp_.c_str(), 0755);
  const std::string users = temp_ + "/users", theirs = temp_ + "/theirs";
  std::filesystem::create_directories(users);
  std::filesystem::create_directories(theirs);
  ::chmod(users.c_str(), 0777);
  WriteFile(users + "/root.dat", "x");
  ::chmod((users + "/root.dat").c_str(), 0644);
  WriteFile(theirs + "/open.dat", "x");
  ::chmod((theirs + "/open.dat").c_str(), 0666);
  struct Case {
    std::string path;
    Block block;
  } cases[] = {{users + "/root.dat", Block::File},
               {users + "/new.dat", Block::None},
               {theirs + "/open.dat", Block::Folder},
               {theirs + "/new.dat", Block::Folder}};
  for (const Case& c : cases) {
    const int answer =
        hako::testing::RunAsOtherUser([&] { return static_cast<int>(hako::writeaccess::Of(c.path)); });
    EXPECT_EQ(answer, static_cast<int>(c.block)) << c.path;
  }
}

}  // namespace
