// Fuzz target: the bytes as a cosmetic archive, opened from memory and every object decoded.
// Bytes starting with "S\n" are the parts of an archive rather than a zip: the manifest's text,
// then entries as "<name>\n<bytes>", each part after a "\n--\n"; they are packed into a zip of
// stored entries with their right CRCs, so that mutations reach the manifest and the objects
// instead of failing the CRC check. Any other bytes are the zip itself. The
// reader returns its objects or its own ArchiveError, one line starting with the archive's name;
// the objects are what the manifest lists, each with the payload of its kind and within the
// limits (indices inside their mesh, pictures within their side, colours from 0 to 1); and a load
// writes nothing to disk: the kernel's count of the bytes this process sent towards storage
// (/proc/self/io's write_bytes, counted as pages are dirtied) does not move. (Its count of write
// calls would: the sanitizers probe memory through a pipe of their own.)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/platform/AssetArchive.h"
#include "FuzzSupport.h"

namespace {

uint32_t Crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A zip of stored entries: local headers with their data, the central directory, its end.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string zip, directory;
    for (const auto& [name, bytes] : entries) {
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        const uint32_t crc = Crc32(bytes);
        const uint32_t length = static_cast<uint32_t>(bytes.size());
        const uint32_t nameLength = static_cast<uint32_t>(name.size());
        Put32(zip, 0x04034b50);
        for (uint32_t v : {20u, 0u, 0u, 0u, 0u}) Put16(zip, v);  // version, flags, stored, time, date
        for (uint32_t v : {crc, length, length}) Put32(zip, v);
        Put16(zip, nameLength);
        Put16(zip, 0);
        zip += name;
        zip += bytes;
        Put32(directory, 0x02014b50);
        for (uint32_t v : {20u, 20u, 0u, 0u, 0u, 0u}) Put16(directory, v);
        for (uint32_t v : {crc, length, length}) Put32(directory, v);
        for (uint32_t v : {nameLength, 0u, 0u, 0u, 0u}) Put16(directory, v);  // name, extra, comment, disk, attributes
        Put32(directory, 0);
        Put32(directory, offset);
        directory += name;
    }
    const uint32_t directoryOffset = static_cast<uint32_t>(zip.size());
    zip += directory;
    Put32(zip, 0x06054b50);
    for (uint32_t v : {0u, 0u, static_cast<uint32_t>(entries.size()), static_cast<uint32_t>(entries.size())}) Put16(zip, v);
    Put32(zip, static_cast<uint32_t>(directory.size()));
    Put32(zip, directoryOffset);
    Put16(zip, 0);
    return zip;
}

// The zip the bytes stand for: the bytes themselves, or the archive their parts describe.
std::string ZipOf(std::string_view bytes) {
    if (bytes.substr(0, 2) != "S\n") return std::string(bytes);
    constexpr std::string_view kNext = "\n--\n";
    std::vector<std::pair<std::string, std::string>> entries;
    size_t start = 2;
    while (start <= bytes.size()) {
        size_t end = bytes.find(kNext, start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view part = bytes.substr(start, end - start);
        if (entries.empty()) {
            entries.emplace_back("manifest.json", std::string(part));
        } else {
            const size_t newline = std::min(part.find('\n'), part.size());
            entries.emplace_back(std::string(part.substr(0, newline)),
                                 std::string(part.substr(std::min(newline + 1, part.size()))));
        }
        start = end + kNext.size();
    }
    return StoredZip(entries);
}

// The bytes this process has sent towards storage so far (-1 where the kernel does not count them).
long long StorageWrites() {
    std::FILE* io = std::fopen("/proc/self/io", "r");
    if (!io) return -1;
    char line[128];
    long long calls = -1;
    while (std::fgets(line, sizeof line, io)) {
        if (std::sscanf(line, "write_bytes: %lld", &calls) == 1) break;
    }
    std::fclose(io);
    return calls;
}

void CheckObjects(const engine::AssetArchive& archive, const std::vector<engine::ArchiveObject>& objects,
                  const engine::ArchiveLimits& limits) {
    FUZZ_REQUIRE(objects.size() == archive.Entries().size(), "objects other than the manifest lists");
    for (size_t i = 0; i < objects.size(); ++i) {
        const engine::ArchiveObject& o = objects[i];
        FUZZ_REQUIRE(o.name == archive.Entries()[i].name && o.kind == archive.Entries()[i].kind,
                     "an object out of the manifest's order");
        const int payloads = (o.mesh != nullptr) + (o.material != nullptr) + (o.picture != nullptr);
        FUZZ_REQUIRE(payloads == 1, "an object with other than one payload");
        switch (o.kind) {
        case engine::ArchiveObjectKind::MESH:
            FUZZ_REQUIRE(o.mesh && o.mesh->indices.size() % 3 == 0, "a mesh of broken triangles");
            for (uint32_t index : o.mesh->indices)
                FUZZ_REQUIRE(index < o.mesh->vertices.size(), "an index past its mesh's vertices");
            for (const auto& v : o.mesh->vertices) {
                for (float f : {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y})
                    FUZZ_REQUIRE(std::isfinite(f), "a mesh number that is not finite");
            }
            break;
        case engine::ArchiveObjectKind::MATERIAL:
            FUZZ_REQUIRE(o.material != nullptr, "a material object without its material");
            for (int c = 0; c < 4; ++c)
                FUZZ_REQUIRE(o.material->color[c] >= 0.0f && o.material->color[c] <= 1.0f, "a colour outside 0..1");
            break;
        case engine::ArchiveObjectKind::PICTURE:
            FUZZ_REQUIRE(o.picture != nullptr, "a picture object without its picture");
            FUZZ_REQUIRE(o.picture->Width() > 0 && o.picture->Height() > 0 && o.picture->Width() <= limits.maxPictureSide &&
                             o.picture->Height() <= limits.maxPictureSide,
                         "a picture beyond its side");
            FUZZ_REQUIRE(o.picture->Rgba().size() == size_t(o.picture->Width()) * size_t(o.picture->Height()) * 4,
                         "a picture's pixels disagree with its size");
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog log;
    const engine::ArchiveLimits limits;
    const std::string label = "fuzz.zip";
    const long long writesBefore = StorageWrites();
    try {
        engine::AssetArchive archive = engine::AssetArchive::OpenMemory(ZipOf(fuzz::Bytes(data, size)), label, limits);
        const std::vector<engine::ArchiveObject> objects = archive.LoadAll();
        archive.Close();
        CheckObjects(archive, objects, limits);
    } catch (const engine::ArchiveError& e) {
        const std::string message = e.what();
        FUZZ_REQUIRE(message.rfind(label + ": ", 0) == 0, "an error not naming the archive: " + message);
        FUZZ_REQUIRE(message.find('\n') == std::string::npos, "an error of more than one line: " + message);
    } catch (const std::exception& e) {
        fuzz::Finding(std::string("an exception that is not the reader's own: ") + e.what());
    }
    FUZZ_REQUIRE(writesBefore < 0 || StorageWrites() == writesBefore, "a load wrote to a disk");
    FUZZ_REQUIRE(log.errors == 0 && log.warnings == 0, "the reader logged instead of throwing");
    return 0;
}
