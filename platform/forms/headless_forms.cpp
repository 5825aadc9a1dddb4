// Headless forms: nothing is shown and nothing waits; the input script acts on the controls.
#include "platform/forms/form_backend.h"

namespace hako::formsimpl {

const FormBackend& HeadlessForms() {
  static const FormBackend backend{
      .show = [](forms::Form&) {},
      .hide = [](forms::Form&) {},
      .refresh = [](forms::Form&) {},
      .wait = [](forms::Form&) {},
      .real = [] { return false; },
  };
  return backend;
}

}  // namespace hako::formsimpl
