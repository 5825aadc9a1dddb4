// pelune with a sound missing from its archive, at each screen that loads one: the error box is
// shown once, then the game ends with exit code 1 and its end line, its files written.
#include <filesystem>
#include <vector>

#include "pelune/tests/pelune_fixture.h"
#include "platform/core/debug.h"
#include "platform/core/prompt_guard.h"
#include "platform/core/sjis.h"

namespace {

// Thrown when the same unanswered box keeps coming back, so the run stops there.
struct BoxLoop {};

// The stand-in archive written again without `member`.
void DropMember(const std::string& path, const std::string& archive, const char* member) {
  std::vector<hako::standin::QdaMember> members =
      archive == "vse.qda" ? hako::standin::PeluneVseMembers() : hako::standin::PeluneVse2Members();
  std::erase_if(members, [&](const hako::standin::QdaMember& m) { return m.name == member; });
  ASSERT_TRUE(hako::standin::WriteQda(path, members, false));
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class MissingSoundTest : public PeluneTest {};

TEST_F(MissingSoundTest, ShowsItsBoxOnceAndEndsTheGame) {
  using Steps = std::vector<std::pair<std::function<bool(TFormMain&)>, int>>;  // when, then which key
  struct Case {
    const char* archive;
    const char* member;  // the sound the box names
    bool deleted;        // the whole archive deleted, else only that member dropped
    int screen;          // the state whose work loads it
    Steps steps;
  };
  const Steps toTitle = {{At(35), kX}};
  const Steps toPlay = {{At(35), kX}, {AtRest(60), kZ}, {At(180), kX}};
  const Steps toOptions = {{At(35), kX}, {AtRest(60), VK_RIGHT}, {AtRest(70), kZ}};
  Steps toModeChange = toOptions;
  toModeChange.push_back({At(140), kZ});
  const Case cases[] = {
      {"vse.qda", "title.wav", true, 40, toTitle},
      {"vse.qda", "opening.wav", false, 60, {toPlay[0], toPlay[1]}},
      {"vse.qda", "main.wav", false, 180, toPlay},
      {"vse.qda", "gameover.wav", false, 250, toPlay},
      {"vse2.qda", "option.wav", false, 130, toOptions},
      {"vse2.qda", "coin.wav", false, 140, toModeChange},
  };
  constexpr int kFrames = 6000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    ASSERT_TRUE(hako::standin::WritePeluneTree(work_));
    std::filesystem::remove(work_ + "/pelune.ini");
    const std::string archive = work_ + "/" + c.archive;
    if (c.deleted) {
      std::filesystem::remove(archive);
    } else {
      DropMember(archive, c.archive, c.member);
    }
    Bot bot;
    for (const auto& [when, key] : c.steps) bot.Add(when, key);
    beforeRun_ = [] { hako::promptguard::ResetForTests([](const std::string&) { throw BoxLoop{}; }); };
    expectedResult_ = 1;
    bool looped = false;
    ::testing::internal::CaptureStderr();
    try {
      Run(kFrames, &bot);
    } catch (const BoxLoop&) {
      looped = true;
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string boxes = hako::debug::Captured();
    // The program was left inside its loop: no further run can start in this process.
    ASSERT_FALSE(looped) << "the box came back again and again";
    // The box once, in the screen that loads the sound; the game ends soon after.
    EXPECT_EQ(Count(boxes, "MessageBox: "), 1) << boxes.substr(0, 400);
    const std::string text = hako::sjis::ToUtf8(hako::sjis::FromUtf8("アーカイブファイル ") + c.archive +
                                                hako::sjis::FromUtf8(" からの ") + c.member +
                                                hako::sjis::FromUtf8(" のオープンに失敗しました."));
    EXPECT_NE(boxes.find(text), std::string::npos) << boxes.substr(0, 400);
    EXPECT_TRUE(Reached(c.screen)) << Transitions();
    EXPECT_LT(states_.size(), static_cast<std::size_t>(kFrames - 100)) << Transitions();
    // One end line, the last thing said.
    EXPECT_EQ(Count(said, "hako: the game's sounds could not be loaded\n"), 1) << said;
    EXPECT_TRUE(said.ends_with("hako: the game's sounds could not be loaded\n")) << said;
    // The files are written as at a quit.
    EXPECT_NE(Ini("OPTION", "Mode"), "<none>");
    EXPECT_EQ(ReadFile(work_ + "/pelune.sco").size(), 200u);
  }
}

}  // namespace
