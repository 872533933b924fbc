// A throw-away copy of the shipped content folder that a test breaks on purpose (edit one JSON
// file, or write one file's text), removed when the test ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

inline const std::filesystem::path kShippedContent = std::filesystem::path(PELLIMO_SOURCE_DIR) / "content";

class ContentCopy {
public:
    explicit ContentCopy(const std::string& tag = "content")
        : dir_(std::filesystem::temp_directory_path() / ("pellimo_" + tag + "_" + std::to_string(getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(kShippedContent, dir_, std::filesystem::copy_options::recursive);
    }
    ~ContentCopy() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    // Reads `rel` as JSON, lets `edit` change it, writes it back.
    void Edit(const std::string& rel, const std::function<void(nlohmann::ordered_json&)>& edit) const {
        nlohmann::ordered_json json;
        {
            std::ifstream in(dir_ / rel);
            json = nlohmann::ordered_json::parse(in);
        }
        edit(json);
        Write(rel, json.dump(2));
    }
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream out(dir_ / rel, std::ios::trunc);
        out << text;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace testsupport
