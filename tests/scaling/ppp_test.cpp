// PPP on a window of its own: the window fitted to its picture and every
// control scaled alike, with what lines, combo boxes, picture boxes, images
// and boxes measuring in pixels do differently.

#include "dpi_fixture.h"

#include "platform/combo_box.h"
#include "platform/form.h"
#include "platform/line.h"
#include "scaling/ppp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace scaling_test {
namespace {

platform::Picture solid(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return platform::Picture(image);
}

// Laid out in twips for a picture of 40 x 30 pixels at 96 DPI.
class TestWindow : public platform::Form {
public:
    explicit TestWindow(const platform::Picture &picture = solid(40, 30))
        : PPP1(*this), label(*this), line(*this), combo(*this), stretched(*this), plain(*this), box(*this),
          canvas(*this, platform::PictureBox::Scale::Pixels), onCanvas(canvas)
    {
        setPicture(picture);
        setClientSize(600, 450);
        PPP1.move(30, 30, 90, 60);
        label.move(150, 300, 450, 195);
        line.setEnds(100, 200, 400, 200);
        combo.move(30, 60, 300, 300);
        stretched.setStretch(true);
        stretched.setPicture(solid(4, 4));
        stretched.move(15, 15, 150, 150);
        plain.setPicture(solid(4, 4));
        plain.move(300, 15, 150, 150);
        box.move(450, 300, 30, 30);
        box.setAutoSize(true);
        box.setPicture(solid(6, 5));
        canvas.move(0, 0, 300, 150);
        onCanvas.move(2, 3, 10, 5);
    }

