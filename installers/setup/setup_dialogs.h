// setup's dialog resources: the templates 102 to 138, registered with the dialog manager.
#pragma once

namespace setup {

// Registers every template of the program (again replaces them).
void RegisterSetupDialogs();

}  // namespace setup
