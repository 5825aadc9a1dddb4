// CRanking: the score tables, the combined table and the ranking file "vntr2.sco". A save writes a
// temporary file and renames it over the old one, so the file is always a whole old or new copy;
// bytes a longer file holds after the ranking are carried over, and a file too short or unreadable
// to be a ranking file is first moved aside to "vntr2.sco.bad" (or .bad1, .bad2, ...), never lost,
// and that is said on stderr.
// A rebuild of the combined table saves once, after its last entry; a save whose bytes the file
// already holds leaves the file as it is.
#include "vntr2/ranking.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/set_aside.h"

static_assert(std::endian::native == std::endian::little, "the ranking file is little-endian");

namespace {

constexpr const char* kFileName = "vntr2.sco";
constexpr const char* kTempName = "vntr2.sco.new";
constexpr int kTableFileBytes = 4 * RANKING_TABLE_BYTES;  // tables 0..3

// The default name of each character's table; table 4 is reset with the last one.
constexpr const char* kDefaultNames[4] = {"SAGE@@@@", "PAPRIKA@", "ALTHE@@@", "STRAP@@@"};

void SetName(char* name, const char* letters) {
  std::memcpy(name, letters, 8);
  name[8] = '\0';
  name[9] = 1;  // difficulty
}

// Renames the ranking file, too short or unreadable to be one, to the first free ".bad" name;
// `tablesRead` tells whether its scores were read all the same. False when it could not be renamed.
bool SetAsideDamagedFile(const std::string& reason, bool tablesRead) {
  const std::string name = hako::files::SetAsideDamaged(
      kFileName, reason, tablesRead ? "saved its scores in a new one" : "started new scores");
  if (name.empty()) return false;
  win::OutputDebugString(("CRanking::SaveScore() Damaged file moved to " + name + "\n").c_str());
  return true;
}

}  // namespace

CRanking::CRanking() {
  SetDefaults();
  LoadScore();
  RebuildTotal();
}

CRanking::~CRanking() = default;

void CRanking::SetDefaults() {
  std::memset(Tables, 0, sizeof Tables);
  std::memset(TotalSource, 0, sizeof TotalSource);
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < RANKING_ENTRIES; ++i) {
      Tables[t].Score[i] = 500000 - 10000 * t - 40000 * i;
      SetName(Tables[t].Name[i], kDefaultNames[t]);
      Tables[t].Character[i] = t;
      Tables[t].Type[i] = (i + t) % 2 == 0 ? 1 : 0;
    }
  }
  std::memset(&Hidden, 0, sizeof Hidden);
  Hidden.ExtraUnlock = 0;
  Hidden.CreditStock = 3;
}

int CRanking::FindRank(int table, int score) const {
  if (table < 0 || table >= RANKING_TABLES) return -1;
  for (int i = 0; i < RANKING_ENTRIES; ++i)
    if (Tables[table].Score[i] < score) return i;
  return -1;
}

int CRanking::InsertScore(int rank, int table, int score, int type, const char* name) {
  if (rank < 0 || rank >= RANKING_ENTRIES || table < 0 || table >= RANKING_TABLES || name == nullptr)
    return 0;
  RankingTable& t = Tables[table];
  char entry[RANKING_NAME_BYTES];
  std::memcpy(entry, name, RANKING_NAME_BYTES);  // the name may be one of this table's own
  for (int i = RANKING_ENTRIES - 2; i >= rank; --i) {
    t.Score[i + 1] = t.Score[i];
    t.Type[i + 1] = t.Type[i];
    std::memcpy(t.Name[i + 1], t.Name[i], RANKING_NAME_BYTES);
  }
  t.Score[rank] = score;
  t.Type[rank] = type;
  std::memcpy(t.Name[rank], entry, RANKING_NAME_BYTES);
  if (!rebuilding_) SaveScore();
  return 1;
}

