// fuzz_seeds: writes the seed inputs of every fuzz target, valid files of each format from the
// stand-in writers and the programs' own writers, into the targets' corpus folders of a checkout.
// Usage: fuzz_seeds SOURCE_FOLDER
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "minigames/rime256/sprite_list.h"
#include "pelune/score_table.h"
#include "platform/dde/group_store.h"
#include "platform/dde/wire.h"
#include "platform/testing/fuzz_folder.h"
#include "qormgame/ranking_table.h"
#include "standin/bmp_writer.h"
#include "standin/bytes.h"
#include "standin/capture_writer.h"
#include "standin/ffx_writer.h"
#include "standin/mds_writer.h"
#include "standin/midi_writer.h"
#include "standin/version_resource.h"
#include "standin/wave_writer.h"
#include "vntr2/ranking.h"

namespace {

using hako::standin::Bytes;
namespace fs = std::filesystem;

// Absolute source folder that every corpus path in Seed is resolved against. It is set once in
// main, before the scratch folder becomes the current folder.
fs::path g_Source;
// Number of seeds or program writers that failed. main turns any nonzero count into exit status 1.
int g_Failures = 0;

// Writes bytes as seed-<name> into the corpus folder below the source folder, creating that folder
// first. A creation error is ignored here and shows up as a failed write, which is reported and
// counted instead of stopping the run.
void Seed(const std::string& corpus, const std::string& name, const Bytes& bytes) {
  const fs::path dir = g_Source / corpus;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!hako::standin::WriteBytes(dir / ("seed-" + name), bytes)) {
    std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", (dir / name).c_str());
    ++g_Failures;
  }
}

// The raw bytes of the text, with no terminating zero.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// One leading byte followed by rest, for the corpora whose seeds carry a choice byte before the
// file proper. For example, Prefixed(0x08, plain) is plain made one byte longer.
Bytes Prefixed(std::uint8_t first, const Bytes& rest) {
  Bytes out{first};
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// Reads the whole file byte by byte. A file that cannot be opened gives an empty result, so a
// writer that produced nothing yields an empty seed rather than an error.
Bytes ReadHost(const fs::path& path) {
  Bytes out;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
  }
  return out;
}

// Rows of `stride` bytes, each byte its own position.
Bytes Rows(int stride, int height) {
  Bytes out(static_cast<std::size_t>(stride) * height);
  // Multiplying by 7 and adding 3 makes neighbouring bytes differ, wrapping modulo 256: i = 0
  // gives 3, i = 1 gives 10, and i = 37 gives 262 mod 256 = 6.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return out;
}

// Palette whose entry i has components i, 255 - i, i / 2 and 0, so entry 10 is (10, 245, 5, 0).
// The first component alone keeps all 256 entries distinct.
hako::standin::Palette Ramp() {
  hako::standin::Palette p{};
  for (int i = 0; i < 256; ++i)
    p[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
            static_cast<std::uint8_t>(i / 2), 0};
  return p;
}

// Pixel (x, y) holds x * 3 + y truncated to a byte; for example, (2, 1) holds 7.
hako::standin::Picture8 Picture(int w, int h) {
  hako::standin::Picture8 picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.At(x, y) = static_cast<std::uint8_t>(x * 3 + y);
  return picture;
}

