/*
 * These tests drive platform::Form through its life: loading, showing, hiding and unloading, the
 * activation hook, modal waits, waiting for a paint, geometry in twips and window regions.
 * CountingForm overrides the three Form hooks to count how often each runs, and it can run test
 * code from inside an activation. Activation is counted while show runs, and the window system
 * reports it again later. So the tests wait with QTest::qWaitForWindowActive and then process
 * events, and the late report has reached the form before any count is checked. Each modal wait
 * goes through showModalGuarded, so a form that never closes fails its test after five seconds
 * instead of hanging it.
 */
#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::Form;

// Counts each run of the load, activate and unload hooks so that tests can check how often the
// form ran them.
class CountingForm : public Form {
public:
    using Form::Form;
    int loads = 0;
    int activations = 0;
    int unloads = 0;
    // Runs after the activation is counted, so a test can show, unload or wait from inside the
    // activation itself.
    std::function<void()> onActivate;

protected:
    void Form_Load() override { ++loads; }
    void Form_Activate() override
    {
        ++activations;
        if (onActivate)
            onActivate();
    }
    void Form_Unload() override { ++unloads; }
};

// Runs a modal wait with a guard that ends it should the form never close,
// so that a fault fails the test instead of hanging it.
bool showModalGuarded(CountingForm &form)
{
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardFired = true;
        // Hiding ends a modal wait, as the "hide" case below shows, so this ends a hung showModal
        // without unloading the form.
        form.hide();
    });
    guard.start(5000);
    form.showModal();
    // True only when the form closed before the guard fired.
    return !guardFired;
}

TEST(FormLoad, RunsFormLoadOnceWhateverLoadsOrShowsTheForm)
{
    CountingForm form;
    EXPECT_FALSE(form.isLoaded());
    form.load();
    form.load();
    form.show();
    form.show();
    EXPECT_TRUE(form.isLoaded());
    // Two loads and two shows still run Form_Load only once, because the form is already loaded.
    EXPECT_EQ(form.loads, 1);

    // Unloading and loading again runs it again, as for a dialog opened twice.
    form.unload();
    EXPECT_EQ(form.unloads, 1);
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(form.Visible());
    form.show();
    EXPECT_EQ(form.loads, 2);
}

TEST(FormActivate, RunsOnceWhenShownEvenWhenTheWindowSystemReportsItLater)
{
    CountingForm form;
    form.setClientSize(1500, 1500);
    form.show();
    // The count is made while show runs and does not wait for the window system.
    EXPECT_EQ(form.activations, 1) << "before show returns";

    ASSERT_TRUE(QTest::qWaitForWindowActive(form.area()));
    QApplication::processEvents();
    // The window system's own later report of the same activation is not counted a second time.
    EXPECT_EQ(form.activations, 1);

    // Showing the active form again is no new activation.
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.activations, 1);
    form.hide();
}

TEST(FormActivate, RunsOnceForEveryChangeOfTheActiveForm)
{
    CountingForm first;
    CountingForm second;
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first.area()));
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(second.area()));
    QApplication::processEvents();
    EXPECT_EQ(first.activations, 1);
    EXPECT_EQ(second.activations, 1);

    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first.area()));
    QApplication::processEvents();
    // Only a change of the active form counts: first goes from 1 to 2, and second, which simply
    // loses activation, stays at 1.
    EXPECT_EQ(first.activations, 2);
    EXPECT_EQ(second.activations, 1);
    first.hide();
    second.hide();
}

TEST(FormActivate, TwoFormsShownBeforeTheWindowSystemReportsActivateOnceEach)
{
    // As at start-up: the first window's activation shows the second, and
    // the window system reports both activations afterwards.
    for (const bool fromActivate : {false, true}) {
        CountingForm first;
        CountingForm second;
        // In this pass the second form is shown from inside the first form's activation hook,
        // while show on the first form is still running.
        if (fromActivate)
            first.onActivate = [&] { second.show(); };
        first.show();
        if (!fromActivate)
            second.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(second.area()));
        QApplication::processEvents();
        EXPECT_EQ(first.activations, 1) << "shown from the activation: " << fromActivate;
        // Both forms are counted once, even though the window system reports both activations only
        // after both shows have returned.
        EXPECT_EQ(second.activations, 1) << "shown from the activation: " << fromActivate;
        first.hide();
        second.hide();
    }
}

TEST(FormActivate, RunsAgainForTheFormBeneathWhenAModalDialogCloses)
{
    CountingForm main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.area()));
    CountingForm dialog(Form::Style::Dialog);
    // The zero timer fires only once the modal loop of showModal is running, so the dialog unloads
    // itself from inside its own modal wait.
    QTimer::singleShot(0, [&] { dialog.unload(); });
    ASSERT_TRUE(showModalGuarded(dialog));
    // The window manager gives the activation back (offscreen has none).
    main.area()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.area()));
    QApplication::processEvents();
    EXPECT_EQ(dialog.activations, 1);
    // The main form is counted twice: once when it was first shown, and once when it becomes
    // active again after the dialog.
    EXPECT_EQ(main.activations, 2);
    main.hide();
}

