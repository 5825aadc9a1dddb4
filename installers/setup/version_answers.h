// What the copy step does with each answer bit of VerInstallFile: the bits in the order they are
// tested, the warning lines and buttons, and the decision.
#pragma once
#include <array>

#include "platform/core/write_access.h"
#include "platform/version/version.h"

namespace setup {

enum class VersionDecision {
  NextFile,    // nothing to say: go on with the following file
  Force,       // install again with the force flag, without asking
  Ask,         // warning: force installs again, cancel ends the copy, anything else skips
  AskNoForce,  // warning without force: cancel ends the copy, anything else skips
  Fatal,       // warning without skip and force: the copy ends whatever the answer
  NotWritten,  // nothing to say, the following file comes; the file is remembered as not installed
};

// Which path the warning's fifth line shows.
enum class PathLine { None, Dest, Source };

struct VersionAnswer {
  ver::DWORD bit;
  VersionDecision decision;
  std::array<const char*, 4> lines;  // UTF-8; null lines stay empty
  PathLine path;
  const char* why;  // what is wrong with the file, said when the copy ends on it or passed it over
};

inline constexpr std::array<VersionAnswer, 17> kVersionAnswers = {{
    {ver::VIF_SRCOLD, VersionDecision::NextFile, {}, PathLine::None, nullptr},
    {ver::VIF_DIFFLANG, VersionDecision::Force, {}, PathLine::None, nullptr},
    {ver::VIF_DIFFCODEPG,
     VersionDecision::Ask,
     {"ｲﾝｽﾄｰﾙするﾌｧｲﾙは、現在実行中のWindows", "では、正常に表示できないと思われます。",
      "強行するとWindowsの動作に影響が", "でる可能性があります。"},
     PathLine::Dest,
     "its code page is not the system's"},
    {ver::VIF_DIFFTYPE,
     VersionDecision::Ask,
     {"ｲﾝｽﾄｰﾙするﾌｧｲﾙは、既に存在するﾌｧｲﾙと", "内部種別が違っています。", "強行するとWindowsの動作に影響が",
      "でる可能性があります。"},
     PathLine::Dest,
     "the file there is of another type"},
    {ver::VIF_OUTOFSPACE,
     VersionDecision::Fatal,
     {"ｲﾝｽﾄｰﾙ先のﾄﾞﾗｲﾌﾞの空き容量が不足", "しています。", "ｾｯﾄｱｯﾌﾟを継続することはできません。", nullptr},
     PathLine::None,
     "disk full"},
    {ver::VIF_OUTOFMEMORY,
     VersionDecision::Fatal,
     {"ﾒﾓﾘが不足しています。", "ｾｯﾄｱｯﾌﾟを継続することはできません。", nullptr, nullptr},
     PathLine::None,
     "out of memory"},
    {ver::VIF_CANNOTREADSRC,
     VersionDecision::AskNoForce,
     {"転送元のﾌｧｲﾙが読み込めないか", "または、下記のﾌｧｲﾙが見つかりません。", nullptr, nullptr},
     PathLine::Source,
     nullptr},  // the source is looked at for why
    // The answers that leave the file unwritten pass over it in silence; the end of the copy says so.
    {ver::VIF_WRITEPROT,
     VersionDecision::NotWritten,
     {},
     PathLine::None,
     hako::writeaccess::Describe(hako::writeaccess::Block::File)},
    {ver::VIF_FILEINUSE, VersionDecision::NotWritten, {}, PathLine::None, "it is in use"},
    {ver::VIF_ACCESSVIOLATION,
     VersionDecision::NotWritten,
     {},
     PathLine::None,
     hako::writeaccess::Describe(hako::writeaccess::Block::Folder)},
    {ver::VIF_SHARINGVIOLATION,
     VersionDecision::NotWritten,
     {},
     PathLine::None,
     "another program holds it open"},
    {ver::VIF_CANNOTCREATE, VersionDecision::NotWritten, {}, PathLine::None, "it cannot be made"},
    {ver::VIF_CANNOTDELETE,
     VersionDecision::NotWritten,
     {},
     PathLine::None,
     "the file there cannot be deleted"},
    {ver::VIF_CANNOTRENAME,
     VersionDecision::NotWritten,
     {},
     PathLine::None,
     "the new copy cannot be put in place"},
    {ver::VIF_CANNOTREADDST,
     VersionDecision::NotWritten,
     {},
     PathLine::None,
     "the file there cannot be read"},
    {ver::VIF_BUFFTOOSMALL,
     VersionDecision::NotWritten,
     {},
     PathLine::None,
     "the temporary file's name is too long for the installer"},
    // Any other answer (success, or an old copy elsewhere that stayed) goes on with the following file.
    {0, VersionDecision::NextFile, {}, PathLine::None, nullptr},
}};

}  // namespace setup
