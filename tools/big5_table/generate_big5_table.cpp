// Prints the C++ header of the Big5 table: for every double-byte sequence the one character code
// page 950 decodes it to, or 0 where the bytes are escaped instead.

#include <cstdio>
#include <stdexcept>
#include <string>

#include "big5_table_source.h"

int main() {
    try {
        const std::string source = zr5::Big5TableSource();
        if (std::fwrite(source.data(), 1, source.size(), stdout) != source.size() ||
            std::fflush(stdout) != 0) {
            std::perror("generate_big5_table: standard output");
            return 1;
        }
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "generate_big5_table: %s\n", error.what());
        return 1;
    }
    return 0;
}
