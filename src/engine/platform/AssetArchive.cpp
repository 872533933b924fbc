// Asset archives on libzip: reading (checks before every allocation), decoding and writing.
#include "engine/platform/AssetArchive.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <system_error>

#include "engine/render/PngFile.h"

namespace engine {
namespace {

// Turns zip archives of meshes, materials and pictures into objects in memory, and writes such
// archives. Open and OpenMemory take a libzip handle and go straight to ReadManifest, which checks
// the entry names and fills entries_. LoadAll later walks that list: ReadEntry fetches an entry's
// bytes and Decode turns them into an object, both charging one running byte count through Spend
// before they allocate. ArchiveWriter goes the other way, encoding items as they are added and
// handing them to libzip in Write. The mesh and material encoders and decoders mirror each other,
// so a change to one form must be made on both sides.
constexpr char kManifest[] = "manifest.json";
constexpr char kMeshMagic[4] = {'P', 'M', 'S', 'H'};
constexpr uint32_t kMeshVersion = 1;
constexpr size_t kMeshHeader = 16;
constexpr size_t kVertexBytes = 8 * sizeof(float);
// The packer's fixed entry time (2026-01-01 00:00 UTC), so identical inputs give identical zips.
constexpr time_t kFixedTime = 1767225600;

// The inverse of ArchiveObjectKindName, whose text ArchiveWriter puts in the manifest: a new kind
// must be added to both. The match is exact, so "Mesh" gives nullopt and ReadManifest refuses the
// archive.
std::optional<ArchiveObjectKind> KindFromName(std::string_view name) {
    if (name == "mesh") return ArchiveObjectKind::MESH;
    if (name == "material") return ArchiveObjectKind::MATERIAL;
    if (name == "picture") return ArchiveObjectKind::PICTURE;
    return std::nullopt;
}

// Absolute, drive-letter, backslash and climbing names could point outside any folder an
// archive is ever unpacked into: the whole archive is refused.
bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    // Covers "C:/x" and also the drive-relative "C:x", which has no slash to give it away.
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    // Compares whole segments: "a/../b" splits into "a", ".." and "b" and is refused, while "a..b"
    // is one harmlessly dotted segment and passes. The bound is <= so that the text after the last
    // slash, even when empty, gets its turn; start then becomes size + 1 and ends the loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

uint32_t ReadU32(const unsigned char* p) {
    // Each byte is widened before shifting; left as int, a top byte of 0x80 or more would shift
    // into the sign bit. Going byte by byte also frees p from alignment and the host's byte order.
    // Bytes 01 02 00 00 give 0x0201 = 513.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void AppendU32(std::string& out, uint32_t v) {
    // Low byte first, the order ReadU32 expects: 513 becomes 01 02 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void AppendFloat(std::string& out, float f) {
    uint32_t bits;
    // Copies the bit pattern rather than converting the value, so a float comes back from
    // ReadFloat bit for bit.
    std::memcpy(&bits, &f, sizeof bits);
    AppendU32(out, bits);
}

float ReadFloat(const unsigned char* p) {
    uint32_t bits = ReadU32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string EntryFileName(size_t index, const std::string& name, ArchiveObjectKind kind) {
    std::string safe;
    // Slashes, dots, colons and spaces all become '_', so an object name cannot add path segments
    // to the entry. The cast is needed because std::isalnum is undefined for negative char values.
    for (char c : name) safe.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_');
    const char* ext = kind == ArchiveObjectKind::MESH ? ".mesh" : kind == ArchiveObjectKind::MATERIAL ? ".json" : ".png";
    // The index keeps entries apart when two names reduce to the same text. Item 3, a mesh named
    // "Red hat!", becomes "objects/3-Red_hat_.mesh"; the manifest still carries the exact name.
    return "objects/" + std::to_string(index) + "-" + safe + ext;
}

}  // namespace

namespace {

// The length of the well-formed UTF-8 sequence of a printable character at the start of `text`
// (shortest form, no surrogate, at most U+10FFFF), or 0.
size_t PrintableUtf8Length(std::string_view text) {
    // Reads byte 0 without a length check, so the caller must pass text that is not empty.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead >= 0x20 && lead < 0x7F) return 1;
    size_t length = 0;
    uint32_t code = 0;
    // Leads 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 only codes past
    // U+10FFFF, so they fall through to 0, as do stray continuation bytes and control characters.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
    else return 0;
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC,
        // and gives length 3.
        code = code << 6 | (byte(i) & 0x3F);
    }
    // Indexed by length: the smallest code that needs that many bytes. E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong.
    const uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < lowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    if (code < 0xA0) return 0;  // the C1 controls
    return length;
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t length = PrintableUtf8Length(text);
        if (length > 0) {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        // Only one byte is escaped before trying again, so a valid character right after a broken
        // sequence is still kept. A newline, 0x0A, comes out as the four characters \x0a.
        static const char hex[] = "0123456789abcdef";
        const unsigned char b = static_cast<unsigned char>(text.front());
        out += "\\x";
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 0xF]);
        text.remove_prefix(1);
    }
    return out;
}

}  // namespace

