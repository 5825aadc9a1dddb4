// The sprite script reader of CSpriteList: the count block, the images: entries naming BMP files
// beside the script, and the motion: entries, walked byte by byte.
#include <cstdlib>
#include <cstring>
#include <string>

#include "minigames/rime256/sprite_list.h"
#include "minigames/rime256/sprite_list_texts.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/sjis.h"

namespace {

// The script must begin with exactly these bytes. kHeaderBytes counts the 12 visible characters
// and leaves out the literal's terminating NUL, so memcmp never compares that NUL.
constexpr char kHeader[] = "sprite_list:";
constexpr std::size_t kHeaderBytes = 12;
// Longer text is cut at this length, not refused: add drops the extra bytes, and loadImage trims
// folder plus name.
constexpr std::size_t kTokenMax = 255;  // tokens, the folder and folder plus name

// Reads a field as C's "%i" does; a field that does not parse leaves *value as it was.
void ParseField(const std::string& token, std::int32_t* value) {
  const char* start = token.c_str();
  char* end = nullptr;
  // Base 0 follows %i: "0x" starts hex, a leading "0" starts octal, anything else is decimal. Only
  // the low 32 bits are kept, so "0x1FFFFFFFF" gives -1.
  const long long v = std::strtoll(start, &end, 0);
  // An empty token or one with no digits leaves the field's previous value, so an omitted number
  // carries over from the entry before.
  if (end == start) return;
  *value = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long long>(v)));
}

// One state per field or separator of the script. Each byte is looked at once in the loop below
// and may move the parser to the next state.
enum class Step {
  CountOpen,
  Count,
  CountUnused,
  CountEnd,
  ImagesKeyword,
  ImageOpen,
  ImageNumber,
  ImageName,
  ImageHotX,
  ImageHotY,
  ImageAfter,
  MotionKeyword,
  MotionOpen,
  MotionNumber,
  MotionImage,
  MotionDuration,
  MotionNext,
  MotionValue,
  MotionAfter,
};

}  // namespace

using namespace sprite_list_texts;