// Seeds for the BMP, DIB and Rime256 DIB targets. The same small pictures appear under several
// header options and at bit depths 1, 4, 8, 16, 24 and 32, including both run-length forms.
void Pictures() {
  using hako::standin::EncodeBmp8;
  using hako::standin::EncodeBmpRaw;
  const auto palette = Ramp();
  const Bytes plain = EncodeBmp8(Picture(7, 5), palette);
  const Bytes topDown = EncodeBmp8(Picture(6, 3), palette, {.topDown = true});
  const Bytes few = EncodeBmp8(Picture(5, 4), palette, {.coloursUsed = 16});
  const Bytes ab10 = EncodeBmp8(Picture(9, 2), palette, {.typeWord = hako::standin::kBmpTypeAB10});
  const Bytes longer = EncodeBmp8(Picture(4, 4), palette, {.extraHeaderBytes = 68});
  const Bytes rle8 = EncodeBmpRaw(6, 4, 8, 1, 8, {3, 5, 3, 6, 0, 0,        // two runs, end of line
                                                  0, 4, 1, 2, 3, 4, 0, 0,  // four literal pixels
                                                  0, 2, 1, 1, 2, 7, 0, 0,  // a move, a run
                                                  0, 1});                  // end of picture
  const Bytes rle4 =
      EncodeBmpRaw(6, 4, 4, 2, 16, {6, 0x12, 0,    0,                       // a run of alternating colours
                                    0, 5,    0x34, 0x56, 0x70, 0,    0, 0,  // five literal pixels, padded
                                    0, 2,    2,    1,    3,    0xAB, 0, 1});
  const std::string dir = "dddd/fuzz/corpus_bmp";
  Seed(dir, "8bit", plain);
  Seed(dir, "8bit-top-down", topDown);
  Seed(dir, "8bit-16-colours", few);
  Seed(dir, "8bit-long-header", longer);
  // Rows(stride, height) supplies each row padded to a multiple of four bytes. Nine pixels at 1
  // bit need 2 bytes and take 4; five pixels at 4 bits need 3 bytes and take 4.
  Seed(dir, "1bit", EncodeBmpRaw(9, 3, 1, 0, 2, Rows(4, 3)));
  Seed(dir, "4bit", EncodeBmpRaw(5, 3, 4, 0, 16, Rows(4, 3)));
  Seed(dir, "rle8", rle8);
  Seed(dir, "rle4", rle4);
  // Three pixels take 6 bytes at 16 bits, 9 at 24 and 12 at 32, padded to strides of 8, 12 and 12.
  // The fields variants add the three given masks.
  Seed(dir, "16bit", EncodeBmpRaw(3, 2, 16, 0, 0, Rows(8, 2)));
  Seed(dir, "16bit-fields", EncodeBmpRaw(3, 2, 16, 3, 0, Rows(8, 2), {0xF800, 0x07E0, 0x001F}));
  Seed(dir, "24bit", EncodeBmpRaw(3, 2, 24, 0, 0, Rows(12, 2)));
  Seed(dir, "32bit", EncodeBmpRaw(3, 2, 32, 0, 0, Rows(12, 2)));
  Seed(dir, "32bit-fields", EncodeBmpRaw(3, 2, 32, 3, 0, Rows(12, 2), {0xFF0000, 0xFF00, 0xFF}));

  // The DIB corpus gets the alternative type-word picture alongside three BM pictures already
  // seeded above.
  Seed("gamelib/fuzz/corpus_dib", "ab10", ab10);
  Seed("gamelib/fuzz/corpus_dib", "bm", plain);
  Seed("gamelib/fuzz/corpus_dib", "bm-16-colours", few);
  Seed("gamelib/fuzz/corpus_dib", "bm-top-down", topDown);

  // Rime256: the first byte picks the layer and palette range.
  Seed("minigames/rime256/fuzz/corpus_rime_dib", "8bit", Prefixed(0x08, plain));
  // The same prefix scheme with a 700-pixel-wide picture, whose rows are far longer than those of
  // the other seeds.
  Seed("minigames/rime256/fuzz/corpus_rime_dib", "8bit-wide",
       Prefixed(0x31, EncodeBmp8(Picture(700, 2), palette)));
  Seed("minigames/rime256/fuzz/corpus_rime_dib", "4bit",
       Prefixed(0x10, EncodeBmpRaw(5, 3, 4, 0, 16, Rows(4, 3))));
}