std::string ArchiveErrorLine(const std::string& file, const std::string& entry, const std::string& fault) {
    return Printable(file) + ": " + (entry.empty() ? std::string("-") : Printable(entry)) + ": " + Printable(fault);
}

const char* ArchiveObjectKindName(ArchiveObjectKind kind) {
    switch (kind) {
    case ArchiveObjectKind::MESH: return "mesh";
    case ArchiveObjectKind::MATERIAL: return "material";
    case ArchiveObjectKind::PICTURE: return "picture";
    }
    return "?";
}

// --- Reading ---------------------------------------------------------------------------------

AssetArchive AssetArchive::Open(const std::string& path, const ArchiveLimits& limits) {
    std::error_code ec;
    // With the error code overload, a failed lookup returns false instead of throwing a filesystem
    // exception, so directories and unreachable paths are also reported as "missing".
    if (!std::filesystem::is_regular_file(path, ec)) throw ArchiveError(path, "", "missing");
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip) {
        throw ArchiveError(path, "", code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS
                                         ? "not a zip archive (or truncated)"
                                         : ZipErrorText(code));
    }
    // From here the handle belongs to `archive`: if ReadManifest throws, its destructor closes the
    // zip.
    AssetArchive archive;
    archive.label_ = path;
    archive.limits_ = limits;
    archive.zip_ = zip;
    archive.ReadManifest();
    return archive;
}

AssetArchive AssetArchive::OpenMemory(std::string_view bytes, const std::string& label,
                                      const ArchiveLimits& limits) {
    AssetArchive archive;
    archive.label_ = label;
    archive.limits_ = limits;
    // libzip borrows these bytes (the 0 passed as freep below), so they must live as long as zip_.
    // Holding the string through a shared_ptr keeps its address fixed when the archive is moved; a
    // short string stored as a direct member would take its characters along to the new object.
    archive.buffer_ = std::make_shared<std::string>(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.buffer_->data(), archive.buffer_->size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw ArchiveError(label, "", "cannot read");
    }
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        // zip_open_from_source takes over the source only when it succeeds, so on failure it is
        // freed here. The code is read out before the error object is finished.
        zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        throw ArchiveError(label, "", code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS
                                          ? "not a zip archive (or truncated)"
                                          : ZipErrorText(code));
    }
    zip_error_fini(&error);
    archive.zip_ = zip;
    archive.ReadManifest();
    return archive;
}

// The members start from their defaults, so the Close inside the assignment finds a null zip_ and
// does nothing.
AssetArchive::AssetArchive(AssetArchive&& other) noexcept { *this = std::move(other); }

AssetArchive& AssetArchive::operator=(AssetArchive&& other) noexcept {
    if (this != &other) {
        // Must come before buffer_ is replaced: the zip being closed may still refer to the old
        // bytes.
        Close();
        label_ = std::move(other.label_);
        limits_ = other.limits_;
        entries_ = std::move(other.entries_);
        buffer_ = std::move(other.buffer_);
        zip_ = other.zip_;
        // Leaves a single owner; otherwise both destructors would discard the same handle.
        other.zip_ = nullptr;
    }
    return *this;
}

AssetArchive::~AssetArchive() { Close(); }

