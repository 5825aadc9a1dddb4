// The read-only test of the installers' writes: the system is asked, with the process's effective
// user, whether the file and its folder may be written.
#include "platform/core/write_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hako::writeaccess {
namespace {

bool MayWrite(int folder, const char* name) { return ::faccessat(folder, name, W_OK, AT_EACCESS) == 0; }

}  // namespace

Block Decide(const Answers& answers) {
  if (answers.exists && (answers.noWriteBit || !answers.fileWritable)) return Block::File;
  if (!answers.folderWritable) return Block::Folder;
  return Block::None;
}

Block At(int folder, const char* name) {
  Answers answers;
  struct stat st;
  answers.exists = ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (answers.exists) {
    answers.noWriteBit = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    answers.fileWritable = MayWrite(folder, name);
  }
  answers.folderWritable = ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0;
  return Decide(answers);
}

Block Of(const std::string& hostPath) {
  const std::size_t slash = hostPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Block::Folder;
  const Block block = At(fd, hostPath.c_str() + (slash == std::string::npos ? 0 : slash + 1));
  ::close(fd);
  return block;
}

}  // namespace hako::writeaccess
