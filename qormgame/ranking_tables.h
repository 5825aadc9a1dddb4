// The ranking's default rows, letter codes and the glyph places of the default sheet.
#pragma once
#include <cstdint>

constexpr int kRankingRows = 10;
constexpr std::int32_t kDefaultTopScore = 560000;
constexpr std::int32_t kDefaultScoreStep = 50000;
constexpr std::uint8_t kDefaultName[4] = {21, 11, 10, 29};  // "VLK" and a blank

// Letter codes: 0..25 A..Z, 26 comma, 27 full stop, 28 dash, 29 blank, 30..39 digits, 40 the
// ten glyph, 41 back, 42 end. Glyph pattern = 800 + code.
constexpr int kLetterA = 0;
constexpr int kLetterStop = 27;
constexpr int kLetterBlank = 29;
constexpr int kLetterDigit0 = 30;
constexpr int kLetterNine = 39;
constexpr int kLetterTen = 40;
constexpr int kLetterBack = 41;
constexpr int kLetterEnd = 42;
constexpr int kGlyphPattern = 800;
constexpr int kLetterCodes = 43;

// Code c of 0..39 lies at (32 (c mod 10), 256 + 32 (c / 10)); 40, 41, 42 at (288, 384 + 32 k).
constexpr int kGlyphSize = 32;
constexpr int kGlyphTop = 256;
constexpr int kGlyphSpecialX = 288;
constexpr int kGlyphSpecialY = 384;
