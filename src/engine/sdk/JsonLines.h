// JSON-lines files of the SDK stand-ins: one JSON object per line, appended with one write() per
// line so a crash never leaves half a line followed by another one. A file whose last line was
// torn by a crash is closed with a newline when it is opened again. Also the small JSON text
// helpers the stand-ins build their lines with (member order as written, no library on the path).
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace engine::sdk {

// Appends `text` as a JSON string literal (quotes, escapes of '"', '\\' and control characters).
void AppendJsonString(std::string& out, std::string_view text);
std::string JsonString(std::string_view text);

class JsonLinesFile {
  public:
    // Nothing is opened until the first line; `path`'s folder is created then.
    explicit JsonLinesFile(std::filesystem::path path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes `json` and a newline in one write. Safe from any thread. False after logging one
    // error naming the file (further failures are not logged again).
    bool Append(std::string_view json);
    int64_t LinesWritten() const { return lines_; }

  private:
    bool Open();

    std::filesystem::path path_;
    std::mutex mutex_;
    std::string buffer_;
    int fd_ = -1;
    bool failed_ = false;
    int64_t lines_ = 0;
};

// `<data>/sdk/<service>.jsonl`: the calls the game made on one stand-in, each a line
// {"call":NAME, ...members}. `members` is JSON text of further members without braces
// (",\"ready\":true"), empty for none.
class SdkCallLog {
  public:
    SdkCallLog(const std::filesystem::path& dataFolder, std::string_view service);
    void Record(std::string_view call, std::string_view members = {});
    const std::filesystem::path& Path() const { return file_.Path(); }

  private:
    JsonLinesFile file_;
};

}  // namespace engine::sdk