void AssetArchive::Close() {
    // zip_discard frees the handle without writing anything. Nulling zip_ makes a second Close
    // harmless and is what IsOpen and ReadEntry test. label_ and entries_ stay, so Entries() still
    // answers after closing.
    if (zip_) zip_discard(zip_);
    zip_ = nullptr;
}

void AssetArchive::ReadManifest() {
    // Every name in the zip is checked, listed or not: one bad name refuses the whole archive.
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Raw names are the stored bytes without conversion. The lookups below and in ReadEntry
        // use the same flag, so the name checked is the name matched.
        const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!name) throw ArchiveError(label_, "#" + std::to_string(i), "unreadable entry name");
        if (!IsSafeEntryName(name)) throw ArchiveError(label_, name, "unsafe entry name (absolute or with ..)");
    }
    // No running count is passed, so the manifest answers only to its own cap and does not use up
    // LoadAll's total.
    const std::string text = ReadEntry(kManifest, limits_.maxManifestBytes);
    // The false turns off parse exceptions; bad JSON comes back as a discarded value, tested next.
    // The order of those tests matters, since operator[] on a const object requires the key to
    // exist.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
        throw ArchiveError(label_, kManifest, "unparsable manifest (want {\"objects\": [...]})");
    }
    const auto& objects = json["objects"];
    if (objects.size() > limits_.maxObjects) throw ArchiveError(label_, kManifest, "too many objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        const auto& o = objects[i];
        // Names the faulty item by position, as in "manifest.json objects[2]", because its own
        // name may be what is missing.
        const std::string where = std::string(kManifest) + " objects[" + std::to_string(i) + "]";
        if (!o.is_object() || !o.contains("name") || !o["name"].is_string() || !o.contains("kind") ||
            !o["kind"].is_string() || !o.contains("entry") || !o["entry"].is_string()) {
            throw ArchiveError(label_, where, "unparsable manifest (want name, kind and entry texts)");
        }
        const auto kind = KindFromName(o["kind"].get<std::string>());
        if (!kind) throw ArchiveError(label_, where, "unknown kind \"" + o["kind"].get<std::string>() + "\"");
        const std::string entry = o["entry"].get<std::string>();
        // Runs before the lookup so that a climbing name is reported as unsafe rather than as
        // absent.
        if (!IsSafeEntryName(entry)) throw ArchiveError(label_, entry, "unsafe entry name (absolute or with ..)");
        if (zip_name_locate(zip_, entry.c_str(), ZIP_FL_ENC_RAW) < 0) throw ArchiveError(label_, entry, "absent entry");
        // Neither object names nor entries have to be unique. Two objects may share one zip entry,
        // which is then read, decoded and charged once for each.
        entries_.push_back({o["name"].get<std::string>(), *kind, entry});
    }
}

void AssetArchive::Spend(const std::string& entry, uint64_t bytes, uint64_t& spent) const {
    // Compares with what is left instead of adding first, so a huge size cannot wrap around; the
    // min keeps the subtraction from going below zero. With a cap of 100 and 90 spent, 10 more
    // passes and 11 throws. `spent` grows only when the charge is accepted.
    if (bytes > limits_.maxTotalBytes - std::min(spent, limits_.maxTotalBytes)) {
        throw ArchiveError(label_, entry, "the archive's objects take more than its cap of " +
                                              std::to_string(limits_.maxTotalBytes) + " bytes");
    }
    spent += bytes;
}

