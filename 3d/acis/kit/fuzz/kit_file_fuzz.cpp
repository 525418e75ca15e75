// libFuzzer entry for the solid file's reader: clang, -DZV_FUZZ=ON; run with the tests' corpus.
#include "../tests/kit_file_fuzz.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzz_one(std::string(reinterpret_cast<const char*>(data), size))) std::abort();
    return 0;
}
