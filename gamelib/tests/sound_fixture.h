// Shared set-up of the sound, music, wave and input tests: a headless run in a fresh temporary
// folder as the current directory, with the sound globals released afterwards.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamelib/sound_player.h"
#include "gamelib/tests/gamelib_reset.h"
#include "platform/core/clock.h"
#include "platform/core/debug.h"
#include "platform/core/env.h"
#include "platform/core/input.h"
#include "platform/dsound/mixer.h"
#include "platform/mm/mci.h"
#include "standin/bytes.h"
#include "standin/wave_writer.h"

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    m_Dir = std::filesystem::temp_directory_path() /
            ("gamelib_sound_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(m_Dir);
    m_OldDir = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir);
    setenv("HAKO_BACKEND", "headless", 1);
    setenv("HAKO_ROOT", (m_Dir / "root").c_str(), 1);
    unsetenv("HAKO_AUDIO_OUT");
    ResetAll();
  }
  void TearDown() override {
    // Tests release their own players (and so the stream thread); drop what is left.
    ReleaseSoundObjects();
    unsetenv("HAKO_AUDIO_OUT");
    unsetenv("HAKO_ROOT");
    ResetAll();
    std::filesystem::current_path(m_OldDir);
    std::filesystem::remove_all(m_Dir);
  }
  static void ResetAll() {
    hako::testing::ResetPlatform();
    g_EffectVolume = 8;
    g_MusicVolume = 8;
    for (auto& tune : StreamTuneTable) tune.Free();
    for (auto& tune : StreamTuneTable) tune = CWaveData();
  }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(hako::standin::WriteBytes((m_Dir / name).string(), bytes));
  }
  // A stream tune of `bytes` samples of one value (8-bit mono at `rate`).
  static std::vector<std::uint8_t> ConstantTune(int rate, std::size_t bytes, std::uint8_t value) {
    return hako::standin::MakeStreamTune({rate, 8, 1}, std::vector<std::uint8_t>(bytes, value));
  }
  std::vector<std::int16_t> ReadAudioOut(const std::string& name) {
    std::ifstream in(m_Dir / name, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    if (bytes.size() < 44) return samples;
    samples.resize((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
  }
  std::filesystem::path m_Dir;
  std::filesystem::path m_OldDir;
};
