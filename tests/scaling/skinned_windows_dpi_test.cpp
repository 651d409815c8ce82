// The game's skinned windows at the DPI a player stores in the registry:
// at 96 nothing changes; above it each window is fitted to its picture and
// stands on the same pixels as at 96, every control over the same pixels of
// the picture, every text at the same pixel size.

#include "dpi_fixture.h"

#include "game/dialogs/frm_hanking.h"
#include "game/dialogs/frm_seu_nome.h"
#include "game/dialogs/slot_dialog.h"
#include "game/frm_splash.h"
#include "game/game_fixture.h"
#include "game/painted_places.h"

#include <functional>
#include <map>
#include <memory>

namespace scaling_test {
namespace {

using game_test::onWindow;

// What a window shows of one control, and where its placement stands in
// the units of its container.
struct Shown {
    QRect pixels;
    int fontPixels;
    bool visible;
    double left, top, width, height;
    bool inTwips;
};

std::vector<Shown> layoutOf(const platform::Form &window)
{
    std::vector<Shown> shown;
    for (const platform::Control *c : window.Controls()) {
        const auto *box = dynamic_cast<const platform::PictureBox *>(&c->container());
        shown.push_back({onWindow(*c), c->widget()->font().pixelSize(), c->Visible(), c->Left(), c->Top(),
                         c->Width(), c->Height(), !box || box->ScaleMode() == platform::PictureBox::Scale::Twips});
    }
    return shown;
}

struct Window {
    QSize pixels;
    double width, height;
    std::vector<Shown> controls;
};

Window windowOf(const platform::Form &form)
{
    return {form.area()->size(), form.Width(), form.Height(), layoutOf(form)};
}

class SkinnedWindowsDpiTest : public game_test::GameTest {
protected:
    // Every skinned window, made and loaded as the program does: the
    // start-up window, the game window, then each dialog of the game.
    std::map<std::string, Window> windowsAt(std::optional<int> dpi)
    {
        RegistryDpi registry(dpi);
        std::map<std::string, Window> windows;
        {
            game::FrmSplash splash;
            splash.load();
            windows["FrmSplash"] = windowOf(splash);
        }
        services::PastaApp = folder.path();
        services::PastaDados = dataFile(QString());
        windows["Form1"] = windowOf(loadedForm1());
        ajusteDpi = services::AjusteDpi;
        const auto dialog = [&](const char *name, platform::Form &&form) {
            form.load();
            windows[name] = windowOf(form);
        };
        dialog("FrmCarregar", game::FrmCarregar());
        dialog("FrmSalvar", game::FrmSalvar());
        dialog("FrmSalvar2", game::FrmSalvar2());
        dialog("FrmHanking", game::FrmHanking());
        dialog("FrmSeuNome", game::FrmSeuNome());
        game::destroyForm1();
        return windows;
    }

