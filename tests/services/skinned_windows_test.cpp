/*
 * Checks that RegiaoDaFigura, given CorTransparente, turns a picture into a region of every pixel
 * except the pure red ones, and that ApplyWindowRegion masks a window with that region. Pictures
 * are written as rows of letters by pictureOf, and expectPictureLessRed compares the region with
 * the picture pixel by pixel. The window test also checks the shared services::RegiaoJanela, which
 * holds the region of the window shaped last, and it clears that value at the end.
 */
#include "services/skinned_windows.h"

#include "platform/controls.h"
#include "platform/form.h"
#include "services/process_state.h"


#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::Picture;
using platform::Region;
using services::CorTransparente;
using services::RegiaoDaFigura;

// A picture drawn in letters: R pure red, r RGB(254, 0, 0), g RGB(255, 1, 0),
// b RGB(255, 0, 1), anything else white.
Picture pictureOf(const std::vector<const char *> &rows)
{
    // Width comes from the first row, so every row must be at least that long, because the loop
    // reads rows[y][x] up to it.
    QImage image(int(strlen(rows[0])), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Any letter not named below falls through and keeps this white.
            QColor color(255, 255, 255);
            switch (rows[y][x]) {
            case 'R': color = QColor(255, 0, 0); break;
            // r, g and b each differ from pure red by one in a single channel, so they show
            // whether the match is exact.
            case 'r': color = QColor(254, 0, 0); break;
            case 'g': color = QColor(255, 1, 0); break;
            case 'b': color = QColor(255, 0, 1); break;
            }
            image.setPixelColor(x, y, color);
        }
    return Picture(image);
}

// Checks, pixel by pixel and one pixel beyond every edge, that the region
// holds exactly the pixels of the picture that are not pure red.
void expectPictureLessRed(const Region &region, const Picture &picture, const char *what)
{
    // ASSERT returns here, because the pixel checks below mean nothing for a null region.
    ASSERT_FALSE(region.isNull()) << what;
    // The bounding rectangle is unchanged by clipping to the picture only when the region lies
    // wholly inside the picture.
    EXPECT_EQ(region.qRegion().boundingRect() & QRect(0, 0, picture.width(), picture.height()),
              region.qRegion().boundingRect())
        << what;
    int wrong = 0;
    // Starting at -1 and ending at width and height checks a one-pixel border outside the picture,
    // which must never be in the region.
    for (int y = -1; y <= picture.height(); ++y)
        for (int x = -1; x <= picture.width(); ++x) {
            const bool inside = x >= 0 && y >= 0 && x < picture.width() && y < picture.height();
            const bool expected = inside && picture.pixel(x, y) != platform::rgb(255, 0, 0);
            // wrong grows only on a mismatch, because && short-circuits, and only the first five
            // mismatches are reported.
            if (region.contains(x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") should be "
                              << (expected ? "in" : "out");
        }
    EXPECT_EQ(wrong, 0) << what;
}

TEST(RegiaoDaFigura, IsThePictureLessItsPureRedPixels)
{
    struct Case {
        const char *what;
        std::vector<const char *> rows;
    };
    const std::vector<Case> cases = {
        {"no red", {"......", "......", "......"}},
        {"a red row from end to end", {"......", "RRRRRR", "......"}},
        {"near reds stay", {"rgb...", "..r...", "bbbggg"}},
        {"runs reaching the right edge", {"...RRR", ".....R", "RRRRRR", "R.R.RR"}},
        {"rounded corners", {"RR..RR", "R....R", "......", "......", "R....R", "RR..RR"}},
        {"one pixel", {"."}},
        {"several runs in a row", {".R.RR.R..R", "RR.RRR...."}},
    };
    for (const Case &c : cases) {
        const Picture picture = pictureOf(c.rows);
        expectPictureLessRed(RegiaoDaFigura(picture, CorTransparente), picture, c.what);
    }

    // No pure red at all: the whole rectangle.
    const Picture plain = pictureOf({"rrrr", "gggg"});
    // With no pure red pixel the region is exactly the 4 x 2 rectangle.
    EXPECT_EQ(RegiaoDaFigura(plain, CorTransparente).qRegion(), QRegion(0, 0, 4, 2));
}

TEST(RegiaoDaFigura, AnAllRedPictureOrNoPictureGivesNoRegion)
{
    EXPECT_TRUE(RegiaoDaFigura(Picture(), CorTransparente).isNull());
    // A picture that is all pure red leaves nothing, which gives the same null region as an empty
    // Picture.
    EXPECT_TRUE(RegiaoDaFigura(pictureOf({"RRR", "RRR"}), CorTransparente).isNull());
}

TEST(ApplyWindowRegion, GivesTheWindowItsOutlineAndLeavesOtherWindowsTheirs)
{
    platform::Form game;
    game.setClientSize(10 * 15, 4 * 15);
    game.setPicture(pictureOf({"R........R", "..........", "..........", "RR......RR"}));
    platform::Form dialog(platform::Form::Style::Dialog);
    dialog.setClientSize(4 * 15, 3 * 15);
    dialog.setPicture(pictureOf({"R..R", "....", "RRRR"}));

    services::ApplyWindowRegion(game);
    const QRegion gameRegion = game.area()->mask();
    EXPECT_EQ(gameRegion, RegiaoDaFigura(game.picture(), CorTransparente).qRegion());
    // After shaping, the shared RegiaoJanela holds the same region as the window's mask.
    EXPECT_EQ(services::RegiaoJanela.qRegion(), gameRegion);

    // A dialog opened twice builds its region each time; the game window
    // keeps its own.
    for (int i = 0; i < 2; ++i) {
        services::ApplyWindowRegion(dialog);
        EXPECT_EQ(dialog.area()->mask(), RegiaoDaFigura(dialog.picture(), CorTransparente).qRegion());
        EXPECT_EQ(services::RegiaoJanela.qRegion(), dialog.area()->mask());
        EXPECT_EQ(game.area()->mask(), gameRegion);
        EXPECT_EQ(game.windowRegion().qRegion(), gameRegion);
    }
    // RegiaoJanela is reset so later tests do not see this window's region.
    services::RegiaoJanela = Region();
}

} // namespace
