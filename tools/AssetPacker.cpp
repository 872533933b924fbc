// pellimo_pack_assets CONTENT_DIR OUT_DIR: builds the 44 cosmetic archives into
// OUT_DIR/AssetBundles/Android from content/cosmetics (the painted skin pictures) and the ladle
// shapes' meshes, and draws every icon with the software rasteriser: the real mesh in the real
// material. Run by the build (the game's data/ folder beside the executable); identical inputs
// give byte-identical archives.
#include <stb_image_write.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "IconRenderer.h"
#include "LadleShapes.h"
#include "assets/AssetsUtils.h"
#include "engine/platform/AssetArchive.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "game/LevelManagerConfig.h"
#include "humans/FieldContent.h"
#include "humans/FieldScenario.h"
#include "storage/EnumNames.h"

namespace {

namespace fs = std::filesystem;
using namespace pellimo;

// Binary mode keeps line-end translation from changing the PNG bytes. A file that cannot be opened
// throws, which main turns into exit code 1.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string EncodePng(const engine::Image& image) {
    // stb writes rows from the top; the image's row 0 is the bottom.
    std::vector<uint8_t> top(image.Rgba().size());
    // Four bytes per pixel, so an icon 128 pixels wide has rows of 512 bytes.
    const size_t row = static_cast<size_t>(image.Width()) * 4;
    for (int y = 0; y < image.Height(); ++y) {
        // In a picture 128 rows high, output row 0 is copied from image row 127.
        std::copy_n(image.Rgba().data() + static_cast<size_t>(image.Height() - 1 - y) * row, row, top.data() + y * row);
    }
    std::string png;
    stbi_write_png_compression_level = 9;
    // The callback is a plain C function pointer and cannot capture, so the output string travels
    // through the context argument. Appending keeps the result right however many pieces the data
    // comes in.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
        &png, image.Width(), image.Height(), 4, top.data(), static_cast<int>(row));
    return png;
}

// Casts 0, 1, 2 and so on to the enum, as far as its name table goes. This holds only while the
// enum counts from 0 without gaps, in the order of the table.
template <class E>
std::vector<E> Members() {
    std::vector<E> out;
    for (size_t i = 0; i < EnumNames<E>::names.size(); ++i) out.push_back(static_cast<E>(i));
    return out;
}

// The name is also the stem of the picture's file, so renaming an enum member means renaming its
// PNG too.
template <class E>
std::string Name(E e) {
    return std::string(NameOf(e));
}

// The figure as the game builds it: one human of the shipped content, standing idle.
struct Figure {
    // The two lists run in parallel: worlds[i] places meshes[i]. Both are filled before the
    // scenario that made them goes out of scope.
    std::vector<engine::MeshPtr> meshes;
    std::vector<engine::Matrix4> worlds;
};

// Sets up a tiny game in memory, one level with one wave of one human, and copies the meshes and
// placements out of it. The icons therefore follow changes to the figure's content.
Figure BuildFigure(const fs::path& content) {
    ContentErrors errors;
    auto field = std::make_shared<FieldContent>(ReadFieldContent(content, errors));
    auto wave = std::make_shared<WaveTemplate>();
    wave->file = "waves/icon.json";
    wave->humans.push_back(WaveHumanPlacement{});
    auto level = std::make_shared<Level>();
    level->file = "levels/icon.json";
    level->waves.push_back(wave);
    auto levels = std::make_shared<LevelManagerConfig>();
    levels->levels.push_back(level);
    FieldScenarioSetup setup;
    setup.field = field;
    setup.levels = levels;
    FieldScenario scenario(setup);
    // The frames must run before the parts are read, because the matrices record the pose of that
    // moment.
    scenario.Frames(10);
    Figure figure;
    for (HumanController* h : scenario.Humans()) {
        for (auto* part : h->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
            figure.meshes.push_back(part->mesh);
            // The part's own offset applies first, then the object's place in the world; swapping
            // the factors would move the parts apart.
            figure.worlds.push_back(part->gameObject().transform.LocalToWorldMatrix() * part->localOffset);
        }
        break;
    }
    // Without this check, a scenario that yields no parts would give blank icons and still report
    // success.
    if (figure.meshes.empty()) throw std::runtime_error("the icon figure has no parts");
    return figure;
}

// The parts share one skin picture. The items hold plain pointers to the meshes and the skin, so
// both must live until RenderIcon returns.
engine::Image HumanIcon(const Figure& figure, const engine::Image& skin) {
    std::vector<tools::IconItem> items;
    for (size_t i = 0; i < figure.meshes.size(); ++i) items.push_back({figure.meshes[i].get(), figure.worlds[i], engine::Vector4(1.0f), &skin});
    return tools::RenderIcon(items, {.yawDegrees = 200.0f, .pitchDegrees = 8.0f, .size = 128});
}

engine::Image LadleIcon(const engine::Mesh& mesh, const engine::Image& pattern) {
    return tools::RenderIcon({{&mesh, engine::Matrix4(1.0f), engine::Vector4(1.0f), &pattern}},
                             {.yawDegrees = -30.0f, .pitchDegrees = 40.0f, .size = 128});
}