    bool ajusteDpi = false;
};

TEST_F(SkinnedWindowsDpiTest, AtNinetySixNothingChanges)
{
    const auto windows = windowsAt(96);
    EXPECT_FALSE(ajusteDpi);
    EXPECT_EQ(windows.at("Form1").width, 9780);
    EXPECT_EQ(windows.at("Form1").height, 7485);
    EXPECT_EQ(windows.at("FrmSplash").width, 5415);
    // The name dialog stays one pixel narrower than its picture.
    EXPECT_EQ(windows.at("FrmSeuNome").width, 4230);
    EXPECT_EQ(windows.at("FrmSeuNome").pixels, QSize(282, 99));
}

// Without the value the game window turns AjusteDpi on, and every dialog
// fits itself to its picture: the name dialog, one pixel narrower than its
// picture, is widened, its controls' left and width with it.
TEST_F(SkinnedWindowsDpiTest, WithoutTheValueEveryDialogFitsItsPicture)
{
    const auto standard = windowsAt(96);
    const auto windows = windowsAt(std::nullopt);
    EXPECT_TRUE(ajusteDpi);
    EXPECT_EQ(windows.at("Form1").width, 9780);
    EXPECT_EQ(windows.at("FrmSeuNome").width, 4245);
    EXPECT_EQ(windows.at("FrmSeuNome").height, 1485);
    EXPECT_EQ(windows.at("FrmSeuNome").pixels, QSize(283, 99));
    const auto &before = standard.at("FrmSeuNome").controls;
    const auto &after = windows.at("FrmSeuNome").controls;
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t k = 0; k < after.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(after[k].left, before[k].left * 4245 / 4230, 1e-3);
        EXPECT_NEAR(after[k].top, before[k].top, 1e-3);
    }
    for (const char *same : {"Form1", "FrmSplash", "FrmCarregar", "FrmSalvar", "FrmSalvar2", "FrmHanking"})
        EXPECT_EQ(windows.at(same).pixels, standard.at(same).pixels) << same;
}

class SkinnedWindowsAboveNinetySix : public SkinnedWindowsDpiTest, public ::testing::WithParamInterface<Factor> {};

TEST_P(SkinnedWindowsAboveNinetySix, StandOnTheSamePixelsAsAtNinetySix)
{
    const Factor f = GetParam();
    // At 96 with every window fitted to its picture, as the dialogs are
    // whenever AjusteDpi is set.
    const auto fitted = windowsAt(std::nullopt);
    const auto windows = windowsAt(f.dpi);
    EXPECT_TRUE(ajusteDpi);

    EXPECT_NEAR(windows.at("Form1").width, 9780 * f.factor, 1e-6);
    EXPECT_NEAR(windows.at("Form1").height, 7485 * f.factor, 1e-6);
    EXPECT_NEAR(windows.at("FrmSplash").width, 5415 * f.factor, 1e-6);
    EXPECT_NEAR(windows.at("FrmSplash").height, 1350 * f.factor, 1e-6);

    for (const auto &[name, window] : windows) {
        SCOPED_TRACE(name);
        const Window &reference = fitted.at(name);
        EXPECT_EQ(window.pixels, reference.pixels);
        ASSERT_EQ(window.controls.size(), reference.controls.size());
        for (std::size_t k = 0; k < window.controls.size(); ++k) {
            SCOPED_TRACE(k);
            const Shown &now = window.controls[k];
            const Shown &then = reference.controls[k];
            // A hidden template that was never placed has no place to keep.
            const bool unplaced = !then.visible && then.pixels.topLeft() == QPoint(0, 0);
            if (!unplaced)
                EXPECT_EQ(now.pixels, then.pixels);
            EXPECT_EQ(now.fontPixels, then.fontPixels);
            EXPECT_EQ(now.visible, then.visible);
            // Twips scaled by the factor; pixels kept.
            const double factor = now.inTwips ? f.factor : 1.0;
            EXPECT_NEAR(now.left, then.left * factor, 0.5 * f.factor * 15);
            EXPECT_NEAR(now.top, then.top * factor, 0.5 * f.factor * 15);
        }
    }
}

TEST_P(SkinnedWindowsAboveNinetySix, TheGameWindowsControlsStandOverTheirPaintedPlaces)
{
    RegistryDpi registry(GetParam().dpi);
    game::Form1 &form = loadedForm1();
    EXPECT_EQ(form.area()->size(), QSize(652, 499));
    game_test::expectControlsOverTheirPaintedPlaces(form);
    EXPECT_NEAR(form.Label2.Font().size, 8.25 * GetParam().factor, 1e-4);
    EXPECT_NEAR(form.Label4.Font().size, 9.75 * GetParam().factor, 1e-4);
    EXPECT_NEAR(form.Text1[1].Font().size, 8.25 * GetParam().factor, 1e-4);
    game::destroyForm1();
}

// The ranking dialogs stand centred on the game window at the size they
// are shown, whatever size their design gave them.
TEST_P(SkinnedWindowsAboveNinetySix, TheRankingDialogsStandCentredOnTheGameWindow)
{
    RegistryDpi registry(GetParam().dpi);
    const QRectF game = QRectF(loadedForm1().area()->geometry());
    const auto expectCentred = [&](const char *name, platform::Form &&dialog, QSize size) {
        SCOPED_TRACE(name);
        dialog.load();
        const QRectF shown = QRectF(dialog.area()->geometry());
        EXPECT_EQ(shown.size().toSize(), size);
        EXPECT_NEAR(shown.center().x(), game.center().x(), 1.0);
        EXPECT_NEAR(shown.center().y(), game.center().y(), 1.0);
    };
    expectCentred("FrmHanking", game::FrmHanking(), QSize(385, 206));
    expectCentred("FrmSeuNome", game::FrmSeuNome(), QSize(283, 99));
    game::destroyForm1();
}

INSTANTIATE_TEST_SUITE_P(, SkinnedWindowsAboveNinetySix, aboveNinetySix(), dpiName);

} // namespace
} // namespace scaling_test
