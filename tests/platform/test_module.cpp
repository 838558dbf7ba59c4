// A module with one function, for the module loader's tests.
#ifdef _WIN32
#define TUNELARK_TEST_EXPORT extern "C" __declspec(dllexport)
#else
#define TUNELARK_TEST_EXPORT extern "C" __attribute__((visibility("default")))
#endif

TUNELARK_TEST_EXPORT int TunelarkTestAnswer() { return 42; }
