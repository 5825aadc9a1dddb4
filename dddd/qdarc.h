// Reader of QDA archives: one named member, stored plain or byte-pair compressed, handed back as a
// memory stream positioned at 0. Damaged archives raise EQDAError; nothing is read or written
// outside the file's data or the reader's tables.
#pragma once
#include <cstdint>
#include <memory>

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
inline constexpr const char* kQDANotArchive =
    "QDA\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xc5\x82\xcd\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
inline constexpr const char* kQDANotFound =
    "\x8e\x77\x92\xe8\x82\xb3\x82\xea\x82\xbdID\x82\xf0\x8e\x9d\x82\xc2\x83\x74\x83\x40\x83\x43\x83\x8b\x82"
    "\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1";
inline constexpr const char* kQDADamaged =
    "QDA\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb7";
