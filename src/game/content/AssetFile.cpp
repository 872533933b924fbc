/*
 * Reads one JSON asset or checks one picture, and turns missing, oversized or malformed files into
 * recorded faults. Both public parse functions share ParseAsset and differ only in whether an
 * absent file is a fault. Its checks run from the cheapest to the parse itself, and the first that
 * fails ends the read with null.
 */
#include "game/content/AssetFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/JsonText.h"

namespace pellimo {
namespace {

constexpr std::uintmax_t kMaxAssetBytes = 4u << 20;

}  // namespace

namespace {

std::unique_ptr<nlohmann::json> ParseAsset(const std::filesystem::path& dir, const std::string& rel,
                                           ContentErrors& errors, bool required) {
    const std::filesystem::path path = dir / rel;
    const std::string shown = path.generic_string();
    auto fail = [&](const std::string& message) {
        errors.push_back({shown, "", "", message});
        return nullptr;
    };
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return required ? fail("file not found") : nullptr;
    if (!std::filesystem::is_regular_file(path, ec)) return fail("not a regular file");
    // On an error file_size returns the largest uintmax_t, so a file whose size cannot be had is
    // refused here too.
    if (std::filesystem::file_size(path, ec) > kMaxAssetBytes)
        return fail("file is too large for a content file");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that failed to open; an empty one passes here and is refused by the parse.
    if (!in) return fail("file cannot be read");
    if (engine::IsJsonNestedDeeperThan(text.str())) return fail("not valid JSON: " + engine::TooDeepReason());
    try {
        return std::make_unique<nlohmann::json>(nlohmann::json::parse(text.str()));
    } catch (const nlohmann::json::exception& e) {
        // Cuts the library's "[json.exception...] " tag, so only the readable part is shown.
        std::string what = e.what();
        if (size_t close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        return fail("not valid JSON: " + what);
    }
}

}  // namespace

std::unique_ptr<nlohmann::json> ParseOptionalAsset(const std::filesystem::path& dir,
                                                   const std::string& rel, ContentErrors& errors) {
    return ParseAsset(dir, rel, errors, false);
}

std::unique_ptr<nlohmann::json> ParseRequiredAsset(const std::filesystem::path& dir,
                                                   const std::string& rel, ContentErrors& errors) {
    return ParseAsset(dir, rel, errors, true);
}

bool CheckPicturePath(const std::filesystem::path& dir, JsonFields& where, const std::string& field,
                      const std::string& rel) {
    const nlohmann::json shown = rel;
    const std::filesystem::path p(rel);
    bool escapes = rel.empty() || p.is_absolute() || rel.find('\\') != std::string::npos;
    // Compares whole path parts, so "a..b.png" passes while "pics/../x.png" is refused.
    for (const auto& part : p) escapes = escapes || part == "..";
    if (escapes) {
        where.Fail(field, &shown, "expected the path of a PNG picture inside the content folder");
        return false;
    }
    // The error_code form makes a failed query count as "no such picture" instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dir / p, ec)) {
        where.Fail(field, &shown, "no such picture in the content folder");
        return false;
    }
    std::ifstream in(dir / p, std::ios::binary);
    unsigned char signature[8] = {};
    in.read(reinterpret_cast<char*>(signature), sizeof signature);
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // A file shorter than eight bytes fails the read and is refused like one with another
    // signature.
    if (!in || !std::equal(signature, signature + 8, kPng)) {
        where.Fail(field, &shown, "not a PNG picture");
        return false;
    }
    return true;
}

}  // namespace pellimo
