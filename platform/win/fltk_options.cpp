// FLTK's options set without its preference files (see fltk_options.h).
#include "platform/win/fltk_options.h"

#include <FL/Fl.H>

namespace hako::fltk {

namespace {

// FLTK reads its options from preference files in the system and the home folder the first time
// one is asked for (setting one asks first), and writes those files back. Its option table and
// "read" flag are reached here (an explicit instantiation may name private members) so that the
// options are given their defaults and no preference file is ever opened.
using OptionTable = unsigned char[Fl::OPTION_LAST];
template <OptionTable* Table, unsigned char* Read>
struct OptionAccess {
  friend unsigned char* FltkOptions() { return *Table; }
  friend unsigned char* FltkOptionsRead() { return Read; }
};
unsigned char* FltkOptions();
unsigned char* FltkOptionsRead();
template struct OptionAccess<&Fl::options_, &Fl::options_read_>;

}  // namespace

void SetOptionsWithoutPreferences() {
  unsigned char* options = FltkOptions();
  options[Fl::OPTION_ARROW_FOCUS] = 0;
  options[Fl::OPTION_VISIBLE_FOCUS] = 1;
  options[Fl::OPTION_DND_TEXT] = 1;
  options[Fl::OPTION_SHOW_TOOLTIPS] = 1;
  options[Fl::OPTION_FNFC_USES_GTK] = 0;
  *FltkOptionsRead() = 1;
}

}  // namespace hako::fltk