std::string AssetArchive::ReadEntry(const std::string& entry, uint64_t cap, uint64_t* spent) const {
    if (!zip_) throw ArchiveError(label_, entry, "archive is closed");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip_, entry.c_str(), ZIP_FL_ENC_RAW, &stat) != 0) throw ArchiveError(label_, entry, "absent entry");
    // libzip marks which stat fields it filled in; the size is meaningful only with this bit set,
    // and everything below relies on it.
    if (!(stat.valid & ZIP_STAT_SIZE)) throw ArchiveError(label_, entry, "entry has no size");
    if (stat.size > cap) {
        throw ArchiveError(label_, entry, "entry of " + std::to_string(stat.size) + " bytes is over its cap of " +
                                              std::to_string(cap));
    }
    // Charged after the entry's own cap but before the string is allocated, so a refused load
    // never takes the memory.
    if (spent) Spend(entry, stat.size, *spent);
    zip_file_t* file = zip_fopen(zip_, entry.c_str(), ZIP_FL_ENC_RAW);
    if (!file) throw ArchiveError(label_, entry, zip_strerror(zip_));
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    size_t got = 0;
    // Read until the end is reported: a bad CRC shows only on the read after the last byte.
    for (;;) {
        // Once the buffer is full, the loop asks for one more byte into scratch. A result of 0 is
        // the normal end, a negative one is a late error such as the CRC, and a byte actually
        // delivered means the entry is longer than recorded. An empty entry goes straight to this
        // probe.
        char scratch[1];
        char* dst = got < bytes.size() ? bytes.data() + got : scratch;
        const zip_uint64_t want = got < bytes.size() ? bytes.size() - got : 1;
        const zip_int64_t n = zip_fread(file, dst, want);
        if (n < 0) {
            // The message belongs to the file handle, so it is copied before zip_fclose.
            const std::string why = zip_file_strerror(file);
            zip_fclose(file);
            throw ArchiveError(label_, entry, why.find("CRC") != std::string::npos ? "bad CRC" : why);
        }
        if (n == 0) break;
        if (got >= bytes.size()) {
            zip_fclose(file);
            throw ArchiveError(label_, entry, "entry is longer than its recorded size");
        }
        got += static_cast<size_t>(n);
    }
    zip_fclose(file);
    // The stream ended early without an error, leaving zero padding at the tail of `bytes`.
    if (got != bytes.size()) throw ArchiveError(label_, entry, "truncated entry");
    return bytes;
}

std::vector<ArchiveObject> AssetArchive::LoadAll() const {
    std::vector<ArchiveObject> objects;
    objects.reserve(entries_.size());
    // One count for the whole load, starting afresh on each call, so loading twice does not
    // exhaust the cap.
    uint64_t spent = 0;
    // ReadEntry finishes before Decode's body starts, so the entry's bytes are charged before its
    // pixels. If either throws, the objects decoded so far are dropped.
    for (const auto& info : entries_) objects.push_back(Decode(info, ReadEntry(info.entry, limits_.maxEntryBytes, &spent), spent));
    return objects;
}

ArchiveObject AssetArchive::Decode(const ArchiveEntryInfo& info, const std::string& bytes, uint64_t& spent) const {
    ArchiveObject object;
    object.name = info.name;
    object.kind = info.kind;
    switch (info.kind) {
    case ArchiveObjectKind::MESH:
        object.mesh = std::make_shared<ArchiveMesh>(DecodeArchiveMesh(bytes, label_, info.entry));
        break;
    case ArchiveObjectKind::MATERIAL:
        object.material = std::make_shared<ArchiveMaterial>(DecodeArchiveMaterial(bytes, label_, info.entry));
        break;
    case ArchiveObjectKind::PICTURE: {
        const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
        // stb_image takes an int length, so maxEntryBytes has to stay below 2 GiB; the default is
        // 16 MiB.
        const int length = static_cast<int>(bytes.size());
        int w = 0, h = 0, channels = 0;
        // The signature is compared first because stb_image also recognises other formats, such as
        // JPEG. The size test keeps memcmp inside the buffer.
        if (bytes.size() < 8 || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0 ||
            !stbi_info_from_memory(data, length, &w, &h, &channels)) {
            throw ArchiveError(label_, info.entry, "not a PNG picture");
        }
        if (w <= 0 || h <= 0 || w > limits_.maxPictureSide || h > limits_.maxPictureSide) {
            throw ArchiveError(label_, info.entry, "picture of " + std::to_string(w) + "x" + std::to_string(h) +
                                                       " is over its cap of " + std::to_string(limits_.maxPictureSide));
        }
        // Charges four bytes per pixel, on top of the PNG bytes ReadEntry already charged: 1024 x
        // 512 costs 2097152. Widening before the multiplication keeps it out of int range trouble.
        Spend(info.entry, static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4, spent);
        // The engine's PNG decoder also bounds what the pixel data inflates to before decoding.
        try {
            object.picture = std::make_shared<Image>(DecodePng(bytes, info.entry, limits_.maxPictureSide));
        } catch (const FormatError& e) {
            std::string why = e.what();
            // ArchiveError names the entry itself, so this lead-in is cut to avoid saying it
            // twice. It must match the decoder's wording exactly; if it does not, the message is
            // simply kept whole.
            const std::string prefix = "cannot read picture '" + info.entry + "': ";
            if (why.rfind(prefix, 0) == 0) why.erase(0, prefix.size());
            throw ArchiveError(label_, info.entry, "not a PNG picture: " + why);
        }
        break;
    }
    }
    return object;
}

