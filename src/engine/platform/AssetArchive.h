// Asset archives: the zip files of the cosmetic content (one per skin, per shape and per icon
// pack), read with libzip. An archive holds "manifest.json", the ordered list of its objects
// (name, kind, entry), and one entry per object: a mesh in the small binary form below, a
// material as JSON, a picture as PNG. Everything is read into memory when the archive is loaded,
// so objects outlive the closed archive; nothing is extracted to disk.
//
// Every fault is an ArchiveError whose message is one line "<file>: <entry>: <fault>": a missing
// file, not a zip (truncated and empty files included), a bad CRC, an unparsable manifest, an
// entry the manifest names that is absent, an entry name that is absolute or climbs with ".."
// (the whole archive is refused), an entry or PNG over its size cap (checked before reading or
// decoding), a load over its total cap, pixel data that inflates past its picture, mesh counts that disagree with its size, indices past its vertices.
//
// Mesh entries ("PMSH" form, little-endian): magic "PMSH", u32 version (1), u32 vertex count,
// u32 index count, then per vertex 8 floats (position xyz, normal xyz, uv), then the u32 indices
// (a multiple of 3).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Image.h"
#include "engine/core/Math.h"

struct zip;  // libzip's archive handle

namespace engine {

// The one line "<file>: <entry>: <fault>" (entry "-" when none). Names and decoder messages come
// from the archive's own bytes: control characters and bytes that are not UTF-8 are written as
// \xNN, so the line stays one printable line.
std::string ArchiveErrorLine(const std::string& file, const std::string& entry, const std::string& fault);

class ArchiveError : public FormatError {
public:
    ArchiveError(const std::string& file, const std::string& entry, const std::string& fault)
        : FormatError(ArchiveErrorLine(file, entry, fault)) {}
};

enum class ArchiveObjectKind { MESH, MATERIAL, PICTURE };

// "mesh", "material", "picture".
const char* ArchiveObjectKindName(ArchiveObjectKind kind);

struct ArchiveVertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector2 uv{0.0f};
};

struct ArchiveMesh {
    std::vector<ArchiveVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from their normals' side
};

// A material entry: {"color": [r, g, b, a], "texture": "<picture name>"}; both optional
// (white, untextured). The texture names a picture object of the same archive.
struct ArchiveMaterial {
    Vector4 color{1.0f};
    std::string texture;  // empty: none
};

// One object of an archive, in the manifest's order. Exactly one of the payloads is set, the one
// of `kind`.
struct ArchiveObject {
    std::string name;
    ArchiveObjectKind kind = ArchiveObjectKind::MESH;
    std::shared_ptr<const ArchiveMesh> mesh;
    std::shared_ptr<const ArchiveMaterial> material;
    std::shared_ptr<const Image> picture;  // row 0 at the bottom, as textures are addressed
};

struct ArchiveEntryInfo {
    std::string name;
    ArchiveObjectKind kind = ArchiveObjectKind::MESH;
    std::string entry;  // the zip entry holding it
};

struct ArchiveLimits {
    uint64_t maxEntryBytes = 16u << 20;    // uncompressed, from the central directory
    uint64_t maxManifestBytes = 1u << 20;
    int maxPictureSide = 4096;             // pixels, from the PNG header before decoding
    size_t maxObjects = 4096;
    // Everything one LoadAll reads and decodes: the entries' bytes and the pictures' pixels, each
    // added before it is allocated (a manifest may list one small entry thousands of times).
    uint64_t maxTotalBytes = 64u << 20;
};

class AssetArchive {
public:
    // Opens the zip at `path` and reads its manifest. Throws ArchiveError.
    static AssetArchive Open(const std::string& path, const ArchiveLimits& limits = {});
    // The same over bytes in memory (`label` names it in errors); the bytes are copied.
    static AssetArchive OpenMemory(std::string_view bytes, const std::string& label,
                                   const ArchiveLimits& limits = {});

    AssetArchive(AssetArchive&&) noexcept;
    AssetArchive& operator=(AssetArchive&&) noexcept;
    ~AssetArchive();

    const std::string& Label() const { return label_; }
    const std::vector<ArchiveEntryInfo>& Entries() const { return entries_; }
    // Reads and decodes every object, in order. Throws ArchiveError (the archive stays usable).
    std::vector<ArchiveObject> LoadAll() const;
    // Releases the zip; objects already loaded stay valid. Loading after closing throws.
    void Close();
    bool IsOpen() const { return zip_ != nullptr; }

private:
    AssetArchive() = default;
    void ReadManifest();
    // `spent`: the bytes this load has taken so far, raised by the entry's size (within
    // maxTotalBytes) before it is read.
    std::string ReadEntry(const std::string& entry, uint64_t cap, uint64_t* spent = nullptr) const;
    ArchiveObject Decode(const ArchiveEntryInfo& info, const std::string& bytes, uint64_t& spent) const;
    void Spend(const std::string& entry, uint64_t bytes, uint64_t& spent) const;

    std::string label_;
    ArchiveLimits limits_;
    std::vector<ArchiveEntryInfo> entries_;
    std::shared_ptr<std::string> buffer_;  // backing bytes of an archive opened from memory
    ::zip* zip_ = nullptr;
};

// Decoding of single entries, shared by the reader, the packer and the tests. `where` names the
// archive and entry in errors ("file: entry").
ArchiveMesh DecodeArchiveMesh(std::string_view bytes, const std::string& file,
                              const std::string& entry);
std::string EncodeArchiveMesh(const ArchiveMesh& mesh);
ArchiveMaterial DecodeArchiveMaterial(std::string_view bytes, const std::string& file,
                                      const std::string& entry);
std::string EncodeArchiveMaterial(const ArchiveMaterial& material);

// Builds an archive, as the packer does: objects in the order added; identical inputs give
// identical bytes (fixed times, stored order).
class ArchiveWriter {
public:
    void AddMesh(const std::string& name, const ArchiveMesh& mesh);
    void AddMaterial(const std::string& name, const ArchiveMaterial& material);
    // `png`: the PNG file's bytes.
    void AddPicture(const std::string& name, std::string png);
    // Writes the zip to `path` (replacing it). Throws ArchiveError on failure.
    void Write(const std::string& path) const;

private:
    struct Item {
        ArchiveEntryInfo info;
        std::string bytes;
    };
    std::vector<Item> items_;
};

}  // namespace engine
