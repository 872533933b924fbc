// AssetsUtils: archive and object names from member names.
#include "assets/AssetsUtils.h"

#include <cctype>

#include "storage/EnumNames.h"

namespace pellimo::AssetsUtils {
namespace {

// Builds archive and object names from enumeration member names, adding a prefix for most archive
// kinds. Lower does the folding: ladle skins keep their underscores, while human skins and shapes
// lose them. The content check takes its expected names from these functions, so changing a rule
// here also changes what it looks for.
std::string Lower(std::string_view name, bool keepUnderscores) {
    std::string out;
    for (char c : name) {
        if (c == '_' && !keepUnderscores) continue;
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the unsigned char step.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

}  // namespace

std::string GetPathToBundle(const std::string& bundleName) { return "AssetBundles/Android/" + bundleName; }
std::string GetHumanSkinPath(HumanSkin humanSkin) { return "human_" + Lower(NameOf(humanSkin, "humanSkin"), false); }
std::string GetLadleSkinsPath(LadleSkin ladleSkin) { return "ladleskin_" + Lower(NameOf(ladleSkin, "ladleSkin"), true); }
std::string GetLadleShapePath(LadleShape ladleShape) {
    return "ladleshape_" + Lower(NameOf(ladleShape, "ladleShape"), false);
}
std::string GetLadleSkinIconsPackPath(LadleShape ladleShape) {
    return "ladleicons_" + Lower(NameOf(ladleShape, "ladleShape"), false);
}
std::string GetLadleShapeIconsPath() { return "ladleicons_default_icons"; }
std::string GetHumanSkinIconsPackPath() { return "humanskin_icon"; }

std::string GetLadleSkinMaterialName(LadleShape ladleShape) {
    std::string out;
    bool startOfPart = true;
    for (char c : NameOf(ladleShape, "ladleShape")) {
        if (c == '_') {
            // The underscore is not copied; it only makes the next letter a capital, so HORSE_SHOE
            // gives Horse, then Shoe.
            startOfPart = true;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        out.push_back(static_cast<char>(startOfPart ? std::toupper(u) : std::tolower(u)));
        startOfPart = false;
    }
    return out;
}

std::string GetHumanSkinIconName(HumanSkin humanSkin) { return Lower(NameOf(humanSkin, "humanSkin"), false); }

std::string GetLadleShapeIconName(LadleShape ladleShape, LadleSkin ladleSkin) {
    // The shape loses its underscores, so the first underscore in the result is always the
    // separator.
    return Lower(NameOf(ladleShape, "ladleShape"), false) + "_" + Lower(NameOf(ladleSkin, "ladleSkin"), true);
}

}  // namespace pellimo::AssetsUtils
