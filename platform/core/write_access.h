// Whether this process may rewrite a file or make files in its folder, as the system answers for the
// user it runs as: the read-only test of the installers' writes.
#pragma once
#include <string>

namespace hako::writeaccess {

// What keeps a file from being written: nothing, the file itself, or the folder it lies in (new files
// cannot be made there, nor a new copy renamed over the old one).
enum class Block { None, File, Folder };

// What the system says about a file and its folder.
struct Answers {
  bool exists = false;
  bool noWriteBit = false;      // no write permission bit for anyone: the read-only attribute
  bool fileWritable = false;    // this user may write the file
  bool folderWritable = false;  // this user may make and rename files in its folder
};

// The decision: a file that exists and carries the read-only attribute (which even the superuser
// respects) or that this user may not write is protected itself; else a folder this user may not
// write blocks it.
Block Decide(const Answers& answers);

// Asks the system about the name in an open folder (a descriptor), or about a host path.
Block At(int folder, const char* name);
Block Of(const std::string& hostPath);

// What a block means, for the line the installers end with.
constexpr const char* Describe(Block block) {
  switch (block) {
    case Block::None:
      return "it may be written";
    case Block::File:
      return "write protected";
    case Block::Folder:
      return "its folder is write protected";
  }
  return "unknown";
}

}  // namespace hako::writeaccess