    scaling::PPP PPP1;
    platform::Label label;
    platform::Line line;
    platform::ComboBox combo;
    platform::Image stretched;
    platform::Image plain;
    platform::PictureBox box;
    platform::PictureBox canvas;
    platform::Label onCanvas;
};

class PPPTest : public ::testing::TestWithParam<Factor> {};

TEST_P(PPPTest, FitsTheWindowToItsPictureAndScalesEveryControlAlike)
{
    const Factor f = GetParam();
    SCOPED_TRACE(f.dpi);
    int comboAt96 = 0;
    {
        RegistryDpi standard(96);
        comboAt96 = TestWindow().combo.widget()->height();
    }
    RegistryDpi dpi(f.dpi);
    TestWindow w;
    const double t = platform::twipsPerPixel();

    w.PPP1.AjustarDpi(w);

    EXPECT_DOUBLE_EQ(w.Width(), 40 * t);
    EXPECT_DOUBLE_EQ(w.Height(), 30 * t);
    EXPECT_EQ(w.area()->size(), QSize(40, 30));
    const auto expectScaled = [&](double actual, double design) { EXPECT_NEAR(actual, design * f.factor, 1e-3); };
    expectScaled(w.label.Left(), 150);
    expectScaled(w.label.Top(), 300);
    expectScaled(w.label.Width(), 450);
    expectScaled(w.label.Height(), 195);
    expectScaled(w.label.Font().size, 8.25);
    // A line moves both its ends.
    expectScaled(w.line.X1(), 100);
    expectScaled(w.line.Y1(), 200);
    expectScaled(w.line.X2(), 400);
    expectScaled(w.line.Y2(), 200);
    // A combo box keeps the height of its font, which is as at 96.
    expectScaled(w.combo.Left(), 30);
    expectScaled(w.combo.Width(), 300);
    expectScaled(w.combo.Font().size, 8.25);
    EXPECT_EQ(w.combo.widget()->height(), comboAt96);
    // A stretched image keeps its scaled size, one at its picture's size
    // takes that again, and an auto-sizing box fits its picture again.
    expectScaled(w.stretched.Width(), 150);
    EXPECT_EQ(w.plain.widget()->size(), QSize(4, 4));
    expectScaled(w.plain.Left(), 300);
    EXPECT_EQ(w.box.widget()->size(), QSize(6, 5));
    expectScaled(w.box.Left(), 450);
    // On a box measuring in pixels a control keeps its pixels; its font
    // still follows.
    EXPECT_EQ(w.onCanvas.widget()->geometry(), QRect(2, 3, 10, 5));
    expectScaled(w.onCanvas.Font().size, 8.25);
    // The scaling control itself is one of the window's controls.
    expectScaled(w.PPP1.Left(), 30);
    EXPECT_FALSE(w.PPP1.Visible());

    // Whatever the DPI, every control stands on the same pixels as at 96.
    EXPECT_EQ(w.label.widget()->geometry(), QRect(10, 20, 30, 13));
    EXPECT_EQ(w.label.widget()->font().pixelSize(), 11);
}

INSTANTIATE_TEST_SUITE_P(, PPPTest, aboveNinetySix(), dpiName);

TEST(PPPRecord, HoldsEachControlsPlacementInTheOrderOfTheWindowsControls)
{
    RegistryDpi dpi(120);
    TestWindow w;
    w.PPP1.AjustarDpi(w);

    const std::vector<scaling::PosicaoControle> &p = w.PPP1.posicoes();
    ASSERT_EQ(p.size(), w.Controls().size());
    ASSERT_EQ(w.Controls()[2], &w.line);
    // A line: its first end and the distance to the other; no font.
    EXPECT_EQ(p[2].Left, 100);
    EXPECT_EQ(p[2].Top, 200);
    EXPECT_EQ(p[2].Width, 300);
    EXPECT_EQ(p[2].Height, 0);
    EXPECT_EQ(p[2].FontSize, 0);
    ASSERT_EQ(w.Controls()[1], &w.label);
    EXPECT_EQ(p[1].Left, 150);
    EXPECT_FLOAT_EQ(p[1].FontSize, 8.25f);
    ASSERT_EQ(w.Controls()[4], &w.stretched);
    EXPECT_EQ(p[4].FontSize, 0); // an image has no font
}

TEST(PPPRecord, NothingChangesWhereThePictureAlreadyFits)
{
    RegistryDpi dpi(96);
    TestWindow w;
    w.PPP1.AjustarDpi(w);
    EXPECT_EQ(w.Width(), 600);
    EXPECT_EQ(w.label.Left(), 150);
    EXPECT_EQ(w.label.Font().size, 8.25);
    EXPECT_TRUE(w.PPP1.posicoes().empty());
}

TEST(PPPRecord, AControlMadeAfterTheFittingIsNotTouched)
{
    RegistryDpi dpi(120);
    TestWindow w;
    w.PPP1.AjustarDpi(w);
    platform::Label late(w);
    late.move(150, 150, 300, 300);

    w.PPP1.AjustarObjetos(w, 0.5f, 0.5f);

    EXPECT_EQ(w.label.Left(), 75);
    EXPECT_EQ(w.label.Top(), 150);
    EXPECT_EQ(late.Left(), 150);
    EXPECT_EQ(late.Width(), 300);
    EXPECT_EQ(late.Font().size, 8.25);
}

// A window without a picture has nothing to be fitted to: it keeps its
// size and its controls, whatever the registry holds, a DPI of 0 included.
TEST(PPPOpenCases, AWindowWithoutAPictureIsLeftAsItIs)
{
    for (const std::optional<int> value : {std::optional<int>(120), std::optional<int>(0), std::optional<int>()}) {
        SCOPED_TRACE(value.value_or(-1));
        RegistryDpi dpi(value);
        TestWindow w{platform::Picture()};
        const QRect before = w.label.widget()->geometry();
        w.PPP1.AjustarDpi(w);
        EXPECT_EQ(w.Width(), 600);
        EXPECT_EQ(w.label.Left(), 150);
        EXPECT_EQ(w.label.widget()->geometry(), before);
        EXPECT_EQ(w.label.Font().size, 8.25);
    }
}

TEST(PPPOpenCases, ADpiOfZeroScalesNothing)
{
    RegistryDpi dpi(0);
    EXPECT_EQ(platform::screenDpi(), 96);
    // A picture one pixel wider than the window: the window is widened.
    TestWindow w{solid(41, 30)};
    w.PPP1.AjustarDpi(w);
    ASSERT_EQ(w.Width(), 615);
    EXPECT_NEAR(w.label.Left(), 150 * 615.0 / 600, 1e-3);

    // With no factor given, 96 / AppliedDPI would divide by zero: the
    // recorded placements come back unchanged.
    w.PPP1.AjustarObjetos(w);
    EXPECT_EQ(w.label.Left(), 150);
    EXPECT_EQ(w.label.Font().size, 8.25);
    EXPECT_EQ(w.line.X2(), 400);
}

TEST(PPPAjusta, ScalesOneControlByTheProcessWideFactors)
{
    RegistryDpi dpi(96);
    TestWindow w;
    services::FatorX = 0.5f;
    services::FatorY = 2.0f;
    const double comboHeight = w.combo.Height();

    w.PPP1.Ajusta(w.label, 7, 7);
    w.PPP1.Ajusta(w.line, 7, 7);
    w.PPP1.Ajusta(w.combo, 7, 7);

    EXPECT_EQ(w.label.Left(), 75);
    EXPECT_EQ(w.label.Width(), 225);
    EXPECT_EQ(w.label.Top(), 600);
    EXPECT_EQ(w.label.Height(), 390);
    EXPECT_FLOAT_EQ(float(w.label.Font().size), 4.125f); // by FatorX
    // A line has none of these properties; a combo box's height stays.
    EXPECT_EQ(w.line.X1(), 100);
    EXPECT_EQ(w.line.X2(), 400);
    EXPECT_EQ(w.combo.Left(), 15);
    EXPECT_EQ(w.combo.Height(), comboHeight);
}

} // namespace
} // namespace scaling_test
