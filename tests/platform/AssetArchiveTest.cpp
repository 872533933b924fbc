// Asset archives: a written archive reads back object for object, byte-identical run to run, and
// every kind of damaged or hostile archive is refused with one line naming file, entry and fault.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <functional>

#include <fstream>
#include <sstream>

#include "engine/platform/AssetArchive.h"
#include "support/RawZip.h"
#include "platform/TempFolder.h"

namespace {

using engine::ArchiveError;
using engine::ArchiveMesh;
using engine::AssetArchive;
using testing_support::TempFolder;

// Reads in binary so no byte is translated. A file that cannot be opened gives an empty string
// rather than an error, so callers that compare contents must check for that themselves.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be opened by the next one.
    std::ofstream(path, std::ios::binary) << bytes;
}

ArchiveMesh Triangle() {
    ArchiveMesh mesh;
    mesh.vertices = {{{0, 0, 0}, {0, 1, 0}, {0, 0}}, {{1, 0, 0}, {0, 1, 0}, {1, 0}}, {{0, 0, 1}, {0, 1, 0}, {0, 1}}};
    // The order is deliberately not ascending, so the read-back test would notice indices that
    // were sorted or renumbered.
    mesh.indices = {0, 2, 1};
    return mesh;
}

// A 2x1 PNG: red on the left, blue on the right.
std::string TwoPixelPng() {
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::string png;
    // The writer hands its output to the callback, which appends it to the string passed as
    // context. The last argument is the row stride: 2 pixels of 4 bytes make 8.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
        &png, 2, 1, 4, pixels, 8);
    return png;
}

using testsupport::WriteRawZip;

// The text is pasted in as raw JSON, so callers put the commas between objects themselves. An
// empty string gives a valid manifest that lists nothing.
std::string Manifest(const std::string& objects) { return "{\"objects\": [" + objects + "]}"; }

class AssetArchiveTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }
    // The order of the Add calls matters to the tests: the material is entry 0, the picture 1 and
    // the mesh 2. The picture's place also shows in its entry name, objects/1-skin_texture.png,
    // which the picture_over_cap case expects.
    std::string WriteGood(const std::string& name) const {
        engine::ArchiveWriter writer;
        writer.AddMaterial("Skin", {{0.2f, 0.4f, 0.6f, 1.0f}, "skin_texture"});
        writer.AddPicture("skin_texture", TwoPixelPng());
        writer.AddMesh("Bowl", Triangle());
        writer.Write(Path(name));
        return Path(name);
    }
    TempFolder folder_;
};

TEST_F(AssetArchiveTest, WrittenObjectsReadBackInOrderAndOutliveTheClosedArchive) {
    AssetArchive archive = AssetArchive::Open(WriteGood("ladleshape_bear"));
    ASSERT_EQ(archive.Entries().size(), 3u);
    EXPECT_EQ(archive.Entries()[0].name, "Skin");
    EXPECT_EQ(archive.Entries()[1].kind, engine::ArchiveObjectKind::PICTURE);
    // Loaded before Close() on purpose: the checks below then read the objects with the archive
    // already closed, while a second LoadAll() has to throw.
    auto objects = archive.LoadAll();
    archive.Close();
    EXPECT_THROW(archive.LoadAll(), ArchiveError);

    ASSERT_EQ(objects.size(), 3u);
    EXPECT_FLOAT_EQ(objects[0].material->color.g, 0.4f);
    EXPECT_EQ(objects[0].material->texture, "skin_texture");
    ASSERT_TRUE(objects[1].picture);
    // Fatal on failure, because the pixel at x = 1 read below exists only if the picture is 2
    // wide.
    ASSERT_EQ(objects[1].picture->Width(), 2);
    EXPECT_GT(objects[1].picture->GetPixel(0, 0).r, 0.9f);  // red left
    EXPECT_GT(objects[1].picture->GetPixel(1, 0).b, 0.9f);  // blue right
    ASSERT_TRUE(objects[2].mesh);
    EXPECT_EQ(objects[2].mesh->indices, (std::vector<uint32_t>{0, 2, 1}));
    EXPECT_FLOAT_EQ(objects[2].mesh->vertices[1].position.x, 1.0f);
    EXPECT_FLOAT_EQ(objects[2].mesh->vertices[2].uv.y, 1.0f);
}