TEST(FormModal, ShowModalReturnsWhenAHandlerUnloadsOrHidesTheForm)
{
    struct Case {
        const char *what;
        std::function<void(CountingForm &)> close;
        int unloads;
    };
    // Hiding leaves the form loaded, so Form_Unload does not run, while a close by the window
    // system goes through unloading just as an explicit unload does.
    const Case cases[] = {
        {"unload", [](CountingForm &f) { f.unload(); }, 1},
        {"hide", [](CountingForm &f) { f.hide(); }, 0},
        {"closed by the window system", [](CountingForm &f) { f.area()->close(); }, 1},
    };
    for (const Case &c : cases) {
        CountingForm form(Form::Style::Dialog);
        form.setClientSize(1500, 1500);
        QTimer::singleShot(0, [&] { c.close(form); });
        ASSERT_TRUE(showModalGuarded(form)) << c.what;
        EXPECT_FALSE(form.Visible()) << c.what;
        EXPECT_EQ(form.loads, 1) << c.what;
        // Each modal show activates the dialog exactly once before the handler closes it.
        EXPECT_EQ(form.activations, 1) << c.what;
        EXPECT_EQ(form.unloads, c.unloads) << c.what;
    }
}

TEST(FormModal, ShowModalReturnsAtOnceWhenTheFormUnloadsItselfWhileActivating)
{
    CountingForm form(Form::Style::Dialog);
    // The unload happens during activation, before the modal wait would start, so showModal must
    // return without waiting and not be caught by the guard.
    form.onActivate = [&] { form.unload(); };
    ASSERT_TRUE(showModalGuarded(form));
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.unloads, 1);
}

TEST(FormModal, AModalFormCanOpenAnotherAndBothReturnInOrder)
{
    CountingForm outer(Form::Style::Dialog);
    CountingForm inner(Form::Style::Dialog);
    QStringList order;
    // The outer timer runs inside the outer modal loop and opens the inner dialog as a nested
    // modal loop. The inner timer then unloads the inner dialog, so the inner wait must return
    // first, and only then does the outer dialog unload.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { inner.unload(); });
        showModalGuarded(inner);
        order << "inner returned";
        outer.unload();
    });
    ASSERT_TRUE(showModalGuarded(outer));
    order << "outer returned";
    EXPECT_EQ(order, (QStringList{"inner returned", "outer returned"}));
}

// Counts the paints of a window.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Adds one for each paint event and returns false, so that painting still goes on.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A form shown and activated can wait until it stands on the screen,
// painted; the wait for a hidden form ends at once.
TEST(FormPainting, TheWaitForTheShownWindowEndsWithItExposedAndPainted)
{
    CountingForm form;
    form.setClientSize(1500, 1500);
    PaintCounter counter;
    form.area()->installEventFilter(&counter);
    bool exposed = false;
    form.onActivate = [&] {
        // Waits from inside the activation hook with a limit of 20000 and records whether the
        // native window was exposed once the wait returned.
        form.doEventsUntilPainted(20000);
        exposed = form.area()->windowHandle() && form.area()->windowHandle()->isExposed();
    };
    form.show();
    EXPECT_TRUE(exposed);
    EXPECT_GE(counter.paints, 1);

    form.hide();
    counter.paints = 0;
    // For a hidden form the wait returns at once, without a paint.
    form.doEventsUntilPainted(20000);
    EXPECT_EQ(counter.paints, 0);
}

TEST(FormGeometry, PositionAndClientSizeAreInTwips)
{
    Form form;
    form.setClientSize(9780, 7485);
    form.setLeft(1500);
    form.setTop(-300);
    // At 15 twips per pixel, 9780 / 15 = 652 and 7485 / 15 = 499. Positions scale the same way,
    // including negative ones: 1500 / 15 = 100 and -300 / 15 = -20.
    EXPECT_EQ(form.area()->size(), QSize(652, 499));
    EXPECT_EQ(form.area()->pos(), QPoint(100, -20));
    EXPECT_EQ(form.Width(), 9780);
    EXPECT_EQ(form.Height(), 7485);
    EXPECT_EQ(form.Left(), 1500);
    EXPECT_EQ(form.Top(), -300);
}

TEST(FormRegion, TheWindowKeepsItsRegionAndAnEmptyOneGivesThePlainRectangle)
{
    Form form;
    form.setClientSize(300, 300);
    platform::Region region = platform::Region::rectangle(0, 0, 20, 20);
    // Two small corner pieces are taken out of the rectangle, so the region is not a plain
    // rectangle and the mask must carry its shape.
    region.subtract(platform::Region::rectangle(0, 0, 2, 1));
    region.subtract(platform::Region::rectangle(18, 19, 20, 20));

    form.setWindowRegion(region);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.area()->mask(), region.qRegion());
    EXPECT_EQ(form.windowRegion().qRegion(), region.qRegion());

    // An empty region removes the mask and reads back as null instead of keeping the earlier
    // shape.
    form.setWindowRegion(platform::Region());
    EXPECT_TRUE(form.area()->mask().isEmpty());
    EXPECT_TRUE(form.windowRegion().isNull());
    form.hide();
}

} // namespace
