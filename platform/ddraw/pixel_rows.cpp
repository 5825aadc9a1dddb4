// Row loops of same-size blits. A keyed row is taken in blocks of 32, 16 and 8 bytes: each block
// compares every source pixel with the key at once and selects source or destination pixel without
// branches; the last few pixels go one at a time. For 8-bit pixels the x86-64 build also carries an
// AVX-512 copy that stores 64 pixels at a time under a mask, without reading the destination, taken
// where the processor has it; both give the same bytes.
#include "platform/ddraw/pixel_rows.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#include <immintrin.h>
#define HAKO_PIXEL_ROWS_AVX512 1
#endif

namespace hako::ddraw {

namespace {

template <class T>
T Load(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

// One block of Bytes bytes: destination pixels stay where the source pixel is the key.
template <class T, int Bytes>
[[gnu::always_inline]] inline void KeyedBlock(std::uint8_t* b, const std::uint8_t* a, T key) {
  typedef T Vector __attribute__((vector_size(Bytes)));
  Vector s, d;
  std::memcpy(&s, a, Bytes);
  std::memcpy(&d, b, Bytes);
  d = s == key ? d : s;
  std::memcpy(b, &d, Bytes);
}

template <class T>
[[gnu::always_inline]] inline void KeyedRowsOf(std::uint8_t* dst, std::ptrdiff_t dstPitch,
                                               const std::uint8_t* src, std::ptrdiff_t sourcePitch, int width,
                                               int rows, T key) {
  const int n = width * static_cast<int>(sizeof(T));
  for (int y = 0; y < rows; ++y, dst += dstPitch, src += sourcePitch) {
    int k = 0;
    for (; k + 32 <= n; k += 32) KeyedBlock<T, 32>(dst + k, src + k, key);
    if (k + 16 <= n) {
      KeyedBlock<T, 16>(dst + k, src + k, key);
      k += 16;
    }
    if (k + 8 <= n) {
      KeyedBlock<T, 8>(dst + k, src + k, key);
      k += 8;
    }
    for (; k < n; k += static_cast<int>(sizeof(T))) {
      const T v = Load<T>(src + k);
      if (v != key) std::memcpy(dst + k, &v, sizeof(T));
    }
  }
}

void KeyedRows8(std::uint8_t* dst, std::ptrdiff_t dstPitch, const std::uint8_t* src,
                std::ptrdiff_t sourcePitch, int width, int rows, std::uint8_t key) {
  KeyedRowsOf<std::uint8_t>(dst, dstPitch, src, sourcePitch, width, rows, key);
}
void KeyedRows16(std::uint8_t* dst, std::ptrdiff_t dstPitch, const std::uint8_t* src,
                 std::ptrdiff_t sourcePitch, int width, int rows, std::uint16_t key) {
  KeyedRowsOf<std::uint16_t>(dst, dstPitch, src, sourcePitch, width, rows, key);
}
void KeyedRows32(std::uint8_t* dst, std::ptrdiff_t dstPitch, const std::uint8_t* src,
                 std::ptrdiff_t sourcePitch, int width, int rows, std::uint32_t key) {
  KeyedRowsOf<std::uint32_t>(dst, dstPitch, src, sourcePitch, width, rows, key);
}

#ifdef HAKO_PIXEL_ROWS_AVX512
// 64 pixels at a time: the source pixels that are not the key are stored, the others leave the
// destination untouched; a row's last part is read and written under a mask of its length.
__attribute__((target("avx512bw"))) void KeyedRows8Masked(std::uint8_t* dst, std::ptrdiff_t dstPitch,
                                                          const std::uint8_t* src, std::ptrdiff_t sourcePitch,
                                                          int width, int rows, std::uint8_t key) {
  const __m512i keys = _mm512_set1_epi8(static_cast<char>(key));
  const int rest = width % 64;
  const __mmask64 tail = rest ? ~__mmask64{0} >> (64 - rest) : 0;
  for (int y = 0; y < rows; ++y, dst += dstPitch, src += sourcePitch) {
    int k = 0;
    for (; k + 64 <= width; k += 64) {
      const __m512i pixels = _mm512_loadu_si512(src + k);
      _mm512_mask_storeu_epi8(dst + k, _mm512_cmpneq_epi8_mask(pixels, keys), pixels);
    }
    if (tail) {
      const __m512i pixels = _mm512_maskz_loadu_epi8(tail, src + k);
      _mm512_mask_storeu_epi8(dst + k, _mm512_mask_cmpneq_epi8_mask(tail, pixels, keys), pixels);
    }
  }
}

bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512bw");
  return has;
}
#endif

// Any pixel size and a key range: one pixel at a time.
void KeyedRowsRange(std::uint8_t* dst, std::ptrdiff_t dstPitch, const std::uint8_t* src,
                    std::ptrdiff_t sourcePitch, int width, int rows, int bytes, std::uint32_t lo,
                    std::uint32_t hi) {
  const auto size = static_cast<std::size_t>(bytes);
  for (int y = 0; y < rows; ++y, dst += dstPitch, src += sourcePitch)
    for (int x = 0; x < width; ++x) {
      std::uint32_t v = 0;
      std::memcpy(&v, src + x * bytes, size);
      if (v < lo || v > hi) std::memcpy(dst + x * bytes, &v, size);
    }
}

}  // namespace

void CopyRows(std::uint8_t* dst, std::ptrdiff_t dstPitch, const std::uint8_t* src, std::ptrdiff_t sourcePitch,
              int rowBytes, int rows) {
  if (rowBytes >= 256) {
    if (dstPitch == rowBytes && sourcePitch == rowBytes && rows > 0) {  // rows back to back: one move
      std::memcpy(dst, src, static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(rows));
      return;
    }
    for (int y = 0; y < rows; ++y, dst += dstPitch, src += sourcePitch)
      std::memcpy(dst, src, static_cast<std::size_t>(rowBytes));
    return;
  }
  // Short rows (sprites, tiles): fixed-size moves in place of a library call per row.
  for (int y = 0; y < rows; ++y, dst += dstPitch, src += sourcePitch) {
    int k = 0;
    for (; k + 32 <= rowBytes; k += 32) std::memcpy(dst + k, src + k, 32);
    if (k + 16 <= rowBytes) {
      std::memcpy(dst + k, src + k, 16);
      k += 16;
    }
    if (k + 8 <= rowBytes) {
      std::memcpy(dst + k, src + k, 8);
      k += 8;
    }
    for (; k < rowBytes; ++k) dst[k] = src[k];
  }
}

void KeyedRows(std::uint8_t* dst, std::ptrdiff_t dstPitch, const std::uint8_t* src,
               std::ptrdiff_t sourcePitch, int width, int rows, int bytesPerPixel, std::uint32_t lo,
               std::uint32_t hi) {
  if (lo == hi) {
    switch (bytesPerPixel) {
      case 1:  // an 8-bit surface keys on the low byte of the key
#ifdef HAKO_PIXEL_ROWS_AVX512
        if (HasAvx512())
          return KeyedRows8Masked(dst, dstPitch, src, sourcePitch, width, rows,
                                  static_cast<std::uint8_t>(lo));
#endif
        return KeyedRows8(dst, dstPitch, src, sourcePitch, width, rows, static_cast<std::uint8_t>(lo));
      case 2:
        if (lo <= 0xFFFFu)
          return KeyedRows16(dst, dstPitch, src, sourcePitch, width, rows, static_cast<std::uint16_t>(lo));
        break;
      case 4:
        return KeyedRows32(dst, dstPitch, src, sourcePitch, width, rows, lo);
      default:
        break;
    }
  }
  KeyedRowsRange(dst, dstPitch, src, sourcePitch, width, rows, bytesPerPixel, lo, hi);
}

}  // namespace hako::ddraw
