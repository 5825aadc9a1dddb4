// The ranking table: vantor.sco read into the ten rows and written back through a temporary
// file, the insertion of a score and the drawing of rows with the glyph patterns.
#include "qormgame/ranking_table.h"

#include <cstring>

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/sync.h"
#include "qormgame/ranking_tables.h"

namespace {

// Save writes this file first and then moves it over kScoreFile.
constexpr const char* kScoreTemp = "vantor.sco.tmp";

// The record is little-endian regardless of the host: score in bytes 0..3, name in 4..7, mark in
// 8..11. Example: 560000 = 0x00088B80 is stored as 80 8B 08 00.
void Encode(const ScoreEntry& e, std::uint8_t* out) {
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(e.score) >> (8 * i));
    out[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(e.mark) >> (8 * i));
  }
  std::memcpy(out + 4, e.name, 4);
}

// The inverse of Encode, assembling each field byte by byte from the same offsets.
ScoreEntry Decode(const std::uint8_t* in) {
  ScoreEntry e{};
  std::uint32_t score = 0, mark = 0;
  for (int i = 0; i < 4; ++i) {
    score |= std::uint32_t{in[i]} << (8 * i);
    mark |= std::uint32_t{in[8 + i]} << (8 * i);
  }
  e.score = static_cast<std::int32_t>(score);
  e.mark = static_cast<std::int32_t>(mark);
  std::memcpy(e.name, in + 4, 4);
  return e;
}

}  // namespace

CRankingTable::CRankingTable() { Load(); }

CRankingTable::~CRankingTable() {}

void CRankingTable::Load() {
  for (int i = 0; i < kRankingRows; ++i) {
    // Defaults come first, so a missing or short file leaves them in the rows that were not read.
    // Example: row 3 gets 560000 - 3*50000 = 410000, and the marks alternate 0, 1.
    rows[i].score = kDefaultTopScore - kDefaultScoreStep * i;
    std::memcpy(rows[i].name, kDefaultName, 4);
    rows[i].mark = i % 2;
  }
  win::HANDLE file =
      win::CreateFile(kScoreFile, win::GENERIC_READ, win::FILE_SHARE_READ | win::FILE_SHARE_WRITE, nullptr,
                      win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == win::INVALID_HANDLE_VALUE) return;
  for (int i = 0; i < kRankingRows; ++i) {
    std::uint8_t record[sizeof(ScoreEntry)];
    win::DWORD read = 0;
    // A short record stops the read. Rows decoded before it keep the file's values, and the rest
    // keep their defaults.
    if (!win::ReadFile(file, record, sizeof(record), &read, nullptr) || read < sizeof(record)) {
      win::OutputDebugString("no match scoredata");
      break;
    }
    rows[i] = Decode(record);
  }
  win::CloseHandle(file);
}

void CRankingTable::Save() {
  // The table goes to a temporary file first and replaces vantor.sco only when all of it was
  // written, so a failed write never destroys the scores kept before.
  std::uint8_t image[kRankingRows * sizeof(ScoreEntry)];
  for (int i = 0; i < kRankingRows; ++i) Encode(rows[i], image + i * sizeof(ScoreEntry));
  win::HANDLE file = win::CreateFile(kScoreTemp, win::GENERIC_WRITE, 0, nullptr, win::CREATE_ALWAYS,
                                     win::FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == win::INVALID_HANDLE_VALUE) {
    win::OutputDebugString("CRankingTable::Save() Can't create file\n");
    return;
  }
  win::DWORD written = 0;
  const bool ok = win::WriteFile(file, image, sizeof(image), &written, nullptr) && written == sizeof(image);
  win::CloseHandle(file);
  // MOVEFILE_REPLACE_EXISTING overwrites the old table in one step. On any failure the temporary
  // file is removed.
  if (!ok || !win::MoveFileEx(kScoreTemp, kScoreFile, win::MOVEFILE_REPLACE_EXISTING)) {
    win::OutputDebugString("CRankingTable::Save() Can't write file\n");
    win::DeleteFile(kScoreTemp);
  }
}

void CRankingTable::DefineLetters() {
  for (int c = 0; c < kLetterCodes; ++c) {
    // Example: code 13 lies at (32*3, 256+32*1) = (96, 288), and code 41 lies at (288, 384+32) =
    // (288, 416).
    const int x = c < kLetterTen ? kGlyphSize * (c % 10) : kGlyphSpecialX;
    const int y =
        c < kLetterTen ? kGlyphTop + kGlyphSize * (c / 10) : kGlyphSpecialY + kGlyphSize * (c - kLetterTen);
    SetPattern(kGlyphPattern + c, x, y, kGlyphSize, kGlyphSize, 0);
  }
}

int CRankingTable::Insert(std::int32_t score, std::int32_t mark) {
  int row = 0;
  while (row < kRankingRows && rows[row].score > score) ++row;
  insertRow = row;
  // A score below all ten rows leaves insertRow at 10 and the table unchanged.
  if (row == kRankingRows) return 0;
  // The rows move down one place and the last row drops out.
  for (int i = kRankingRows - 1; i > row; --i) rows[i] = rows[i - 1];
  rows[row].score = score;
  std::memset(rows[row].name, kLetterBlank, 4);
  rows[row].mark = mark;
  cursor = 0;
  letter = kLetterA;
  return 1;
}

void CRankingTable::SetInput(const CSimpleInput& source) { input = source; }

void CRankingTable::DrawRow(int row, int x, int y, int withMark) {
  const int base = 20 * row;
  // Slots run from 20 per row, using 20r+20 up to 20r+36. The rank glyph is the row index plus
  // one, so row 9 lands on code 40, the ten glyph.
  SetSprite(base + 20, x, y, kGlyphPattern + kLetterDigit0 + 1 + row, 1);
  SetSprite(base + 21, x + 32, y, kGlyphPattern + kLetterStop, 1);
  // The score right-aligned on x + 256, as many digits as it has; the unused digit slots hidden.
  std::uint32_t value = static_cast<std::uint32_t>(rows[row].score);
  int k = 0;
  // Example: 410000 fills digit slots k=0..5, leftward from x+256, and slots 6..9 are set hidden.
  // Ten slots cover any 32-bit value.
  do {
    SetSprite(base + 22 + k, x + 256 - 32 * k, y,
              kGlyphPattern + kLetterDigit0 + static_cast<int>(value % 10), 1);
    value /= 10;
    ++k;
  } while (value != 0 && k < 10);
  for (; k < 10; ++k) SetSprite(base + 22 + k, x + 256 - 32 * k, y, kGlyphPattern + kLetterDigit0, 0);
  for (int j = 0; j < 4; ++j)
    SetSprite(base + 32 + j, x + 352 + 32 * j, y, kGlyphPattern + rows[row].name[j], 1);
  // The mark value itself is used as the pattern number.
  if (withMark) SetSprite(base + 36, x + 368, y, rows[row].mark, 1);
}

void CRankingTable::DrawAll() {
  // The rows are 40 pixels apart, so row 9 sits at y = 408.
  for (int r = 0; r < kRankingRows; ++r) DrawRow(r, 32, 48 + 40 * r, 1);
}
