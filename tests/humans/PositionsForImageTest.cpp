// The crowd layout from an image: colour classes, cluster acceptance and cluster centres.
#include <gtest/gtest.h>

#include "humans/PositionsForImage.h"

using engine::Color;
using engine::Image;
using pellimo::PositionsForImage;
using Triple = std::array<int, 3>;

namespace {

Image Blank(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetPixel(x, y, 255, 255, 255);  // white: no class
    return image;
}

TEST(PositionsForImageTest, ColourClassesRoundHalfToEven) {
    struct Case {
        Color color;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, 0},           {{1, 1, 0}, 1},       {{0, 0, 0}, 2},
        {{0.5f, 0.5f, 0.5f}, 2},  // mid-grey: every channel rounds down to 0
        {{1, 1, 1}, std::nullopt}, {{0, 0, 1}, std::nullopt}, {{0.51f, 0.2f, 0.1f, 0.0f}, 0},  // alpha ignored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PositionsForImage::MapColorToInt(c.color), c.expected)
            << c.color.r << "," << c.color.g << "," << c.color.b;
    }
}

TEST(PositionsForImageTest, OnePixelClustersAreEachColouredPixelAtItsOwnPlace) {
    Image image = Blank(4, 3);
    image.SetPixel(0, 2, 255, 0, 0);
    image.SetPixel(3, 0, 0, 0, 0);
    image.SetPixel(1, 1, 255, 255, 0);
    // Column by column: x = 0 first, then 1, then 3.
    EXPECT_EQ(PositionsForImage::GetPositions(image, 1, 1.0f),
              (std::vector<Triple>{{0, 2, 0}, {1, 1, 1}, {3, 0, 2}}));
}

TEST(PositionsForImageTest, ClusterSizesTwoAndThreeBothHaveRadiusOneAndSkipTheirStartingPixel) {
    // A lone red pixel: its circle (centre one pixel up and right) does not contain it, so the
    // cluster collects no coloured cell and emits nothing; N = 1 keeps it.
    Image image = Blank(6, 6);
    image.SetPixel(2, 2, 255, 0, 0);
    EXPECT_TRUE(PositionsForImage::GetPositions(image, 2, 0.0f).empty());
    EXPECT_TRUE(PositionsForImage::GetPositions(image, 3, 0.0f).empty());
    EXPECT_EQ(PositionsForImage::GetPositions(image, 1, 0.0f), (std::vector<Triple>{{2, 2, 0}}));
    // With a neighbour up and right, both sizes find it at the circle's centre.
    image.SetPixel(3, 3, 255, 255, 0);
    EXPECT_EQ(PositionsForImage::GetPositions(image, 2, 0.0f), (std::vector<Triple>{{3, 3, 1}}));
    EXPECT_EQ(PositionsForImage::GetPositions(image, 3, 0.0f), (std::vector<Triple>{{3, 3, 1}}));
}

TEST(PositionsForImageTest, ErrorDecidesHowMuchOfACircleMustBeFree) {
    // A 3x3 red block; circles of N = 3 (radius 1, five cells: a plus sign).
    Image image = Blank(5, 5);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) image.SetPixel(x, y, 255, 0, 0);
    // error 1: the first circle from (0,0) is centred at (1,1) and covers the plus; (0,0) itself is
    // left free, but its own circle would overlap taken cells, so it is refused.
    auto strict = PositionsForImage::GetPositions(image, 3, 1.0f);
    ASSERT_FALSE(strict.empty());
    EXPECT_EQ(strict.front(), (Triple{1, 1, 0}));
    // error 0 accepts every coloured pixel not taken yet: more clusters.
    EXPECT_GT(PositionsForImage::GetPositions(image, 3, 0.0f).size(), strict.size());
}

TEST(PositionsForImageTest, TieBetweenClassesGoesToTheLowerClass) {
    // The N = 3 circle from (0,0) is the plus of five cells centred at (1,1).
    Image image = Blank(3, 3);
    image.SetPixel(0, 0, 255, 0, 0);  // the starting pixel, not in its own circle
    image.SetPixel(1, 0, 255, 0, 0);
    image.SetPixel(0, 1, 255, 0, 0);
    image.SetPixel(1, 2, 255, 255, 0);
    image.SetPixel(2, 1, 255, 255, 0);
    auto positions = PositionsForImage::GetPositions(image, 3, 0.0f);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front()[2], 0);  // two red, two yellow: red
    EXPECT_EQ(positions.front()[0], 1);  // x: (1 + 0 + 1 + 2) / 4 = 1
    EXPECT_EQ(positions.front()[1], 1);  // y: (0 + 1 + 2 + 1) / 4 = 1
}

TEST(PositionsForImageTest, RadiusIsEuclidean) {
    EXPECT_TRUE(PositionsForImage::IsInTheRadius({1, 1}, {2, 2}, 2));
    EXPECT_FALSE(PositionsForImage::IsInTheRadius({0, 0}, {1, 1}, 1));  // sqrt 2 > 1
    EXPECT_TRUE(PositionsForImage::IsInTheRadius({3, 3}, {3, 3}, 0));
}

}  // namespace
