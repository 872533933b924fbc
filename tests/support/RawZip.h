// A zip of entries written as given (names unchecked, stored by default): the archives the packer
// would never make, for the tests of the archive reader and of the game meeting them.
#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline void WriteRawZip(const std::filesystem::path& path,
                        const std::vector<std::pair<std::string, std::string>>& entries,
                        zip_int32_t method = ZIP_CM_STORE) {
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << name;
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), method, 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

}  // namespace testsupport
