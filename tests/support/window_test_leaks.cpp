// Linked into window test programs of sanitizer builds only. The GL driver and D-Bus keep
// allocations to process exit, some in libraries already unloaded by then, so leak reports of
// these programs would only ever name the system; every other error is still reported.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