// Writes the archives in three stages: human skins, ladle skins, then shapes. The shapes come last
// because their icons need the ladle patterns loaded in the second stage. Each icon pack collects
// pictures during its loop and is written after it.
void Pack(const fs::path& content, const fs::path& out) {
    const fs::path cosmetics = content / "cosmetics";
    fs::create_directories(out);
    auto file = [&](const std::string& archive) { return (out / archive).string(); };
    int written = 0;

    // Human skins and their icon pack.
    const Figure figure = BuildFigure(content);
    engine::ArchiveWriter humanIcons;
    for (HumanSkin skin : Members<HumanSkin>()) {
        const fs::path png = cosmetics / "human_skins" / (Name(skin) + ".png");
        engine::ArchiveWriter w;
        // The material names its picture, so "skin" here and in the next call must stay the same.
        w.AddMaterial("Skin", {engine::Vector4(1.0f), "skin"});
        // The archive gets the PNG file's bytes unchanged; the decoded copy below serves only to
        // draw the icon.
        w.AddPicture("skin", ReadBytes(png));
        w.Write(file(AssetsUtils::GetHumanSkinPath(skin)));
        ++written;
        humanIcons.AddPicture(AssetsUtils::GetHumanSkinIconName(skin), EncodePng(HumanIcon(figure, engine::LoadPng(png.string()))));
    }
    humanIcons.Write(file(AssetsUtils::GetHumanSkinIconsPackPath()));
    ++written;

    // Ladle skins: one pattern, worn by every shape's material.
    std::vector<engine::Image> patterns;
    for (LadleSkin skin : Members<LadleSkin>()) {
        const fs::path png = cosmetics / "ladle_skins" / (Name(skin) + ".png");
        // Pushed in enum order, so a skin's numeric value is its index in patterns. The shape
        // stage relies on that.
        patterns.push_back(engine::LoadPng(png.string()));
        engine::ArchiveWriter w;
        w.AddPicture("pattern", ReadBytes(png));
        // One material per shape, each under that shape's material name and all using the one
        // picture.
        for (LadleShape shape : Members<LadleShape>()) w.AddMaterial(AssetsUtils::GetLadleSkinMaterialName(shape), {engine::Vector4(1.0f), "pattern"});
        w.Write(file(AssetsUtils::GetLadleSkinsPath(skin)));
        ++written;
    }
    // This refers into the vector, so patterns must not grow from here on.
    const engine::Image& defaultPattern = patterns[static_cast<size_t>(LadleSkin::DEFAULT)];

    // Shapes, each with its skins' icons; the shape icons in the default skin.
    engine::ArchiveWriter shapeIcons;
    for (LadleShape shape : Members<LadleShape>()) {
        const engine::MeshData data = tools::LadleShapeMesh(shape);
        // The same data feeds the mesh that is drawn and the one that is archived, so the icon
        // shows the shape that ships.
        const engine::Mesh mesh(data, AssetsUtils::GetLadleSkinMaterialName(shape));
        const std::string thumbnail = EncodePng(LadleIcon(mesh, defaultPattern));
        engine::ArchiveMesh archived;
        for (const auto& v : data.vertices) archived.vertices.push_back({v.position, v.normal, v.uv});
        archived.indices = data.indices;
        engine::ArchiveWriter w;  // the mesh must be the third object
        w.AddMaterial("Preview", {engine::Vector4(1.0f), "thumbnail"});
        w.AddPicture("thumbnail", thumbnail);
        w.AddMesh(AssetsUtils::GetLadleSkinMaterialName(shape), archived);
        w.Write(file(AssetsUtils::GetLadleShapePath(shape)));
        ++written;
        // The thumbnail goes both into the shape's own archive and into the shared pack of shape
        // icons, drawn once.
        shapeIcons.AddPicture(AssetsUtils::GetLadleShapeIconName(shape, LadleSkin::DEFAULT), thumbnail);

        engine::ArchiveWriter skinIcons;
        for (LadleSkin skin : Members<LadleSkin>()) {
            // The default skin's icon is already in the shape icon pack, so this pack leaves it
            // out and a reader has to look there for it.
            if (skin == LadleSkin::DEFAULT) continue;
            skinIcons.AddPicture(AssetsUtils::GetLadleShapeIconName(shape, skin),
                                 EncodePng(LadleIcon(mesh, patterns[static_cast<size_t>(skin)])));
        }
        skinIcons.Write(file(AssetsUtils::GetLadleSkinIconsPackPath(shape)));
        ++written;
    }
    shapeIcons.Write(file(AssetsUtils::GetLadleShapeIconsPath()));
    ++written;
    std::printf("pellimo_pack_assets: %d archives in %s\n", written, out.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pellimo_pack_assets CONTENT_DIR OUT_DIR\n");
        return 2;
    }
    // A failure anywhere ends the run with code 1, which a build can test; archives written before
    // it stay on disk.
    try {
        Pack(argv[1], argv[2]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pellimo_pack_assets: %s\n", e.what());
        return 1;
    }
}
