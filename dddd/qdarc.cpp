// Reader of QDA archives: finds a member by name in the directory and reads or expands it into a
// memory stream, checking every count, offset and size against the file first.
#include "dddd/qdarc.h"

#include <vector>

#include "dddd/qda_format.h"
#include "platform/core/files.h"

namespace {

// Reads exactly count bytes; a short read means the file is shorter than its directory says.
void ReadExact(vcl::TStream& s, void* buffer, std::int32_t count) {
  if (count > 0 && s.Read(buffer, count) != count) throw EQDAError(kQDADamaged);
}

}  // namespace

bool QDAIsArchive(const std::uint8_t* header) { return hako::qda::HasMagic(header); }

std::unique_ptr<vcl::TMemoryStream> QDAExpand(vcl::TMemoryStream& compressed, std::int32_t expandedSize) {
  if (expandedSize < 0 || static_cast<std::uint32_t>(expandedSize) > hako::qda::kMaxMemberSize)
    throw EQDAError(kQDADamaged);
  const std::int32_t size = compressed.Size();
  const std::int32_t from = compressed.Position();
  // The output is made only for a size the blocks can produce: a few damaged bytes cannot make the
  // reader allocate a large member.
  std::uint64_t produced = 0;
  if (from < size && (!hako::qda::ExpandedSize(compressed.Memory() + from,
                                               static_cast<std::size_t>(size - from), &produced) ||
                      produced != static_cast<std::uint64_t>(expandedSize)))
    throw EQDAError(kQDADamaged);
  auto out = std::make_unique<vcl::TMemoryStream>();
  out->SetSize(expandedSize);
  if (from < size &&
      !hako::qda::ExpandBlocks(compressed.Memory() + from, static_cast<std::size_t>(size - from),
                               out->Memory(), static_cast<std::size_t>(expandedSize)))
    throw EQDAError(kQDADamaged);
  if (from >= size && expandedSize != 0) throw EQDAError(kQDADamaged);
  compressed.SetPosition(size);
  out->SetPosition(0);
  return out;
}

std::unique_ptr<vcl::TMemoryStream> QDAExtractStream(vcl::TStream& file, const vcl::AnsiString& member) {
  namespace qda = hako::qda;
  std::uint8_t header[qda::kHeaderSize];
  if (file.Read(header, sizeof header) != static_cast<std::int32_t>(sizeof header) || !QDAIsArchive(header))
    throw EQDAError(kQDANotArchive);
  const qda::Header h = qda::ReadHeader(header);
  const std::int32_t fileSize = file.Size();
  if (!qda::DirectoryFits(h, static_cast<std::uint64_t>(fileSize))) throw EQDAError(kQDADamaged);
  std::vector<std::uint8_t> directory(static_cast<std::size_t>(h.count) * qda::kEntrySize);
  ReadExact(file, directory.data(), static_cast<std::int32_t>(directory.size()));

  // The first entry of that name wins; a data offset of 0 counts as not found.
  qda::Entry found;
  std::uint32_t position = 0;
  for (std::size_t i = 0; i < directory.size() / qda::kEntrySize; ++i) {
    qda::Entry e;
    if (!qda::ReadEntry(directory.data(), i, &e)) throw EQDAError(kQDADamaged);
    if (qda::SameName(e.name, member)) {
      found = e;
      position = e.offset;
      break;
    }
  }
  if (position == 0) throw EQDAError(kQDANotFound);
  const bool compressed = h.compressed == 1;
  if (!qda::MemberFits(found, compressed, static_cast<std::uint64_t>(fileSize))) throw EQDAError(kQDADamaged);
  file.SetPosition(static_cast<std::int32_t>(found.offset));

  if (compressed) {
    vcl::TMemoryStream packed;
    packed.SetSize(static_cast<std::int32_t>(found.stored));
    ReadExact(file, packed.Memory(), static_cast<std::int32_t>(found.stored));
    packed.SetPosition(0);
    return QDAExpand(packed, static_cast<std::int32_t>(found.expanded));
  }
  auto out = std::make_unique<vcl::TMemoryStream>();
  out->SetSize(static_cast<std::int32_t>(found.expanded));
  ReadExact(file, out->Memory(), static_cast<std::int32_t>(found.expanded));
  out->SetPosition(0);
  return out;
}

std::unique_ptr<vcl::TMemoryStream> QDAExtract(const vcl::AnsiString& archive,
                                               const vcl::AnsiString& member) {
  std::unique_ptr<vcl::TFileStream> file;
  try {
    file = std::make_unique<vcl::TFileStream>(archive, vcl::fmOpenRead | vcl::fmShareDenyWrite);
  } catch (const vcl::EFOpenError&) {
    hako::files::ReportUnloadable(archive.c_str(), hako::files::OpenFailure());
    throw;
  }
  try {
    return QDAExtractStream(*file, member);
  } catch (const EQDAError& e) {
    hako::files::ReportUnloadable(archive.c_str(), e.Message.c_str());
    throw;
  }
}