// --- Entries ---------------------------------------------------------------------------------

ArchiveMesh DecodeArchiveMesh(std::string_view bytes, const std::string& file, const std::string& entry) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // The length is tested first, so the magic and the three header numbers are read only when all
    // 16 bytes are there.
    if (bytes.size() < kMeshHeader || std::memcmp(p, kMeshMagic, 4) != 0) throw ArchiveError(file, entry, "not a PMSH mesh");
    if (ReadU32(p + 4) != kMeshVersion) throw ArchiveError(file, entry, "mesh version " + std::to_string(ReadU32(p + 4)) + " unknown");
    const uint64_t vertexCount = ReadU32(p + 8);
    const uint64_t indexCount = ReadU32(p + 12);
    // Computed in 64 bits, where even the largest u32 counts cannot overflow. Three vertices and
    // three indices need 16 + 3 * 32 + 3 * 4 = 124 bytes. Requiring an exact match ties both
    // counts to bytes really present, which bounds the resizes below and keeps every read of v in
    // range.
    const uint64_t want = kMeshHeader + vertexCount * kVertexBytes + indexCount * 4;
    if (want != bytes.size()) {
        throw ArchiveError(file, entry, "mesh of " + std::to_string(vertexCount) + " vertices and " +
                                            std::to_string(indexCount) + " indices needs " + std::to_string(want) +
                                            " bytes, has " + std::to_string(bytes.size()));
    }
    if (indexCount % 3 != 0) throw ArchiveError(file, entry, "index count " + std::to_string(indexCount) + " is not a multiple of 3");
    ArchiveMesh mesh;
    mesh.vertices.resize(static_cast<size_t>(vertexCount));
    const unsigned char* v = p + kMeshHeader;
    for (auto& vertex : mesh.vertices) {
        float f[8];
        for (int i = 0; i < 8; ++i) f[i] = ReadFloat(v + 4 * i);
        vertex.position = {f[0], f[1], f[2]};
        vertex.normal = {f[3], f[4], f[5]};
        vertex.uv = {f[6], f[7]};
        // NaN and infinities are refused here, so no later user of the mesh has to expect them.
        for (float x : f) {
            if (!std::isfinite(x)) throw ArchiveError(file, entry, "mesh has a number that is not finite");
        }
        v += kVertexBytes;
    }
    mesh.indices.resize(static_cast<size_t>(indexCount));
    for (auto& index : mesh.indices) {
        index = ReadU32(v);
        // Valid indices run from 0 to vertexCount - 1; with no vertices, any index is refused. v
        // has moved past the last vertex, so it points at the indices.
        if (index >= vertexCount) {
            throw ArchiveError(file, entry, "index " + std::to_string(index) + " is past the mesh's " +
                                                std::to_string(vertexCount) + " vertices");
        }
        v += 4;
    }
    return mesh;
}

std::string EncodeArchiveMesh(const ArchiveMesh& mesh) {
    std::string out(kMeshMagic, 4);
    AppendU32(out, kMeshVersion);
    AppendU32(out, static_cast<uint32_t>(mesh.vertices.size()));
    AppendU32(out, static_cast<uint32_t>(mesh.indices.size()));
    for (const auto& v : mesh.vertices) {
        // This order is the file format: DecodeArchiveMesh reads the same eight floats back as
        // f[0] to f[7].
        for (float f : {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y}) {
            AppendFloat(out, f);
        }
    }
    for (uint32_t i : mesh.indices) AppendU32(out, i);
    return out;
}