// Two PCM formats and one stream tune, each written unchanged into both wave corpora.
void Sounds() {
  using hako::standin::MakeTone;
  using hako::standin::WaveSpec;
  const WaveSpec mono8{11025, 8, 1};
  const WaveSpec stereo16{22050, 16, 2};
  // Tones of a few milliseconds keep these seeds small.
  const Bytes a = hako::standin::MakeWave(mono8, MakeTone(mono8, 440, 5, 60));
  const Bytes b = hako::standin::MakeWave(stereo16, MakeTone(stereo16, 660, 3, 8000));
  const Bytes c = hako::standin::MakeStreamTune(mono8, MakeTone(mono8, 220, 4, 50));
  for (const char* dir : {"gamelib/fuzz/corpus_wave_data", "dddd/fuzz/corpus_ddsd_wave"}) {
    Seed(dir, "8bit-mono", a);
    Seed(dir, "16bit-stereo", b);
    Seed(dir, "stream-tune", c);
  }
}

// One track covering tempo, program, controller, note on, pitch bend, a system-exclusive message,
// a text meta event and note off, with nonzero delta times of 10, 5 and 40.
void Music() {
  using hako::standin::MidiTrack;
  MidiTrack track;
  track.Tempo(0, 400000)
      .Program(0, 0, 5)
      .Controller(0, 0, 7, 100)
      .NoteOn(0, 0, 60, 100)
      .PitchBend(10, 0, 9000)
      .Raw(5, {0xF0, 0x03, 0x7E, 0x7F, 0xF7})
      .Raw(0, {0xFF, 0x01, 0x02, 'h', 'i'})
      .NoteOff(40, 0, 60)
      .End(0);
  Seed("platform/mm/fuzz/corpus_midi_file", "format0", hako::standin::MakeSmf(0, 96, {track}));
  Seed("platform/mm/fuzz/corpus_midi_file", "standin-tune", hako::standin::MakeStandinTune(2, 1));

  using hako::standin::MdsShort;
  // Six events given as pairs of a tick and a message: tempo, program change, then two notes, each
  // switched on and off.
  const std::vector<hako::standin::MdsEvent> events = {
      {0, hako::standin::MdsTempo(500000)}, {0, MdsShort(0xC0, 3, 0)},    {0, MdsShort(0x90, 60, 90)},
      {48, MdsShort(0x80, 60, 0)},          {48, MdsShort(0x90, 64, 90)}, {96, MdsShort(0x80, 64, 0)}};
  // With six events, four per buffer leaves a short second buffer of two, while three per buffer
  // fills two buffers exactly. The second seed also carries stream ids and an end tick of 120.
  Seed("qormgame/fuzz/corpus_mds", "two-word", hako::standin::MakeMds(events, {.eventsPerBuffer = 4}));
  Seed("qormgame/fuzz/corpus_mds", "stream-ids",
       hako::standin::MakeMds(events, {.eventsPerBuffer = 3, .withStreamIds = true, .endTick = 120}));
  Seed("qormgame/fuzz/corpus_mds", "standin-tune", hako::standin::MakeStandinMds(1, 1));
}

// The sprite list's script naming the picture the target keeps beside it, and the data file the
// list writes of it.
void SpriteLists(const fs::path& work) {
  // The script names a.bmp, which must sit in the scratch folder beside list.txt when the list
  // loads.
  const std::string script =
      "sprite_list:{2,0};\r\n"
      "images:{0:a.bmp,2,-1}\r\n{:a.bmp,0x10,010};\r\n"
      "motion:{0,1,2,1}\r\n{1:0,0,0:7,-8,0x9};\r\n";
  const std::string dir = "minigames/rime256/fuzz/corpus_sprite_list";
  // Leading byte 0 marks the script seed and 1 marks the saved data seed below.
  Seed(dir, "script", Prefixed(0, Text(script)));
  hako::standin::WriteBmp8((work / "a.bmp").string(), Picture(5, 3), Ramp());
  const std::string scriptPath = (work / "list.txt").string();
  hako::standin::WriteBytes(scriptPath, Text(script));
  CSpriteList list;
  // The list gets bare file names, so it loads list.txt and saves list.dat in the current folder,
  // the scratch folder main entered. The data seed exists only if both steps succeed; otherwise
  // the failure is counted.
  if (list.LoadFromScript("list.txt") && list.SaveToFile("list.dat")) {
    Seed(dir, "data", Prefixed(1, ReadHost(work / "list.dat")));
  } else {
    std::fprintf(stderr, "fuzz_seeds: the sprite list did not load\n");
    ++g_Failures;
  }
}

