// Reader of QDA archives: one named member, stored plain or byte-pair compressed, handed back as a
// memory stream positioned at 0. Damaged archives raise EQDAError; nothing is read or written
// outside the file's data or the reader's tables.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/sjis.h"
#include "platform/vcl/streams.h"
#include "platform/vcl/sysutils.h"

class EQDAError : public vcl::Exception {
  using vcl::Exception::Exception;
};

// Opens the archive (relative names against the current directory; an open failure raises the
// file stream's EFOpenError unchanged) and extracts the member.
std::unique_ptr<vcl::TMemoryStream> QDAExtract(const vcl::AnsiString& archive, const vcl::AnsiString& member);
// The same on an open stream positioned at the archive's header.
std::unique_ptr<vcl::TMemoryStream> QDAExtractStream(vcl::TStream& file, const vcl::AnsiString& member);
// True when bytes 4..7 of the 256-byte header are the magic "QDA0".
bool QDAIsArchive(const std::uint8_t* header);
// Expands the byte-pair blocks from the stream's position to its end into a new stream of exactly
// expandedSize bytes; malformed blocks raise EQDAError.
std::unique_ptr<vcl::TMemoryStream> QDAExpand(vcl::TMemoryStream& compressed, std::int32_t expandedSize);

// Messages of EQDAError (Shift-JIS): "QDAファイルではありません",
// "指定されたIDを持つファイルが見つかりません" and, for a directory or member that does not fit the file or
// malformed compressed data, "QDAファイルが壊れています".
inline const std::string kQDANotArchive = hako::sjis::FromUtf8("QDAファイルではありません");
inline const std::string kQDANotFound = hako::sjis::FromUtf8("指定されたIDを持つファイルが見つかりません");
inline const std::string kQDADamaged = hako::sjis::FromUtf8("QDAファイルが壊れています");
