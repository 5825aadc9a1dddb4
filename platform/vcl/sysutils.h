// The run-time library's strings, exceptions and conversions: AnsiString as Shift-JIS bytes,
// the exception classes, Format, number conversions and file-name helpers.
#pragma once
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace vcl {

using AnsiString = std::string;  // Shift-JIS bytes

// Root of every exception the library raises; Message is the text shown to the user.
class Exception : public std::exception {
 public:
  explicit Exception(AnsiString message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  AnsiString Message;
};
class EConvertError : public Exception {
  using Exception::Exception;
};
class EInOutError : public Exception {
 public:
  EInOutError(AnsiString message, int errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
  int ErrorCode;
};
class EStreamError : public Exception {
  using Exception::Exception;
};
class EFCreateError : public EStreamError {
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
  using EStreamError::EStreamError;
};

namespace detail {
AnsiString FormatV(const char* format, ...);
template <class T>
decltype(auto) FormatArg(const T& value) {
  if constexpr (std::is_same_v<T, AnsiString>) {
    return value.c_str();
  } else if constexpr (std::is_same_v<T, std::string_view>) {
    static_assert(!sizeof(T), "pass a NUL-terminated string");
  } else {
    return value;
  }
}
}  // namespace detail

// printf-style formatting (%d, %.5d, %x, %.8x, %s, %p); AnsiString arguments may be passed directly.
template <class... A>
AnsiString Format(const char* format, const A&... args) {
  return detail::FormatV(format, detail::FormatArg(args)...);
}

AnsiString IntToStr(std::int64_t value);
AnsiString IntToHex(std::int64_t value, int digits);  // upper-case hexadecimal
// Decimal with an optional sign, or hexadecimal after "$" or "0x"; the whole text must be a number
// that fits 32 bits (hexadecimal wraps: "0xFFFFFFFF" is -1). StrToInt raises EConvertError.
bool TryStrToInt(std::string_view text, std::int32_t* value);
std::int32_t StrToInt(std::string_view text);
std::int32_t StrToIntDef(std::string_view text, std::int32_t defaultValue);
// General format with 15 significant digits ("32152221.5656566", "0.5", "1E20").
AnsiString FloatToStr(long double value);
long double StrToFloat(std::string_view text);  // raises EConvertError

AnsiString Trim(std::string_view text);
AnsiString UpperCase(std::string_view text);              // ASCII letters only
AnsiString LowerCase(std::string_view text);              // ASCII letters only
AnsiString AnsiLowerCase(std::string_view text);          // code page 932 letters too, byte-aware
int CompareText(std::string_view a, std::string_view b);  // ASCII case-insensitive
// Copy(s, index, count) with a 1-based index, clamped to the text.
AnsiString Copy(std::string_view text, int index, int count);

// File names in Windows spelling, Shift-JIS aware.
bool FileExists(std::string_view name);
AnsiString ExtractFilePath(std::string_view name);  // with the trailing separator
AnsiString ExtractFileDir(std::string_view name);   // without it
AnsiString ExtractFileName(std::string_view name);
AnsiString ExtractFileExt(std::string_view name);
AnsiString ChangeFileExt(std::string_view name, std::string_view ext);
// The program file ("<dir>\<program>.exe"), as ParamStr(0).
AnsiString ProgramFileName();

}  // namespace vcl