// A state built word by word: four header words, 256 palette words and three shape records of six
// words each, giving 4 * (4 + 256 + 18) = 1112 bytes.
void RimeState() {
  // Header ("4444", no layers, three shapes, no layer bytes), palette, shape records.
  Bytes state;
  hako::standin::Put32(state, 0x34343434);
  hako::standin::Put32(state, 0);
  hako::standin::Put32(state, 3);
  hako::standin::Put32(state, 0);
  // Palette word i is 0x04000000 ORed with i * 0x010203; for example, i = 2 gives 0x04020406.
  for (int i = 0; i < 256; ++i)
    hako::standin::Put32(state, 0x04000000u | static_cast<std::uint32_t>(i * 0x010203));
  const std::int32_t shapes[3][6] = {{0, 0, 15, 15, 1, 1}, {600, 460, 639, 479, 8, 1}, {5, 5, 4, 4, 3, 0}};
  for (const auto& s : shapes)
    for (std::int32_t v : s) hako::standin::Put32(state, static_cast<std::uint32_t>(v));
  Seed("minigames/rime256/fuzz/corpus_rime_state", "shapes", state);
}

void Captures() {
  Seed("minigames/rime256/fuzz/corpus_capture", "demo", hako::standin::MakeDemoCapture());
  Seed("minigames/rime256/fuzz/corpus_capture", "short",
       hako::standin::MakeCapture({{0x11, 0x22}, {0x44, 0x08}, {0x7F, 0x7F}}));
}

void Effects() {
  const std::string dir = "dddd/fuzz/corpus_ffx";
  Seed(dir, "machine-gun", Text(hako::standin::MakeEffectFile(hako::standin::MachineGunEffect())));
  Seed(dir, "spring",
       Text(hako::standin::MakeEffectFile({{"general", "style", "7"},
                                           {"condition0", "lOffset", "-200"},
                                           {"condition1", "lDeadBand", "0x10"},
                                           {"fx", "dwDuration", "1000000"}})));
  Seed(dir, "ramp",
       Text(hako::standin::MakeEffectFile({{"general", "style", "1"},
                                           {"rampForce", "lStart", "-10000"},
                                           {"envelope", "dwAttackTime", "5000"},
                                           {"fx", "dwTriggerButton", "48"}})));
}

void Scores(const fs::path& work) {
  // The pelune tables are filled with their defaults and serialised directly, without going
  // through a file.
  FillDefaultTables();
  Seed("pelune/fuzz/corpus_pelune_score", "defaults", TablesToBytes());
  {
    // The braces end each object's life before its file is read back below.
    CRanking ranking;  // writes the default vntr2.sco
    ranking.InsertScore(2, 1, 345678, 1, "NEW@@@@@\0\2");
  }
  // Read from the scratch folder, which must be the folder these writers use as their current
  // folder.
  Seed("vntr2/fuzz/corpus_vntr2_score", "defaults", ReadHost(work / "vntr2.sco"));
  {
    CRankingTable table;
    table.Insert(300000, 1);
    table.Save();
  }
  Seed("qormgame/fuzz/corpus_vantor_score", "defaults", ReadHost(work / kScoreFile));
}