ArchiveMaterial DecodeArchiveMaterial(std::string_view bytes, const std::string& file, const std::string& entry) {
    const auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw ArchiveError(file, entry, "material is not a JSON object");
    ArchiveMaterial material;
    // Fields missing from the JSON keep ArchiveMaterial's defaults. A key not handled here is an
    // error, so a misspelt "colour" is reported instead of quietly giving white, and a new field
    // needs a branch here before any archive may carry it.
    for (const auto& [key, value] : json.items()) {
        if (key == "color") {
            if (!value.is_array() || value.size() != 4) throw ArchiveError(file, entry + " color", "want [r, g, b, a]");
            for (int i = 0; i < 4; ++i) {
                // The type is tested before the value is fetched, because get<double>() throws
                // nlohmann's own exception on a non-number. Both ends, 0 and 1, are allowed.
                if (!value[i].is_number() || value[i].get<double>() < 0.0 || value[i].get<double>() > 1.0) {
                    throw ArchiveError(file, entry + " color", "components are numbers from 0 to 1");
                }
                material.color[i] = value[i].get<float>();
            }
        } else if (key == "texture") {
            if (!value.is_string()) throw ArchiveError(file, entry + " texture", "want the name of a picture");
            material.texture = value.get<std::string>();
        } else {
            throw ArchiveError(file, entry + " " + key, "unknown field");
        }
    }
    return material;
}

std::string EncodeArchiveMaterial(const ArchiveMaterial& material) {
    // ordered_json keeps keys in insertion order, so equal materials give equal text.
    nlohmann::ordered_json json;
    json["color"] = {material.color.r, material.color.g, material.color.b, material.color.a};
    if (!material.texture.empty()) json["texture"] = material.texture;
    return json.dump(2) + "\n";
}

// --- Writing ---------------------------------------------------------------------------------

void ArchiveWriter::AddMesh(const std::string& name, const ArchiveMesh& mesh) {
    // items_.size() is read before the push, so it is the new item's own position. The mesh is
    // encoded now, and later changes to it do not reach the archive.
    items_.push_back({{name, ArchiveObjectKind::MESH, EntryFileName(items_.size(), name, ArchiveObjectKind::MESH)},
                      EncodeArchiveMesh(mesh)});
}

void ArchiveWriter::AddMaterial(const std::string& name, const ArchiveMaterial& material) {
    items_.push_back({{name, ArchiveObjectKind::MATERIAL, EntryFileName(items_.size(), name, ArchiveObjectKind::MATERIAL)},
                      EncodeArchiveMaterial(material)});
}

void ArchiveWriter::AddPicture(const std::string& name, std::string png) {
    items_.push_back({{name, ArchiveObjectKind::PICTURE, EntryFileName(items_.size(), name, ArchiveObjectKind::PICTURE)},
                      std::move(png)});
}

void ArchiveWriter::Write(const std::string& path) const {
    nlohmann::ordered_json manifest;
    manifest["objects"] = nlohmann::ordered_json::array();
    for (const auto& item : items_) {
        manifest["objects"].push_back(
            {{"name", item.info.name}, {"kind", ArchiveObjectKindName(item.info.kind)}, {"entry", item.info.entry}});
    }
    // Has to stay alive until zip_close, because the zip source made from it does not copy.
    const std::string manifestText = manifest.dump(2) + "\n";

    int code = 0;
    // libzip writes the file only in zip_close. A failure before that discards the pending archive
    // and leaves an existing file at `path` as it was.
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) throw ArchiveError(path, "", "cannot create: " + ZipErrorText(code));
    auto add = [&](const std::string& entry, const std::string& bytes) {
        // The 0 means libzip neither copies nor frees the bytes; it reads them during zip_close,
        // while manifestText and items_ are still alive.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(zip, entry.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes the source over only on success, so a failed add frees it here.
            // The error text belongs to zip and is copied before the discard.
            if (source) zip_source_free(source);
            const std::string why = zip_strerror(zip);
            zip_discard(zip);
            throw ArchiveError(path, entry, "cannot add: " + why);
        }
        // Without this the entry would carry the current time and two equal builds would differ.
        zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), kFixedTime, 0);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    };
    add(kManifest, manifestText);
    for (const auto& item : items_) add(item.info.entry, item.bytes);
    if (zip_close(zip) != 0) {
        const std::string why = zip_strerror(zip);
        // A failed zip_close leaves the handle open, so it still has to be discarded, after its
        // message is copied.
        zip_discard(zip);
        throw ArchiveError(path, "", "cannot write: " + why);
    }
}

}  // namespace engine
