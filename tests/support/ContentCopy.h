// A throw-away copy of the shipped content folder that a test changes on purpose (set fields of
// one JSON file, edit it, or write one file's text), removed when the test ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

inline const std::filesystem::path kShippedContent =
    std::filesystem::path(PELLIMO_SOURCE_DIR) / "content";

class ContentCopy {
  public:
    // A fresh folder of its own (`tag` only names it, for whoever finds one left behind).
    explicit ContentCopy(const std::string& tag = "content") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("pellimo-" + tag + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder " + pattern);
        dir_ = pattern;
        std::filesystem::copy(kShippedContent, dir_, std::filesystem::copy_options::recursive);
    }
    ~ContentCopy() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    // Reads `rel` (relative to the content folder) as JSON, lets `edit` change it, writes it back.
    void Edit(const std::string& rel,
              const std::function<void(nlohmann::ordered_json&)>& edit) const {
        nlohmann::ordered_json json;
        {
            std::ifstream in(dir_ / rel);
            json = nlohmann::ordered_json::parse(in);
        }
        edit(json);
        Write(rel, json.dump(2));
    }
    // Sets the top-level `fields` of the JSON file `rel`, keeping the others.
    void Patch(const std::string& rel, const nlohmann::json& fields) const {
        Edit(rel, [&fields](nlohmann::ordered_json& j) {
            for (const auto& [key, value] : fields.items()) j[key] = value;
        });
    }
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream out(dir_ / rel, std::ios::trunc);
        out << text;
    }

  private:
    std::filesystem::path dir_;
};

}  // namespace testsupport