TEST_F(AssetArchiveTest, ThePackerIsByteIdenticalRunToRun) {
    const std::string a = ReadFile(WriteGood("a"));
    const std::string b = ReadFile(WriteGood("b"));
    // ReadFile gives an empty string for an unreadable file, and two of those would compare equal.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(AssetArchiveTest, MemoryAndFileReadTheSame) {
    const std::string bytes = ReadFile(WriteGood("x"));
    // The archive is a temporary that is gone after this statement, so the objects have to stand
    // on their own. The second argument is the name that takes the place of a file path.
    auto objects = AssetArchive::OpenMemory(bytes, "x").LoadAll();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[2].mesh->vertices.size(), 3u);
}

// Each damaged archive, the entry its error names and a word of its fault. Opening and loading
// both count: some faults show only when the entry is read.
struct BadArchive {
    const char* label;
    // Writes the damaged archive to path. good is the path of an intact archive made by WriteGood,
    // for cases that start from a copy of one.
    std::function<void(const std::string& path, const std::string& good)> make;
    engine::ArchiveLimits limits;
    // The entry exactly as it stands in the message, or "-" when the fault lies with the file as a
    // whole.
    const char* entry;
    const char* fault;
};

// Encodes a mesh of default vertices whose indices are all 0, which is valid as long as there is a
// vertex. A nonzero extra appends that many zero bytes, so the length no longer agrees with the
// encoded mesh.
std::string MeshBytes(uint32_t vertices, uint32_t indices, size_t extra) {
    ArchiveMesh mesh;
    mesh.vertices.resize(vertices);
    mesh.indices.assign(indices, 0);
    std::string bytes = engine::EncodeArchiveMesh(mesh);
    bytes.resize(bytes.size() + extra, '\0');
    return bytes;
}

// Names the entry m.mesh but does not create it; a case that leaves the entry out gets the absent
// entry fault.
const std::string kMeshObject = R"({"name": "m", "kind": "mesh", "entry": "m.mesh"})";

// A manifest listing `entry` as a picture `times` times.
std::string PictureObjects(const std::string& entry, int times) {
    std::string objects;
    // A comma goes before each object but the first, so 0 times gives an empty list and 3 times
    // gives two commas.
    for (int i = 0; i < times; ++i)
        objects += (i ? "," : "") + std::string(R"({"name": "p", "kind": "picture", "entry": ")") + entry + "\"}";
    return Manifest(objects);
}

// A PNG of `side` x `side` transparent pixels (zeros compress to almost nothing).
std::string BlankPng(int side) {
    // The cast comes before the multiplication so the size is worked out in size_t, not int. A
    // side of 512 needs 512 * 512 * 4 = 1,048,576 bytes.
    const std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4, 0);
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
        &png, side, side, 4, pixels.data(), side * 4);
    return png;
}

// A 1x1 PNG whose pixel data inflates to 4000 bytes (one stored deflate block): a reader growing
// its buffer as it inflates takes whatever the data asks for.
std::string InflatingPng() {
    auto chunk = [](const std::string& type, const std::string& data) {
        std::string c;
        // PNG stores a chunk's length as four bytes, highest first, counting the data alone. The
        // 4011 bytes of IDAT data here become 00 00 0F AB.
        for (int shift : {24, 16, 8, 0}) c.push_back(static_cast<char>((data.size() >> shift) & 0xFF));
        return c + type + data + std::string(4, '\0');  // the reader skips chunk CRCs
    };
    // Width 1, height 1, 8 bits a channel, colour type 6 (RGBA), then three zero method bytes. The
    // explicit length 13 is needed because the text holds zero bytes, where the string would
    // otherwise end. Such a picture needs just 5 inflated bytes: one filter byte and one pixel.
    const std::string header("\0\0\0\1\0\0\0\1\x08\x06\0\0\0", 13);
    const uint16_t length = 4000;
    std::string data("\x78\x01\x01", 3);  // zlib header, the last block, stored
    // A stored block begins with its length and the complement of it, both low byte first: 4000 is
    // 0x0FA0, so the bytes are A0 0F 5F F0.
    for (uint16_t v : {length, static_cast<uint16_t>(~length)}) data += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    data += std::string(length, '\0');
    uint32_t a = 1, b = 0;
    // Zero bytes leave a at 1, and b grows by 1 for each of them, so b ends at 4000.
    for (int i = 0; i < length; ++i) b = (b + a) % 65521;  // Adler-32 of zeros
    // The checksum is written highest byte first with b ahead of a, which gives 0F A0 00 01.
    for (uint32_t v : {b >> 8, b, a >> 8, a}) data.push_back(static_cast<char>(v & 0xFF));
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data) + chunk("IEND", "");
}

