// AssetsUtils: the names of the cosmetic archives and of the objects inside them, built from the
// enumerations' member names (the same names the saves use). Archive names are also file names
// under "AssetBundles/Android" in the read-only data folder.
#pragma once

#include <string>

#include "storage/HumanSkin.h"
#include "storage/LadleShape.h"
#include "storage/LadleSkin.h"

namespace pellimo::AssetsUtils {

std::string GetPathToBundle(const std::string& bundleName);  // "AssetBundles/Android/<name>"
std::string GetHumanSkinPath(HumanSkin humanSkin);            // IRON_MAN -> human_ironman
std::string GetLadleSkinsPath(LadleSkin ladleSkin);           // ABSTRACT_NOISE -> ladleskin_abstract_noise
std::string GetLadleShapePath(LadleShape ladleShape);         // HORSE_SHOE -> ladleshape_horseshoe
std::string GetLadleSkinIconsPackPath(LadleShape ladleShape);  // BEAR -> ladleicons_bear
std::string GetLadleShapeIconsPath();                          // ladleicons_default_icons
std::string GetHumanSkinIconsPackPath();                       // humanskin_icon
std::string GetLadleSkinMaterialName(LadleShape ladleShape);   // HORSE_SHOE -> HorseShoe
std::string GetHumanSkinIconName(HumanSkin humanSkin);         // IRON_MAN -> ironman
// (HORSE_SHOE, ABSTRACT_NOISE) -> horseshoe_abstract_noise; (BEAR, DEFAULT) -> bear_default
std::string GetLadleShapeIconName(LadleShape ladleShape, LadleSkin ladleSkin);

}  // namespace pellimo::AssetsUtils
