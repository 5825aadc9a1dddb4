// Icons: images of every depth decoded with their masks, LoadIcon choosing a group's image, the
// class icon of a window, and damaged icon resources giving no icon.
#include "platform/win/icon.h"

#include <gtest/gtest.h>

#include "platform/core/resources.h"
#include "platform/win/tests/win_fixture.h"
#include "standin/icon_writer.h"

namespace wintest {
namespace {

using hako::icons::DecodeIconImage;
using hako::icons::IconPicture;
using hako::standin::Bytes;
using hako::standin::IconImage;

// A w x h image whose value at (x, y) comes from `value`, transparent where x + y is a multiple
// of 3, with 2^bits table colours at 1 to 8 bits.
IconImage Image(int w, int h, int bits, const std::function<std::uint32_t(int, int)>& value) {
  IconImage image;
  image.width = w;
  image.height = h;
  image.bits = bits;
  if (bits <= 8)
    for (std::uint32_t i = 0; i < (1u << bits); ++i) image.table.push_back((i * 0x9E3779B1u) & 0xFFFFFF);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      image.values.push_back(value(x, y));
      image.transparent.push_back((x + y) % 3 == 0);
    }
  return image;
}

class IconTest : public WinTest {
 protected:
  void TearDown() override {
    hako::resources::ResetForTests();
    WinTest::TearDown();
  }
  // Registers the images as RT_ICON 1.. and their group under `name`.
  static void AddIcon(const char* name, const std::vector<IconImage>& images) {
    hako::resources::Add(win::RT_GROUP_ICON, name, hako::standin::EncodeGroupIcon(images, 1));
    for (std::size_t i = 0; i < images.size(); ++i)
      hako::resources::Add(win::RT_ICON, win::MAKEINTRESOURCE(i + 1),
                           hako::standin::EncodeIconImage(images[i]));
  }
};

TEST_F(IconTest, ImagesOfEveryDepthDecodeWithTheirMask) {
  struct Case {
    int bits, w, h;
  };
  // Widths that end rows and mask rows inside a byte and need padding.
  for (const Case& c : {Case{1, 13, 5}, Case{4, 7, 4}, Case{8, 5, 3}, Case{24, 3, 3}, Case{32, 16, 16}}) {
    SCOPED_TRACE(c.bits);
    auto value = [&](int x, int y) -> std::uint32_t {
      if (c.bits >= 24) return static_cast<std::uint32_t>(0x102030 * (x + 1) + 0x030507 * y) & 0xFFFFFF;
      return static_cast<std::uint32_t>(3 * x + 5 * y) % (1u << c.bits);
    };
    const IconImage image = Image(c.w, c.h, c.bits, value);
    const Bytes bytes = hako::standin::EncodeIconImage(image);
    IconPicture picture;
    ASSERT_TRUE(DecodeIconImage(bytes.data(), bytes.size(), &picture));
    ASSERT_EQ(picture.width, c.w);
    ASSERT_EQ(picture.height, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const std::uint32_t rgb = c.bits >= 24 ? value(x, y) : image.table[value(x, y)];
        const std::uint32_t want = (x + y) % 3 == 0 ? 0 : 0xFF000000u | rgb;
        EXPECT_EQ(picture.argb[static_cast<std::size_t>(y) * c.w + x], want) << x << "," << y;
      }
  }
  // A 32-bit image with an alpha channel of its own takes it in place of the mask.
  IconImage alpha = Image(2, 1, 32, [](int x, int) { return x == 0 ? 0x80112233u : 0xFF445566u; });
  alpha.transparent = {0, 1};
  const Bytes bytes = hako::standin::EncodeIconImage(alpha);
  IconPicture picture;
  ASSERT_TRUE(DecodeIconImage(bytes.data(), bytes.size(), &picture));
  EXPECT_EQ(picture.argb, (std::vector<std::uint32_t>{0x80112233u, 0xFF445566u}));
}

TEST_F(IconTest, LoadIconChoosesTheImageNearestTo32AndTheClassKeepsIt) {
  const auto red = [](int, int) { return 1u; };
  std::vector<IconImage> images = {Image(16, 16, 4, red), Image(48, 48, 4, red), Image(32, 32, 1, red),
                                   Image(32, 32, 4, red)};
  AddIcon("IDI_ICON1", images);
  win::HICON icon = win::LoadIcon(nullptr, "idi_icon1");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(win::LoadIcon(nullptr, "IDI_ICON1"), icon);
  const IconPicture* picture = hako::icons::PictureOf(icon);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 32);
  EXPECT_EQ(picture->argb[1], 0xFF000000u | images[3].table[1]);  // the 16-colour one
  EXPECT_EQ(picture->argb[0], 0u);