// GoogleTest finds this by argument lookup, so it must stay in BadArchive's namespace. Failures
// then show the label instead of a dump of the struct's bytes.
void PrintTo(const BadArchive& bad, std::ostream* os) { *os << bad.label; }

class BadArchiveTest : public AssetArchiveTest, public ::testing::WithParamInterface<BadArchive> {};

TEST_P(BadArchiveTest, IsRefusedWithOneLineNamingFileEntryAndFault) {
    const BadArchive& bad = GetParam();
    const std::string good = WriteGood("good");
    const std::string path = Path(std::string("bad_") + bad.label);
    bad.make(path, good);
    try {
        // Open and LoadAll share one try, so a fault may show at either. An exception of another
        // type is not caught here and fails the test.
        AssetArchive::Open(path, bad.limits).LoadAll();
        FAIL() << bad.label << " was accepted";
    } catch (const ArchiveError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with path, entry and both separators, as in "<path>: t.json: ".
        EXPECT_EQ(message.rfind(path + ": " + bad.entry + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(bad.fault), std::string::npos) << message;
    }
}

// Each row gives label, make, limits, entry and fault in that order. Empty braces keep the default
// limits, and a designated initializer changes one limit and leaves the others at their defaults.
const BadArchive kBadArchives[] = {
    {"missing", [](const std::string&, const std::string&) {}, {}, "-", "missing"},
    {"not_a_zip", [](const std::string& p, const std::string&) { WriteFile(p, "just some text, no zip"); }, {}, "-",
     "not a zip"},
    {"empty", [](const std::string& p, const std::string&) { WriteFile(p, ""); }, {}, "-", "not a zip"},
    {"truncated",
     [](const std::string& p, const std::string& g) {
         const std::string bytes = ReadFile(g);
         // A zip's directory sits at its end, so the first half has lost it and the fault is
         // reported for the whole file, not for an entry.
         WriteFile(p, bytes.substr(0, bytes.size() / 2));
     },
     {}, "-", "not a zip"},
    {"bad_crc",
     [](const std::string& p, const std::string&) {
         const std::string payload = "PAYLOAD-PAYLOAD-PAYLOAD";
         // The manifest has to list t.json, so that loading reads the entry and comes upon the
         // changed byte.
         WriteRawZip(p, {{"manifest.json", Manifest(R"({"name": "t", "kind": "material", "entry": "t.json"})")},
                         {"t.json", payload}});
         std::string bytes = ReadFile(p);
         // Finding the payload in the file relies on WriteRawZip storing it uncompressed. Offset 3
         // is the first L, which the flipped bit turns into a lower-case l while the length stays
         // the same.
         bytes[bytes.find(payload) + 3] ^= 0x20;  // the stored data, not its CRC
         WriteFile(p, bytes);
     },
     {}, "t.json", "CRC"},
    {"no_manifest", [](const std::string& p, const std::string&) { WriteRawZip(p, {{"a.json", "{}"}}); }, {},
     "manifest.json", "absent entry"},
    {"unparsable_manifest",
     [](const std::string& p, const std::string&) { WriteRawZip(p, {{"manifest.json", "{\"objects\": [ {"}}); }, {},
     "manifest.json", "unparsable manifest"},
    {"unknown_kind",
     [](const std::string& p, const std::string&) {
         // The entry s exists, so the kind is the only thing wrong, and the error points at the
         // manifest's object instead of the entry.
         WriteRawZip(p, {{"manifest.json", Manifest(R"({"name": "s", "kind": "sound", "entry": "s"})")}, {"s", ""}});
     },
     {}, "manifest.json objects[0]", "unknown kind"},
    {"absent_entry",
     [](const std::string& p, const std::string&) { WriteRawZip(p, {{"manifest.json", Manifest(kMeshObject)}}); }, {},
     "m.mesh", "absent entry"},
    {"climbing_name",
     [](const std::string& p, const std::string&) {
         // The manifest lists no objects, so this case holds only if entry names are checked even
         // when nothing refers to them.
         WriteRawZip(p, {{"manifest.json", Manifest("")}, {"objects/../../evil.png", "x"}});
     },
     {}, "objects/../../evil.png", "unsafe entry name"},
    {"absolute_name",
     [](const std::string& p, const std::string&) { WriteRawZip(p, {{"manifest.json", Manifest("")}, {"/etc/x", "x"}}); },
     {}, "/etc/x", "unsafe entry name"},
    {"entry_over_cap",
     [](const std::string& p, const std::string&) {
         WriteRawZip(p, {{"manifest.json", Manifest(kMeshObject)}, {"m.mesh", MeshBytes(100, 0, 0)}});
     },
     {.maxEntryBytes = 1000}, "m.mesh", "over its cap"},
    {"picture_over_cap", [](const std::string& p, const std::string& g) { WriteFile(p, ReadFile(g)); },
     {.maxPictureSide = 1}, "objects/1-skin_texture.png", "over its cap"},
    {"not_a_png",
     [](const std::string& p, const std::string&) {
         // The kind and the .png name both promise a PNG; only the bytes say otherwise.
         WriteRawZip(p, {{"manifest.json", Manifest(R"({"name": "i", "kind": "picture", "entry": "i.png"})")},
                         {"i.png", "GIF89a"}});
     },
     {}, "i.png", "not a PNG"},
    {"mesh_size_disagrees",
     [](const std::string& p, const std::string&) {
         WriteRawZip(p, {{"manifest.json", Manifest(kMeshObject)}, {"m.mesh", MeshBytes(3, 3, 5)}});
     },
     {}, "m.mesh", "needs"},
    {"index_past_vertices",
     [](const std::string& p, const std::string&) {
         ArchiveMesh mesh = Triangle();
         // The valid indices are 0 to 2, so 3 is the first one out of range. The encoder must let
         // it through for the reader to be the one that refuses it.
         mesh.indices = {0, 1, 3};
         WriteRawZip(p, {{"manifest.json", Manifest(kMeshObject)}, {"m.mesh", engine::EncodeArchiveMesh(mesh)}});
     },
     {}, "m.mesh", "past the mesh's 3 vertices"},
    // Text from the archive is written escaped: the error stays one line.
    {"control_character_in_kind",
     [](const std::string& p, const std::string&) {
         // In the raw string \n is two characters, which the JSON parser turns into a real line
         // break. The message must show it as the four characters \x0a.
         WriteRawZip(p, {{"manifest.json", Manifest(R"({"name": "s", "kind": "so\nund", "entry": "s"})")}, {"s", ""}});
     },
     {}, "manifest.json objects[0]", "unknown kind \"so\\x0aund\""},
    // One small entry listed many times: the total is checked before each read and each picture.
    {"entries_over_total_cap",
     [](const std::string& p, const std::string&) {
         WriteRawZip(p, {{"manifest.json", Manifest(kMeshObject + "," + kMeshObject + "," + kMeshObject)},
                         {"m.mesh", MeshBytes(100, 0, 0)}});
     },
     {.maxTotalBytes = 8000}, "m.mesh", "more than its cap of 8000 bytes"},
    {"pictures_over_total_cap_at_the_default_caps",
     [](const std::string& p, const std::string&) {
         // The zip holds one tiny entry, but 80 listings decode to 80 * 1,048,576 = 83,886,080
         // bytes of pixels, which must be refused without lowering any limit.
         WriteRawZip(p, {{"manifest.json", PictureObjects("big.png", 80)}, {"big.png", BlankPng(512)}});
     },
     {}, "big.png", "more than its cap"},
    {"pixel_data_inflating_past_its_picture",
     [](const std::string& p, const std::string&) {
         WriteRawZip(p, {{"manifest.json", PictureObjects("i.png", 1)}, {"i.png", InflatingPng()}});
     },
     {}, "i.png", "larger than a 1x1 picture holds"},
};

// The labels become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Archives, BadArchiveTest, ::testing::ValuesIn(kBadArchives),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
