// Lazily loaded libraries: nothing is loaded before the first call; the first call of any
// function loads the library and goes on with every argument intact (integers, floating point,
// pointers, arguments on the stack, variadic ones); later calls go straight to the library.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

bool SdlLoaded() {
  void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST(LazyLibrary, TheLibraryLoadsOnTheFirstCallAndEveryArgumentArrives) {
  ASSERT_FALSE(SdlLoaded());
  // A variadic first call with integers, a string, doubles and more arguments than registers.
  char text[128];
  const int n = SDL_snprintf(text, sizeof text, "%d %s %.2f %d %d %.1f %d %d %lld", 1, "two", 3.25, 4, 5, 6.5,
                             7, 8, 9000000000LL);
  EXPECT_TRUE(SdlLoaded());
  EXPECT_STREQ(text, "1 two 3.25 4 5 6.5 7 8 9000000000");
  EXPECT_EQ(n, static_cast<int>(std::string(text).size()));
  // Later calls, through the filled table: a pointer out, floating point in and out.
  SDL_version version{};
  SDL_GetVersion(&version);
  EXPECT_EQ(version.major, 2);
  EXPECT_DOUBLE_EQ(SDL_sqrt(2.25), 1.5);
  EXPECT_FLOAT_EQ(SDL_powf(2.0f, 10.0f), 1024.0f);
}

}  // namespace
