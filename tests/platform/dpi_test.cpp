// The windows at another DPI: twips cover fewer or more pixels, fonts in
// points grow with it, pictures keep their pixels, and a DPI that no screen
// has runs at 96.

#include "platform/combo_box.h"
#include "platform/controls.h"
#include "platform/dpi.h"
#include "platform/form.h"
#include "platform/line.h"

#include <gtest/gtest.h>

namespace {

using platform::Form;

// The DPI holds for the lifetime of one object and goes back to StandardDpi when it is destroyed,
// even when an assertion fails inside a loop, so no later case or test starts at a changed DPI.
struct AtDpi {
    explicit AtDpi(int dpi) { platform::setScreenDpi(dpi); }
    ~AtDpi() { platform::setScreenDpi(platform::StandardDpi); }
};

TEST(ScreenDpi, TwipsAndFontsFollowItAndPicturesKeepTheirPixels)
{
    struct Case {
        int dpi;
        double twipsPerPixel;
        int windowPixels;   // 9780 twips
        int fontPixels;     // 9 points
    };
    // Twips per pixel is 1440 / dpi, and a 9-point font is 9 * dpi / 72 pixels. At 120 DPI that
    // gives 12 twips per pixel, 9780 / 12 = 815 pixels and 9 * 120 / 72 = 15 pixels. At 144 DPI it
    // gives 10, 978 and 18.
    for (const Case c : {Case{96, 15, 652, 12}, Case{120, 12, 815, 15}, Case{144, 10, 978, 18}}) {
        SCOPED_TRACE(c.dpi);
        AtDpi dpi(c.dpi);
        EXPECT_EQ(platform::screenDpi(), c.dpi);
        EXPECT_EQ(platform::twipsPerPixel(), c.twipsPerPixel);
        Form form;
        form.setClientSize(9780, 7485);
        EXPECT_EQ(form.area()->width(), c.windowPixels);
        EXPECT_EQ(form.Width(), 9780);
        platform::Label label(form);
        label.setFont({QStringLiteral("Arial"), 9, false});
        EXPECT_EQ(label.widget()->font().pixelSize(), c.fontPixels);
        platform::Image image(form);
        image.setPicture(platform::Picture(QImage(20, 10, QImage::Format_RGB32)));
        EXPECT_EQ(image.widget()->size(), QSize(20, 10));
        // The picture stays 20 by 10 pixels at every DPI, so its width in twips scales instead:
        // 300 at 96 DPI, 240 at 120 and 200 at 144.
        EXPECT_EQ(image.Width(), 20 * c.twipsPerPixel);
    }
}

TEST(ScreenDpi, AValueNoScreenHasRunsAtNinetySix)
{
    // Each value here falls back to 96 DPI and 15 twips per pixel, whether it is negative, zero or
    // far too large.
    for (const int value : {-1, 0, 23, 961, 100000}) {
        AtDpi dpi(value);
        EXPECT_EQ(platform::screenDpi(), 96) << value;
        EXPECT_EQ(platform::twipsPerPixel(), 15) << value;
    }
}

TEST(ScreenDpi, TwipsBetweenPixelsAreKeptWhileTheControlStaysPut)
{
    AtDpi dpi(120);
    Form form;
    platform::Label label(form);
    label.move(195, 315, 225, 255); // 16.25, 26.25, 18.75 and 21.25 pixels
    EXPECT_EQ(label.Left(), 195);
    EXPECT_EQ(label.Top(), 315);
    EXPECT_EQ(label.Width(), 225);
    // The pixels are rounded to the nearest whole pixel: 16.25 gives 16, 18.75 gives 19 and 21.25
    // gives 21. The twips read above stay exact, because they are kept and are not derived back
    // from the pixels.
    EXPECT_EQ(label.widget()->geometry(), QRect(16, 26, 19, 21));
    label.setLeft(label.Left() + 315);
    // The kept twips are used: 195 + 315 = 510 (42.5 pixels), where a value read back from pixels
    // would give 16 * 12 + 315 = 507.
    EXPECT_EQ(label.Left(), 510);
    // Moved by other means, it reads where it stands.
    label.widget()->move(50, 26);
    // The widget now stands at a pixel position that no longer matches the kept twips, so Left
    // reads the pixels: 50 * 12 = 600.
    EXPECT_EQ(label.Left(), 600);
}

TEST(LineAndComboBox, ALineSpansItsEndsAndAComboBoxsHeightFollowsItsFont)
{
    Form form;
    platform::Line line(form);
    line.setEnds(400, 200, 100, 500);
    EXPECT_EQ(line.X1(), 400);
    EXPECT_EQ(line.Y2(), 500);
    // At 15 twips per pixel the box runs from the smaller to the larger end on each axis, whatever
    // order the ends come in. It starts at 100 / 15 ≈ 6.67, rounded to 7, and 200 / 15 ≈ 13.33,
    // rounded to 13, and spans 300 twips = 20 pixels plus the end pixel, which gives 21.
    EXPECT_EQ(line.widget()->geometry(), QRect(7, 13, 21, 21));

    platform::ComboBox combo(form);
    const int height = combo.widget()->height();
    // The height asked for is three times the current one at 15 twips per pixel, but the widget
    // keeps the height that its font gives it.
    combo.setHeight(height * 15 * 3);
    EXPECT_EQ(combo.widget()->height(), height);
    combo.setFont({QStringLiteral("Arial"), 20, false});
    EXPECT_GT(combo.widget()->height(), height);
}

} // namespace