int CSpriteList::LoadFromScript(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  // The folder is everything up to and including the last backslash, so each BMP name in the
  // script is read relative to the script's own folder.
  const std::size_t slash = hako::sjis::FindLast(name, '\\');
  std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  if (folder.size() > kTokenMax) folder.resize(kTokenMax);

  auto file = hako::files::ReadWholeFile(fileName);
  if (!file) {
    win::OutputDebugString(kScriptOpen.c_str());
    return 0;
  }
  if (file->size() < kHeaderBytes || std::memcmp(file->data(), kHeader, kHeaderBytes) != 0) {
    win::OutputDebugString(kScriptHeader.c_str());
    return 0;
  }

  Step step = Step::CountOpen;
  std::string token;
  std::string imageName;
  std::size_t keyword = 0;
  std::int32_t count = 0, unused = 0;
  std::int32_t image = 0, hotX = 0, hotY = 0;
  bool loaded = false;  // the current image entry's picture has been loaded
  std::int32_t motion = 0;
  int value = 0;
  SpriteMotion record;
  // Bytes beyond kTokenMax are dropped without notice, so an over-long token is parsed from its
  // first 255 bytes only.
  auto add = [](std::string& text, char c) {
    if (text.size() < kTokenMax) text += c;
  };
  // The token is cleared after each parse, so each field starts empty even when parsing failed.
  auto take = [&](std::int32_t* field) {
    ParseField(token, field);
    token.clear();
  };
  // Only entry number 0 passes 1 for usePalette. GetImageforBMP's result is ignored, so a missing
  // or bad BMP does not stop the script.
  auto loadImage = [&]() {
    std::string path = folder + imageName;
    if (path.size() > kTokenMax) path.resize(kTokenMax);
    GetImageforBMP(path.c_str(), image, hotX, hotY, image == 0 ? 1 : 0);
  };

  // Parsing starts right after the header; any bytes before the first '{' are skipped.
  for (std::size_t i = kHeaderBytes; i < file->size(); ++i) {
    const char c = static_cast<char>((*file)[i]);
    switch (step) {
      case Step::CountOpen:
        if (c == '{') step = Step::Count;
        break;
      case Step::Count:
        if (c == ',') {
          take(&count);
          step = Step::CountUnused;
        } else {
          add(token, c);
        }
        break;
      case Step::CountUnused:
        if (c == '}') {
          take(&unused);
          step = Step::CountEnd;
        } else {
          add(token, c);
        }
        break;
      case Step::CountEnd:
        if (c == ';') {
          // A count the list cannot hold refuses the script before anything changed.
          if (!CreateDummys(count)) return 0;
          keyword = 0;
          step = Step::ImagesKeyword;
        }
        break;
      case Step::ImagesKeyword:
        // A byte that does not match is skipped without resetting keyword, so the six letters only
        // need to appear in order, with anything between them.
        if (c == "images"[keyword] && ++keyword == 6) step = Step::ImageOpen;
        break;
      case Step::ImageOpen:
        if (c == '{') step = Step::ImageNumber;
        break;
      case Step::ImageNumber:
        // A '}' straight after the number ends an entry that has no name or hot spot fields.
        if (c == '}' || c == ':') {
          take(&image);
          imageName.clear();
          step = c == '}' ? Step::ImageAfter : Step::ImageName;
        } else {
          add(token, c);
        }
        break;
      case Step::ImageName:
        // The name ends at the first comma, so a name cannot contain one. Spaces are kept as part
        // of the name.
        if (c == ',')
          step = Step::ImageHotX;
        else
          add(imageName, c);
        break;
      case Step::ImageHotX:
        if (c == ',') {
          take(&hotX);
          step = Step::ImageHotY;
        } else {
          add(token, c);
        }
        break;
      case Step::ImageHotY:
        if (c == '}') {
          take(&hotY);
          step = Step::ImageAfter;
        } else {
          add(token, c);
        }
        break;
      case Step::ImageAfter:
        // The entry's image is loaded once, at the first byte after it.
        if (!loaded) loadImage();
        loaded = true;
        if (c == ';') {
          keyword = 0;
          step = Step::MotionKeyword;
        } else if (c == '{') {
          // The number is raised before the next entry's own number is parsed. For
          // "{3:a.bmp,0,0}{:b.bmp,0,0}" the empty second number leaves 4.
          image = static_cast<std::int32_t>(static_cast<std::uint32_t>(image) + 1u);
          loaded = false;
          step = Step::ImageNumber;
        }
        break;
      case Step::MotionKeyword:
        if (c == "motion:"[keyword] && ++keyword == 7) step = Step::MotionOpen;
        break;
      case Step::MotionOpen:
        if (c == '{') step = Step::MotionNumber;
        break;
      case Step::MotionNumber:
        if (c == ',' || c == ':') {
          take(&motion);
          // Each motion starts from a zeroed record, so values that are not given stay 0.
          record = SpriteMotion{};
          step = Step::MotionImage;
        } else {
          add(token, c);
        }
        break;
      case Step::MotionImage:
        if (c == ',') {
          take(&record.image);
          step = Step::MotionDuration;
        } else {
          add(token, c);
        }
        break;
      case Step::MotionDuration:
        if (c == ',') {
          take(&record.duration);
          step = Step::MotionNext;
        } else {
          add(token, c);
        }
        break;
      case Step::MotionNext:
        if (c == '}') {
          take(&record.next);
          step = Step::MotionAfter;
        } else if (c == ',' || c == ':') {
          take(&record.next);
          value = 0;
          step = Step::MotionValue;
        } else {
          add(token, c);
        }
        break;
      case Step::MotionValue:
        if (c == ',' || c == ':' || c == '}') {
          take(&record.values[value]);
          if (value < 31) ++value;  // further values overwrite the last one
          if (c == '}') step = Step::MotionAfter;
        } else {
          add(token, c);
        }
        break;
      case Step::MotionAfter:
        // The record is stored again at every byte until a ';' or '{' arrives. A ';' ends the
        // script at once, even if more text follows.
        SetAnimationData(motion, &record, 1);
        if (c == ';') return 1;
        if (c == '{') step = Step::MotionNumber;
        break;
    }
  }
  // Reaching the end of the file also counts as success. A motion whose '}' is the file's last
  // byte never reaches SetAnimationData.
  return 1;
}