  win::WNDCLASS wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "IconClass";
  wc.hIcon = icon;
  ASSERT_NE(win::RegisterClass(&wc), 0);
  win::HWND window =
      win::CreateWindow("IconClass", "", win::WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(hako::icons::ClassIconOf(window), icon);
  // Numbered groups, system icons, and names with no group.
  AddIcon(win::MAKEINTRESOURCE(107), {Image(16, 16, 4, red)});
  const IconPicture* numbered = hako::icons::PictureOf(win::LoadIcon(nullptr, win::MAKEINTRESOURCE(107)));
  ASSERT_NE(numbered, nullptr);
  EXPECT_EQ(numbered->width, 16);
  win::HICON system = win::LoadIcon(nullptr, win::IDI_APPLICATION);
  EXPECT_NE(system, nullptr);
  EXPECT_EQ(hako::icons::PictureOf(system), nullptr);
  EXPECT_EQ(win::LoadIcon(nullptr, win::MAKEINTRESOURCE(108)), nullptr);
  EXPECT_EQ(win::LoadIcon(nullptr, "IDI_ICON2"), nullptr);
}

TEST_F(IconTest, DamagedIconResourcesGiveNoIcon) {
  const IconImage good = Image(32, 32, 4, [](int x, int) { return static_cast<std::uint32_t>(x % 16); });
  const Bytes image = hako::standin::EncodeIconImage(good);
  const Bytes group = hako::standin::EncodeGroupIcon({good}, 1);
  auto withImage = [&](std::size_t at, std::uint32_t v, int bytes) {
    Bytes b = image;
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
  };
  auto withGroup = [&](std::size_t at, std::uint32_t v) {
    Bytes b = group;
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    return b;
  };
  struct Case {
    const char* what;
    Bytes group, image;
  };
  const Case cases[] = {
      {"empty group", {}, image},
      {"cursor group", withGroup(2, 2), image},
      {"no images", withGroup(4, 0), image},
      {"entries cut", withGroup(4, 3), image},
      {"image missing", withGroup(6 + 12, 9), image},
      {"image cut", group, Bytes(image.begin(), image.end() - 1)},
      {"header only", group, Bytes(image.begin(), image.begin() + 40)},
      {"small header", group, withImage(0, 12, 4)},
      {"header beyond", group, withImage(0, 0x7FFFFFFF, 4)},
      {"width 0", group, withImage(4, 0, 4)},
      {"width huge", group, withImage(4, 0x10000, 4)},
      {"odd height", group, withImage(8, 63, 4)},
      {"negative height", group, withImage(8, static_cast<std::uint32_t>(-64), 4)},
      {"16 bits", group, withImage(14, 16, 2)},
      {"compressed", group, withImage(16, 2, 4)},
  };
  // A true-colour image naming a colour table beyond any palette.
  Bytes deep = hako::standin::EncodeIconImage(Image(4, 4, 24, [](int, int) { return 0x123456u; }));
  deep[32] = 0;
  deep[33] = 1;  // 256 colours: more than the file holds
  deep[34] = 1;  // 65792 colours
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({"too many colours", group, deep});
  for (const Case& c : all) {
    hako::resources::ResetForTests();
    hako::resources::Add(win::RT_GROUP_ICON, "IDI_ICON1", c.group);
    hako::resources::Add(win::RT_ICON, win::MAKEINTRESOURCE(1), c.image);
    EXPECT_EQ(win::LoadIcon(nullptr, "IDI_ICON1"), nullptr) << c.what;
  }
  // The same resources undamaged give the icon.
  hako::resources::ResetForTests();
  AddIcon("IDI_ICON1", {good});
  EXPECT_NE(win::LoadIcon(nullptr, "IDI_ICON1"), nullptr);
}

}  // namespace
}  // namespace wintest
