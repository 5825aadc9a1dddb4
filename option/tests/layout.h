// The settings tool's tests: the file layout the tool writes, with chosen values.
#pragma once
#include <string>

#include "option/option.h"

namespace optiontest {

// The 19-line layout (or the 17-line default without a signature) with the given lines.
inline std::string Layout(const std::string& level, int rest, int stage, int round, bool signature = true) {
  std::string s =
      "[VANTORSTAR]\r\nDIPSWITCH=ON\r\n\r\n[SOUND]\r\nDIRECTSOUND=ON\r\nPLAY=ON\r\n\r\n[DIFFICULTY]\r\n" +
      level + "\r\n\r\n[PLAYERDATA]\r\nREST=" + std::to_string(rest) + "\r\nSTAGE=" + std::to_string(stage) +
      "\r\nROUND=" + std::to_string(round) + "\r\n\r\n[DISPLAY]\r\nBGMODE=0\r\n";
  if (signature) s += "\r\n" + option::kSignature + "\r\n";
  return s;
}

}  // namespace optiontest
