// Built into every fuzz target: undefined behaviour ends the run as a finding, as a memory error
// does, whatever options the run is started with.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