void Settings() {
  // A complete settings text with CRLF line ends across six sections.
  Seed("qormgame/fuzz/corpus_vantor_ini", "settings",
       Text("[VANTORSTAR]\r\nDIPSWITCH=ON\r\n[DIFFICULTY]\r\nLEVEL=2\r\nFRAMELATE=16\r\n[PLAYERDATA]\r\n"
            "REST=5\r\nSTAGE=3\r\nROUND=2\r\nCONTROL=AUTO\r\n[DISPLAY]\r\nBGMODE=1\r\n[SOUND]\r\n"
            "DIRECTSOUND=OFF\r\n"));
}

void Versions() {
  hako::standin::VersionResourceSpec spec;
  // The high file-version word holds 2 in its upper half and 3 in its lower half, matching the
  // "2.3" string.
  spec.FileVersionMS = 0x00020003;
  spec.Strings = {{"FileVersion", "2.3"}, {"ProductName", "Game"}, {"CompanyName", "Maker"}};
  const std::string dir = "platform/version/fuzz/corpus_version";
  Seed(dir, "pe", hako::standin::BuildPeWithVersion(spec));
  Seed(dir, "pe-decoy", hako::standin::BuildPeWithVersion(spec, true));
  // The last seed drops the translation entry and is built through BuildFileWithVersion instead.
  spec.Translation = false;
  Seed(dir, "embedded", hako::standin::BuildFileWithVersion(spec, 10));
}

void GroupManager() {
  namespace wire = hako::progman::wire;
  // Six frames concatenated into one stream: group creation, two item additions (one with position
  // and folder fields), replacement, two requests and deletion.
  const std::string frames =
      wire::EncodeRequest(wire::kExecute, "[CreateGroup(Games)][ShowGroup(Games,1)]") +
      wire::EncodeRequest(
          wire::kExecute,
          "[AddItem(\"C:\\GAME\\VNTR2.EXE\",Vntr2,C:\\GAME\\VNTR2.EXE,0,10,20,C:\\GAME,0,1)]") +
      wire::EncodeRequest(wire::kExecute, "[ReplaceItem(Vntr2)][AddItem(C:\\GAME\\X.EXE,Uninstall)]") +
      wire::EncodeRequest(wire::kRequest, "GROUPS") + wire::EncodeRequest(wire::kRequest, "Games") +
      wire::EncodeRequest(wire::kExecute, "[DeleteItem(Uninstall)][DeleteGroup(Games)][Reload()]");
  const std::string dir = "platform/dde/fuzz/corpus_progman";
  Seed(dir, "frames", Prefixed(0, Text(frames)));
  // The same stream under leading byte 6 rather than 0.
  Seed(dir, "frames-in-pieces", Prefixed(6, Text(frames)));
  hako::progman::Item item;
  item.name = "Game:Uninstall";
  item.command = "C:\\GAME\\UNINST.EXE /u";
  item.iconPath = "C:\\GAME\\GAME.ICO";
  item.hasPosition = true;
  item.x = 5;
  item.y = 6;
  item.folder = "C:\\GAME";
  // Leading byte 1 carries one entry formatted by the store's own FormatEntry, from an item that
  // has a position.
  Seed(dir, "entry", Prefixed(1, Text(hako::progman::store::FormatEntry(item))));
}

}  // namespace

// Exits with 2 on wrong usage, 1 if any seed failed, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds SOURCE_FOLDER\n");
    return 2;
  }
  // Made absolute before the scratch folder is entered, so corpus paths still resolve against the
  // given folder.
  g_Source = fs::absolute(argv[1]);
  // The programs' writers work in a scratch folder of their own, the current folder.
  const hako::testing::FuzzFolder folder;
  const fs::path work = folder.Game();

  // SpriteLists and Scores read files that the programs' writers leave in work; the other steps
  // only write seeds.
  Pictures();
  Sounds();
  Music();
  SpriteLists(work);
  RimeState();
  Captures();
  Effects();
  Scores(work);
  Settings();
  Versions();
  GroupManager();

  std::error_code ec;
  // Moves out of the scratch folder before returning. An error here does not change the exit
  // status.
  fs::current_path(g_Source, ec);
  return g_Failures == 0 ? 0 : 1;
}
