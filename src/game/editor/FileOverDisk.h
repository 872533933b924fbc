// FileOverDisk: the disk as the content reader sees it, with one file's text replaced by a text
// held in memory, so an edited wave is read and checked with the rest of its folder before it
// is written. Writes go to the disk untouched.
#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/FileSystem.h"

namespace pellimo::editor {

class FileOverDisk : public engine::FileSystem {
public:
    FileOverDisk(std::filesystem::path path, std::string text, engine::FileSystem& disk = engine::RealFileSystem());

    engine::FileKind Kind(const std::filesystem::path& path) override;
    int Size(const std::filesystem::path& path, std::uintmax_t& size) override;
    int ReadFile(const std::filesystem::path& path, std::string& out) override;
    std::vector<std::string> List(const std::filesystem::path& folder) override;
    int CreateFolders(const std::filesystem::path& folder) override { return disk_.CreateFolders(folder); }
    int CreateNew(const std::filesystem::path& path, int& handle) override { return disk_.CreateNew(path, handle); }
    int Write(int handle, const char* data, size_t size, size_t& written) override {
        return disk_.Write(handle, data, size, written);
    }
    int Sync(int handle) override { return disk_.Sync(handle); }
    int Close(int handle) override { return disk_.Close(handle); }
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return disk_.Rename(from, to);
    }
    int SyncFolder(const std::filesystem::path& folder) override { return disk_.SyncFolder(folder); }
    int Remove(const std::filesystem::path& path) override { return disk_.Remove(path); }

private:
    bool IsTheFile(const std::filesystem::path& path) const;

    std::filesystem::path path_;  // lexically normal
    std::string text_;
    engine::FileSystem& disk_;
};

}  // namespace pellimo::editor
