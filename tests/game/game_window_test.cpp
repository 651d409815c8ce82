// The game window's layout: its outline cut from the background picture,
// the places and looks of its controls, and the stacking the menu relies on.

#include "game_fixture.h"
#include "painted_places.h"

#include "services/skinned_windows.h"

#include <QGuiApplication>
#include <QScreen>

#include <vector>

namespace game_test {
namespace {

using game::Form1;

class GameWindowTest : public GameTest {};

// The position of a widget among its siblings, back (0) to front.
int stackIndex(const platform::Control &control)
{
    const QWidget *w = control.widget();
    return int(w->parentWidget()->children().indexOf(const_cast<QWidget *>(w)));
}

TEST_F(GameWindowTest, OutlineCutsExactlyThePureRedPixels)
{
    Form1 &form = loadedForm1();
    const platform::Picture &picture = form.picture();
    ASSERT_EQ(picture.width(), 652);
    ASSERT_EQ(picture.height(), 499);

    const platform::Region region = form.windowRegion();
    const QRegion mask = form.area()->mask();
    ASSERT_FALSE(region.isNull());
    EXPECT_EQ(mask, region.qRegion());
    EXPECT_EQ(services::RegiaoJanela.qRegion(), region.qRegion());

    // The corners lie outside the rounded outline; the play area and the
    // middle of every edge inside.
    for (const QPoint corner : {QPoint(0, 0), QPoint(651, 0), QPoint(0, 498), QPoint(651, 498)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    for (const QPoint inside : {QPoint(200, 200), QPoint(326, 0), QPoint(326, 498), QPoint(0, 250), QPoint(651, 250)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();

    int red = 0;
    int mismatches = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool isRed = picture.pixel(x, y) == services::CorTransparente;
            red += isRed;
            if (region.contains(x, y) == isRed && ++mismatches <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") red " << isRed;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(red, 0);
    EXPECT_FALSE(mask.intersects(QRect(652, 0, 10, 499)));
    EXPECT_FALSE(mask.intersects(QRect(0, 499, 652, 10)));
}

TEST_F(GameWindowTest, WindowIsBorderlessAndCentredOnTheScreen)
{
    Form1 &form = loadedForm1();
    QWidget *window = form.area();

    EXPECT_EQ(window->size(), QSize(652, 499));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quelvaro Zq"));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(window->x(), (screen.width() - 652) / 2.0, 1.0);
    EXPECT_NEAR(window->y(), (screen.height() - 499) / 2.0, 1.0);
}

TEST_F(GameWindowTest, ControlsStandOverWhatThePictureShows)
{
    Form1 &form = loadedForm1();
    expectControlsOverTheirPaintedPlaces(form);

    for (int i = 0; i <= 5; ++i)
        EXPECT_TRUE(form.Label3[i].Visible()) << i;
    for (const platform::Control *shown : std::vector<const platform::Control *>{
             &form.Image2, &form.Image3, &form.Image8, &form.Label1, &form.Label2, &form.Pic_q1, &form.Pic_q2})
        EXPECT_TRUE(shown->Visible());
    for (const platform::Control *hidden : std::vector<const platform::Control *>{
             &form.Image1, &form.Image4, &form.Image5, &form.Image6, &form.Label4, &form.Picespere, &form.ImgR[0],
             &form.Lbt[0], &form.Text1[0], &form.PicSombra[0]})
        EXPECT_FALSE(hidden->Visible());
    // The clue box waits below the window until a cell is hovered.
    EXPECT_GE(onWindow(form.Picture2).top(), 499);

    EXPECT_EQ(form.Label2.Caption(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(form.Label2.FontBold());
    EXPECT_EQ(form.Label1.Caption(), QStringLiteral("..."));
    EXPECT_EQ(form.Label1.ForeColor(), platform::rgb(255, 255, 192));
    EXPECT_EQ(form.Label4.Caption(), QStringLiteral("Socorro"));
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(form.Label3[i].Caption(), QString()) << i;
    EXPECT_EQ(form.Image6.picture().width(), 117);
    EXPECT_EQ(form.Image6.picture().height(), 32);
    EXPECT_TRUE(form.Image2.picture().isNull());
    EXPECT_TRUE(form.Image4.picture().isNull());
    EXPECT_EQ(form.Pic_q2.widget()->parentWidget(), form.Pic_q1.widget());
    EXPECT_EQ(form.PicUpdate.widget()->parentWidget(), form.Picespere.widget());

    for (const platform::PictureBox *box : {&form.Picespere, &form.Pic_q1, &form.Pic_q2})
        EXPECT_EQ(box->BackColor(), game::AzulJogo);
    // Nothing of the grid is seen before a game: the play area is all blue.
    const QImage canvas = form.Pic_q2.snapshot();
    EXPECT_EQ(canvas.size(), QSize(492, 415));
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(0, 130, 198));
    EXPECT_EQ(canvas.pixelColor(491, 414), QColor(0, 130, 198));

    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_FALSE(form.Timer4.Enabled());
    EXPECT_EQ(form.Timer4.Interval(), 8000);
}

TEST_F(GameWindowTest, StackingLetsTheMenuAndTheWaitingPanelCoverWhatTheyMust)
{
    Form1 &form = loadedForm1();

    // (Menu button 0 in front of "Desistir" and of the blocker: the menu's
    // tests click it through them.)
    EXPECT_GT(stackIndex(form.Picespere), stackIndex(form.Pic_q1));
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(stackIndex(form.Image4), stackIndex(form.Label3[i]));
        EXPECT_GT(stackIndex(form.Image6), stackIndex(form.Label3[i]));
    }
    // Picture boxes lie in front of the labels and images of the window.
    for (const platform::Control *label : std::vector<const platform::Control *>{
             &form.Label3[0], &form.Label4, &form.Image8, &form.Label2, &form.Lbt[26]})
        EXPECT_GT(stackIndex(form.Pic_q1), stackIndex(*label));
    // The strip numbers lie behind the solved-word marks' template.
    EXPECT_GT(stackIndex(form.ImgR[0]), stackIndex(form.Lbt[26]));
}

TEST_F(GameWindowTest, WaitingPanelCoversThePlayAreaWhenShown)
{
    Form1 &form = loadedForm1();
    QWidget *window = form.area();
    const QPoint middle = form.Pic_q1.widget()->geometry().center();

    EXPECT_NE(window->childAt(middle), form.Picespere.widget());
    form.Picespere.setVisible(true);
    QWidget *hit = window->childAt(middle);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == form.Picespere.widget() || form.Picespere.widget()->isAncestorOf(hit));
}

} // namespace
} // namespace game_test
