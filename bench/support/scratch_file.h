#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zr5::bench {

// A file of these bytes in a fresh folder under /tmp, which the benchmark removes when it is
// done; an empty path when none could be written.
inline std::string WriteScratchFile(const std::string& name,
                                    const std::vector<std::uint8_t>& bytes) {
    char directory[] = "/tmp/zr5-benchmark-XXXXXX";
    if (mkdtemp(directory) == nullptr) {
        return {};
    }
    const std::string path = std::string(directory) + "/" + name;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file ? path : std::string();
}

inline void RemoveScratchFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ignored);
}

}  // namespace zr5::bench
