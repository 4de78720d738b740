// The reader program: reads one workbook in a process of its own, under the
// limits it is given, and answers its grid on descriptor 3.
#include "platform/spreadsheet_reader_process.h"

#if defined(__SANITIZE_ADDRESS__)
#define BORVEK_READER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BORVEK_READER_ASAN 1
#endif
#endif

#ifdef BORVEK_READER_ASAN
// Without an address-space limit in these builds, a library's allocation too
// large for the reader is failed, as the limit would fail it, rather than
// ending the reader.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=2048"; }
#endif

int main(int argc, char** argv) { return platform::RunSpreadsheetReaderProgram(argc, argv); }
