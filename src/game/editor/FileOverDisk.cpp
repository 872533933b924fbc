// FileOverDisk: one file answered from memory, the rest from the disk.
#include "game/editor/FileOverDisk.h"

#include <algorithm>

namespace pellimo::editor {

// Normalised once here, because IsTheFile() and List() compare against this form.
FileOverDisk::FileOverDisk(std::filesystem::path path, std::string text, engine::FileSystem& disk)
    : path_(path.lexically_normal()), text_(std::move(text)), disk_(disk) {}

// Compares spelling only, without asking the disk: "waves/./A.json" matches "waves/A.json", but an
// absolute path does not match a relative one.
bool FileOverDisk::IsTheFile(const std::filesystem::path& path) const { return path.lexically_normal() == path_; }

// The held file counts as regular even when the disk has no such file yet.
engine::FileKind FileOverDisk::Kind(const std::filesystem::path& path) {
    return IsTheFile(path) ? engine::FileKind::REGULAR : disk_.Kind(path);
}

int FileOverDisk::Size(const std::filesystem::path& path, std::uintmax_t& size) {
    if (!IsTheFile(path)) return disk_.Size(path, size);
    size = text_.size();
    return 0;
}

int FileOverDisk::ReadFile(const std::filesystem::path& path, std::string& out) {
    if (!IsTheFile(path)) return disk_.ReadFile(path, out);
    out = text_;
    return 0;
}

std::vector<std::string> FileOverDisk::List(const std::filesystem::path& folder) {
    std::vector<std::string> names = disk_.List(folder);
    // A file not yet on disk must still be listed, or a reader that walks the folder would miss
    // it. The search keeps an existing name from appearing twice.
    if (folder.lexically_normal() == path_.parent_path()) {
        const std::string name = path_.filename().string();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

}  // namespace pellimo::editor