int CRanking::RebuildTotal() {
  // Each entry goes in without a save of its own; the file gets the finished table once.
  rebuilding_ = true;
  bool inserted = false;
  RankingTable& total = Tables[4];
  for (int i = 0; i < RANKING_ENTRIES; ++i) {
    total.Score[i] = 0;
    SetName(total.Name[i], kDefaultNames[3]);
    total.Character[i] = 3;
    total.Type[i] = 1;
    TotalSource[i] = 0;
  }
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < RANKING_ENTRIES; ++i) {
      const int r = FindRank(4, Tables[t].Score[i]);
      if (r == -1) continue;
      for (int k = RANKING_ENTRIES - 2; k >= r; --k) TotalSource[k + 1] = TotalSource[k];
      TotalSource[r] = t;
      inserted |= InsertScore(r, 4, Tables[t].Score[i], Tables[t].Type[i], Tables[t].Name[i]) != 0;
    }
  }
  rebuilding_ = false;
  if (inserted) SaveScore();
  return 1;
}

int CRanking::LoadScore() {
  win::HANDLE file = win::CreateFile(kFileName, win::GENERIC_READ, win::FILE_SHARE_READ, nullptr,
                                     win::OPEN_EXISTING, 0, nullptr);
  if (file == win::INVALID_HANDLE_VALUE) {
    win::OutputDebugString("CRanking::LoadScore() Can't open file");
    return 0;
  }
  win::BYTE tables[kTableFileBytes];
  win::DWORD read = 0;
  if (win::ReadFile(file, tables, sizeof tables, &read, nullptr) && read == sizeof tables)
    std::memcpy(Tables, tables, sizeof tables);
  win::BYTE hidden[RANKING_HIDDEN_BYTES];
  read = 0;
  if (win::ReadFile(file, hidden, sizeof hidden, &read, nullptr) && read == sizeof hidden) {
    std::memcpy(&Hidden, hidden, sizeof hidden);
  } else {
    win::OutputDebugString("CRanking::LoadScore() Invalid Hidden");
  }
  win::CloseHandle(file);
  return 1;
}

int CRanking::SaveScore() {
  std::vector<win::BYTE> image(RANKING_FILE_BYTES);
  std::memcpy(image.data(), Tables, kTableFileBytes);
  std::memcpy(image.data() + kTableFileBytes, &Hidden, RANKING_HIDDEN_BYTES);
  if (win::GetFileAttributes(kFileName) != win::INVALID_FILE_ATTRIBUTES) {
    const auto old = hako::files::ReadWholeFile(kFileName);
    if (old && old->size() >= RANKING_FILE_BYTES) {
      if (std::equal(image.begin(), image.end(), old->begin())) return 1;  // already saved
      image.insert(image.end(), old->begin() + RANKING_FILE_BYTES, old->end());
    } else if (!SetAsideDamagedFile(old ? hako::files::CutShort(old->size(), RANKING_FILE_BYTES)
                                        : std::string(hako::files::OpenFailure()),
                                    old && old->size() >= kTableFileBytes)) {
      win::OutputDebugString("CRanking::SaveScore() Damaged file not overwritten\n");
      return 0;
    }
  }
  win::HANDLE file =
      win::CreateFile(kTempName, win::GENERIC_WRITE, 0, nullptr, win::CREATE_ALWAYS, 0, nullptr);
  if (file == win::INVALID_HANDLE_VALUE) {
    win::OutputDebugString("CRanking::SaveScore() Can't open file");
    return 0;
  }
  const auto size = static_cast<win::DWORD>(image.size());
  win::DWORD written = 0;
  const bool ok = win::WriteFile(file, image.data(), size, &written, nullptr) && written == size &&
                  win::FlushFileBuffers(file);
  const bool closed = win::CloseHandle(file) != 0;
  if (!ok || !closed || !win::MoveFileEx(kTempName, kFileName, win::MOVEFILE_REPLACE_EXISTING)) {
    win::DeleteFile(kTempName);
    win::OutputDebugString("CRanking::SaveScore() Can't write file\n");
    return 0;
  }
  return 1;
}
