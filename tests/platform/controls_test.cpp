/*
 * Exercises the platform controls on a Form. It covers how TextBox raises Change, its
 * typed-keys-only and printable-only filters, focus handed on from a handler, Timer stepping, unit
 * conversion, the Visible flag, Label captions and AutoSize, and the mouse and key events every
 * Control raises. The mouse tests record each handler call in a MouseLog and send real or
 * hand-built Qt events to the widgets. Positions are in the container's units: twips, 15 to a
 * pixel, on a form or a twips box, and pixels on a pixel box. Buttons are reported as 1 left, 2
 * right and 4 middle, summed when several are held.
 */
#include "platform/controls.h"
#include "platform/form.h"

#include "support/caret.h"
#include "support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QStyleHints>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Lets gtest print QString values readably in failure messages.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using platform::Form;
using platform::Label;
using platform::PictureBox;
using platform::TextBox;

// ---------------------------------------------------------------- TextBox

TEST(TextBoxChange, RunsAtOnceOnEveryNewTextTypedOrWrittenAndNeverForTheSameText)
{
    Form form;
    TextBox box(form);
    int changes = 0;
    QString seen;
    // The handler records the text at the moment Change runs, so the test can check that the box
    // already holds the new text when the handler fires.
    box.Change = [&] {
        ++changes;
        seen = box.Text();
    };

    struct Step {
        const char *what;
        std::function<void()> act;
        int changes;
        QString text;
    };
    // Each step carries the running Change count expected after it. Typing "xy" adds one per key,
    // taking it from 2 to 4, and four accented characters take it to 8. Writing the text already
    // held, or clearing an empty box, adds nothing.
    const std::vector<Step> steps = {
        {"write a new text", [&] { box.setText("A"); }, 1, "A"},
        {"write the same text", [&] { box.setText("A"); }, 1, "A"},
        {"write another text", [&] { box.setText("B"); }, 2, "B"},
        {"type ASCII", [&] { QTest::keyClicks(box.widget(), "xy"); }, 4, "Bxy"},
        {"type accented letters", [&] { typeText(box.widget(), QStringLiteral("çÃé€")); }, 8,
         QStringLiteral("BxyçÃé€")},
        {"write the text it holds", [&] { box.setText(box.Text()); }, 8,
         QStringLiteral("BxyçÃé€")},
        {"clear", [&] { box.setText(""); }, 9, ""},
        {"clear again", [&] { box.setText(""); }, 9, ""},
    };
    for (const Step &step : steps) {
        step.act();
        // No event processing in between: the change is synchronous.
        EXPECT_EQ(changes, step.changes) << step.what;
        EXPECT_EQ(box.Text(), step.text) << step.what;
        EXPECT_EQ(seen, step.text) << step.what;
    }
}

TEST(TextBoxChange, AHandlerThatRewritesTheBoxReentersAndEveryLevelSeesTheFinalText)
{
    Form form;
    TextBox box(form);
    int depth = 0;
    int deepest = 0;
    int changes = 0;
    QStringList seenAfterRewrite;
    box.Change = [&] {
        ++changes;
        ++depth;
        deepest = std::max(deepest, depth);
        // Rewriting from inside the handler calls Change again one level deeper. The inner call
        // finds the text already upper case and stops, so depth never passes 2.
        const QString upper = box.Text().toUpper();
        if (box.Text() != upper) {
            box.setText(upper);
            // This is read after the nested call returns, so the outer level must see the final
            // text and not the lower case it started with.
            seenAfterRewrite << box.Text();
        }
        --depth;
    };

    box.setText(QStringLiteral("ação"));
    EXPECT_EQ(box.Text(), QStringLiteral("AÇÃO"));
    // setText("ação") raises Change once, and the handler's rewrite to "AÇÃO" raises it a second
    // time. Typing "ç" likewise costs two, reaching 4, while "Z" costs only one.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(deepest, 2);
    EXPECT_EQ(seenAfterRewrite, QStringList{QStringLiteral("AÇÃO")});

    typeText(box.widget(), QStringLiteral("ç"));
    EXPECT_EQ(box.Text(), QStringLiteral("AÇÃOÇ"));
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(deepest, 2);

    typeText(box.widget(), QStringLiteral("Z"));
    EXPECT_EQ(box.Text(), QStringLiteral("AÇÃOÇZ"));
    EXPECT_EQ(changes, 5) << "an upper-case letter needs no rewrite";
}

// A box kept to typed keys takes one character a key while it has the
// focus, and text by no other road; a plain box still takes a paste.
TEST(TextBoxTypedKeysOnly, TakesOneTypedCharacterAKeyAndNoPasteDropOrUndo)
{
    Form form;
    form.setClientSize(3000, 1500);
    TextBox model(form);
    // The flag is set on a model and then copied in, so the test also shows that copyFrom carries
    // it.
    model.setTypedKeysOnly(true);
    TextBox box(form), plain(form), other(form);
    box.copyFrom(model); // cells are loaded from their template
    ASSERT_TRUE(box.TypedKeysOnly());
    form.show();
    // Waits until the window is active, so the focus checks below are meaningful.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.area()));
    QGuiApplication::clipboard()->setText(QStringLiteral("XYZ"));

    struct Road {
        const char *what;
        std::function<void(QWidget *)> bring;
        // Defaults to the single typed "k", because every road but the last must add nothing to
        // it.
        QString kept = QStringLiteral("k"); // what the box kept to typed keys holds after it
    };
    const std::vector<Road> roads = {
        {"Ctrl+V", [](QWidget *w) { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"a drop", [](QWidget *w) { dropText(w, QStringLiteral("XYZ")); }},
        {"a key carrying a word",
         [](QWidget *w) { QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QStringLiteral("XYZ"), {}); }},
        {"an input method committing a word",
         [](QWidget *w) {
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("XYZ"));
             QApplication::sendEvent(w, &commit);
         }},
        {"Ctrl+Z after a typed key", [](QWidget *w) {
             // Backspace is a typed key and removes the "k"; the Ctrl+Z that follows must not
             // bring it back. The plain box's undo does restore it, which is how the check below
             // tells the two boxes apart.
             QTest::keyClick(w, Qt::Key_Backspace);
             QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
         }, QString()},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.what);
        for (TextBox *b : {&box, &plain}) {
            // Each box starts empty and focused and takes one typed "k", so each road meets a box
            // that already has typed text and an undo history.
            b->setText(QString());
            b->setFocus();
            ASSERT_TRUE(b->hasFocus());
            typeText(b->widget(), QStringLiteral("k"));
            ASSERT_EQ(b->Text(), QStringLiteral("k"));
            road.bring(b->widget());
        }
        EXPECT_EQ(box.Text(), road.kept);
        // Without this, the check above could pass only because the road delivered nothing.
        EXPECT_NE(plain.Text(), road.kept) << "the road brings no text at all";
    }
    EXPECT_FALSE(box.widget()->acceptDrops());
    EXPECT_TRUE(plain.widget()->acceptDrops());

    // Keys sent to the box while another one has the focus.
    box.setText(QString());
    other.setFocus();
    // Keys sent straight to a box that lacks the focus must not enter it; the same box takes them
    // once it has the focus.
    typeText(box.widget(), QStringLiteral("m"));
    EXPECT_EQ(box.Text(), QString());
    box.setFocus();
    typeText(box.widget(), QStringLiteral("ç"));
    EXPECT_EQ(box.Text(), QStringLiteral("ç"));
}

// A box kept to printable text takes text by every road but leaves out its
// line breaks and other control characters; a plain box keeps them.
TEST(TextBoxPrintableOnly, LeavesOutControlCharactersFromEveryRoad)
{
    Form form;
    form.setClientSize(3000, 1500);
    TextBox model(form);
    model.setPrintableOnly(true);
    model.setMaxLength(14);
    TextBox box(form), plain(form);
    box.copyFrom(model);
    ASSERT_TRUE(box.PrintableOnly());
    plain.setMaxLength(14);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.area()));

    // Fourteen characters, as many as the box takes.
    const QString brought = QStringLiteral("A\r\n[jogo4]\t\x7F\u2028é");
    const QString kept = QStringLiteral("A[jogo4]é");
    QClipboard *clipboard = QGuiApplication::clipboard();
    struct Road {
        const char *what;
        std::function<void(TextBox &)> bring;
    };
    const std::vector<Road> roads = {
        {"Ctrl+V", [](TextBox &b) { QTest::keyClick(b.widget(), Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](TextBox &b) { QTest::keyClick(b.widget(), Qt::Key_Insert, Qt::ShiftModifier); }},
        {"a drop", [&](TextBox &b) { dropText(b.widget(), brought); }},
        {"a key carrying the text",
         [&](TextBox &b) { QTest::sendKeyEvent(QTest::Click, b.widget(), Qt::Key_unknown, brought, {}); }},
        {"an input method committing the text",
         [&](TextBox &b) {
             QInputMethodEvent commit;
             commit.setCommitString(brought);
             QApplication::sendEvent(b.widget(), &commit);
         }},
        {"the program writing it", [&](TextBox &b) { b.setText(brought); }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.what);
        // The clipboard is refilled on every round because the paste roads read from it.
        clipboard->setText(brought);
        for (TextBox *b : {&box, &plain}) {
            b->setText(QString());
            b->setFocus();
            road.bring(*b);
        }
        EXPECT_EQ(box.Text(), kept);
        // The plain box keeping a line feed shows that the road really delivered the control
        // characters.
        EXPECT_TRUE(plain.Text().contains(QLatin1Char('\n'))) << "the road brings no line break";
        // The cursor stands after what came in.
        typeText(box.widget(), QStringLiteral("z"));
        EXPECT_EQ(box.Text(), kept + QStringLiteral("z"));
    }

    // Printable text is kept as it comes, and so are Windows-1252 signs
    // that are no letters.
    const QString printable = QStringLiteral(" 'Zé' \"ª\u00AD€ ");
    box.setText(QString());
    clipboard->setText(printable);
    QTest::keyClick(box.widget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), printable);
}

TEST(TextBoxFocus, AHandlerThatMovesTheFocusOnLeavesNoCaretBehind)
{
    // A caret that blinks fast.
    QGuiApplication::styleHints()->setCursorFlashTime(40);
    Form form;
    form.setClientSize(3000, 1500);
    TextBox passer(form), keeper(form), start(form);
    passer.move(0, 0, 600, 300);
    keeper.move(900, 0, 600, 300);
    start.move(1800, 0, 600, 300);
    int gotFocus = 0;
    passer.GotFocus = [&] {
        ++gotFocus;
        // The handler moves the focus on while the first focus change is still being handled; the
        // passer's caret must still stop.
        keeper.setFocus();
    };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.area()));
    start.setFocus();
    // Start takes the focus first, so passer.setFocus is a real focus change; the counter is then
    // reset so only that change counts.
    gotFocus = 0;

    passer.setFocus();
    EXPECT_EQ(gotFocus, 1);
    EXPECT_TRUE(keeper.hasFocus());
    EXPECT_TRUE(caretBlinks(keeper.widget())) << "the caret of the box with the focus";
    EXPECT_FALSE(caretBlinks(passer.widget())) << "a caret left in the box that passed the focus on";
    // Style hints are application-wide, so the flash time is set back to keep later tests from
    // inheriting the fast blink.
    QGuiApplication::styleHints()->setCursorFlashTime(1000);
}

// A timer ticks only while it is enabled; a test steps it with elapse,
// which does nothing to a timer that is off.
TEST(TimerTicks, OnlyWhileEnabledAndElapseStepsOneInterval)
{
    platform::Timer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.setInterval(20);
    // elapse on a disabled timer does nothing, and the 50 ms wait shows that the 20 ms interval
    // does not tick on its own either.
    timer.elapse();
    QTest::qWait(50);
    EXPECT_EQ(ticks, 0);

    timer.setEnabled(true);
    // Waits up to five seconds for a real tick instead of a fixed time, so a slow machine does not
    // fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 1; }, 5000));
    timer.setEnabled(false);
    ticks = 0;
    timer.elapse();
    EXPECT_EQ(ticks, 0);

    // A one-minute interval keeps real ticks out, so each elapse counts exactly one tick and
    // leaves the timer enabled.
    timer.setInterval(60000);
    timer.setEnabled(true);
    timer.elapse();
    timer.elapse();
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(timer.Enabled());
}

// ---------------------------------------------------------------- Units

TEST(ControlUnits, FollowTheContainerTwipsOnAWindowAndOnATwipsBoxPixelsOnAPixelBox)
{
    Form form;
    PictureBox twipsBox(form, PictureBox::Scale::Twips);
    PictureBox pixelBox(form, PictureBox::Scale::Pixels);
    twipsBox.move(0, 0, 3000, 3000);
    pixelBox.move(3000, 0, 3000, 3000);

    struct Case {
        const char *container;
        platform::Container *on;
        double left, top, width, height;
        QRect pixels;
    };
    // In twips, 195, 30, 225 and 465 divide by 15 to 13, 2, 15 and 31. In a pixel box the same
    // numbers are pixels and pass through unchanged.
    const Case cases[] = {
        {"form", &form, 195, 30, 225, 465, QRect(13, 2, 15, 31)},
        {"twips box", &twipsBox, 195, 30, 225, 465, QRect(13, 2, 15, 31)},
        {"pixel box", &pixelBox, 13, 2, 15, 31, QRect(13, 2, 15, 31)},
        {"pixel box, big", &pixelBox, 300, 45, 26, 25, QRect(300, 45, 26, 25)},
    };
    for (const Case &c : cases) {
        Label label(*c.on);
        label.move(c.left, c.top, c.width, c.height);
        EXPECT_EQ(label.widget()->geometry(), c.pixels) << c.container;
        // The getters return exactly the values given to move, in the container's units.
        EXPECT_EQ(label.Left(), c.left) << c.container;
        EXPECT_EQ(label.Top(), c.top) << c.container;
        EXPECT_EQ(label.Width(), c.width) << c.container;
        EXPECT_EQ(label.Height(), c.height) << c.container;

        // The single-property setters agree with move.
        Label other(*c.on);
        other.setLeft(c.left);
        other.setTop(c.top);
        other.setWidth(c.width);
        other.setHeight(c.height);
        EXPECT_EQ(other.widget()->geometry(), c.pixels) << c.container;
    }
}

TEST(ControlVisible, IsTheControlsOwnFlagWhateverItsContainerShows)
{
    // Visible reports the control's own flag, unlike QWidget::isVisible, which is false for any
    // widget whose window was never shown.
    Form form; // never shown
    PictureBox box(form);
    Label label(box);
    EXPECT_TRUE(label.Visible());

    box.setVisible(false);
    EXPECT_FALSE(box.Visible());
    EXPECT_TRUE(label.Visible()) << "hiding the box leaves the label's flag alone";

    label.setVisible(false);
    box.setVisible(true);
    EXPECT_FALSE(label.Visible());
    label.setVisible(true);
    EXPECT_TRUE(label.Visible());
}

// ---------------------------------------------------------------- Label

TEST(LabelCaption, ShowsMarkupLiterally)
{
    Form form;
    Label label(form);
    const QString markup = QStringLiteral("<b>x</b> &amp; <i>y</i>");
    label.setCaption(markup);
    auto *qlabel = static_cast<QLabel *>(label.widget());
    // Plain text format stops Qt from reading the caption as rich text, so the tags and the entity
    // show exactly as written.
    EXPECT_EQ(qlabel->textFormat(), Qt::PlainText);
    EXPECT_EQ(qlabel->text(), markup);
    EXPECT_EQ(label.Caption(), markup);
}

TEST(LabelAutoSize, FitsTheTextAndFollowsEveryNewCaption)
{
    Form form;
    Label label(form);
    // 15 by 15 twips is one pixel square, far too small for the text, so the sizes checked below
    // come from AutoSize.
    label.move(0, 0, 15, 15);
    label.setFont({QStringLiteral("MS Sans Serif"), 12, true});
    label.setAutoSize(true);
    const QFontMetrics fm(label.widget()->font());

    for (const QString &caption : {QStringLiteral("Um texto bem mais comprido"), QStringLiteral("1"),
                                  QStringLiteral("ÁÇÃO 42%")}) {
        label.setCaption(caption);
        const QSize size = label.widget()->size();
        // The widget may be at most two pixels wider than the text's advance and at most two
        // pixels taller than the line height.
        EXPECT_GE(size.width(), fm.horizontalAdvance(caption)) << caption.toStdString();
        EXPECT_LE(size.width(), fm.horizontalAdvance(caption) + 2) << caption.toStdString();
        EXPECT_GE(size.height(), fm.height()) << caption.toStdString();
        EXPECT_LE(size.height(), fm.height() + 2) << caption.toStdString();
    }

    // Every line whole: a label of its own size shows all the ink that the
    // same label shows with room to spare (the descenders of the last line
    // included).
    const auto ink = [](const QImage &image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    Label roomy(form);
    roomy.setFont(label.Font());
    roomy.move(0, 900, 3000, 1500);
    for (const QString &caption : {QStringLiteral("paixão gaúcha"),
                                   QStringLiteral("paixão gaúcha") + QChar(13) + QStringLiteral("jogo pygmy"),
                                   QStringLiteral("um\r\ndois\rtrês gjpqy")}) {
        SCOPED_TRACE(caption.toStdString());
        label.setCaption(caption);
        roomy.setCaption(caption);
        const int shown = ink(label.widget()->grab().toImage());
        EXPECT_GT(shown, 0);
        EXPECT_EQ(shown, ink(roomy.widget()->grab().toImage()));
    }

    // Without AutoSize the label keeps the size it was given.
    label.setAutoSize(false);
    label.move(0, 0, 150, 150);
    label.setCaption(QStringLiteral("Um texto bem mais comprido"));
    // 150 twips is 10 pixels, and the long caption leaves the label at 10 by 10.
    EXPECT_EQ(label.widget()->size(), QSize(10, 10));
}

// ---------------------------------------------------------------- Mouse

struct MouseLog {
    // One handler call. Click logs button 0 at 0,0, and the defaulted == compares every field.
    struct Entry {
        QString what;
        int button;
        double x, y;
        bool operator==(const Entry &) const = default;
    };
    std::vector<Entry> entries;

    // Replaces the control's Click, MouseDown, MouseUp and MouseMove handlers, so attaching again
    // keeps only the last log. The shift argument is ignored.
    void attach(platform::Control &control)
    {
        control.Click = [this] { entries.push_back({"Click", 0, 0, 0}); };
        control.MouseDown = [this](int b, int, double x, double y) { entries.push_back({"Down", b, x, y}); };
        control.MouseUp = [this](int b, int, double x, double y) { entries.push_back({"Up", b, x, y}); };
        control.MouseMove = [this](int b, int, double x, double y) { entries.push_back({"Move", b, x, y}); };
    }
};

// Lets gtest print an Entry in failure messages.
void PrintTo(const MouseLog::Entry &e, std::ostream *out)
{
    *out << e.what.toStdString() << '(' << e.button << ", " << e.x << ", " << e.y << ')';
}

class MouseEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setClientSize(3000, 3000);
        label.move(150, 150, 1500, 750); // 100 x 50 pixels
        form.show();
        log.attach(label);
    }

    // Builds and delivers a mouse event directly, so a release can be sent with no press before it
    // and a move can carry any set of held buttons.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget *w = label.widget();
        QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    Form form;
    Label label{form};
    MouseLog log;
};

TEST_F(MouseEvents, ClickOnlyForALeftPressAndReleaseInside)
{
    using E = MouseLog::Entry;
    struct Case {
        const char *what;
        Qt::MouseButton button;
        QPoint press, release;
        std::vector<E> expected;
    };
    const std::vector<Case> cases = {
        {"left inside", Qt::LeftButton, {3, 4}, {3, 4},
         {{"Down", 1, 45, 60}, {"Up", 1, 45, 60}, {"Click", 0, 0, 0}}},
        {"left, released outside", Qt::LeftButton, {3, 4}, {150, 4},
         {{"Down", 1, 45, 60}, {"Up", 1, 2250, 60}}},
        {"right inside", Qt::RightButton, {10, 20}, {10, 20}, {{"Down", 2, 150, 300}, {"Up", 2, 150, 300}}},
        {"middle inside", Qt::MiddleButton, {10, 20}, {10, 20}, {{"Down", 4, 150, 300}, {"Up", 4, 150, 300}}},
    };
    for (const Case &c : cases) {
        log.entries.clear();
        QTest::mousePress(label.widget(), c.button, {}, c.press);
        QTest::mouseRelease(label.widget(), c.button, {}, c.release);
        EXPECT_EQ(log.entries, c.expected) << c.what;
    }

    // A release without its press on this control is no click.
    log.entries.clear();
    send(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(log.entries, (std::vector<E>{{"Up", 1, 75, 75}}));
}

TEST_F(MouseEvents, MoveReportsTheSetOfButtonsHeld)
{
    struct Case {
        Qt::MouseButtons held;
        int button;
    };
    // Held buttons add up as bits: left 1, right 2, middle 4, so left with middle is 5 and all
    // three is 7.
    const Case cases[] = {
        {Qt::NoButton, 0},
        {Qt::LeftButton, 1},
        {Qt::RightButton, 2},
        {Qt::MiddleButton, 4},
        {Qt::LeftButton | Qt::RightButton, 3},
        {Qt::LeftButton | Qt::MiddleButton, 5},
        {Qt::LeftButton | Qt::RightButton | Qt::MiddleButton, 7},
    };
    for (const Case &c : cases) {
        log.entries.clear();
        send(QEvent::MouseMove, {7, 8}, Qt::NoButton, c.held);
        ASSERT_EQ(log.entries.size(), 1u);
        // Pixel 7,8 is 105,120 twips.
        EXPECT_EQ(log.entries[0], (MouseLog::Entry{"Move", c.button, 105, 120})) << int(c.held);
    }
}

// A label and a text box in a picture box of a window.
class ControlsInABox : public ::testing::Test {
protected:
    // In pixels the box fills 200 by 200, the label sits at 10,10 with a size of 50 by 50, and the
    // text box sits at 100,10 with a size of 50 by 20.
    ControlsInABox()
    {
        form.setClientSize(3000, 3000);
        box.move(0, 0, 3000, 3000);
        label.move(150, 150, 750, 750);
        text.move(1500, 150, 750, 300);
    }

    Form form;
    PictureBox box{form};
    Label label{box};
    TextBox text{box};
};

TEST_F(ControlsInABox, MouseEventsReachTheControlUnderThePointerAndNotTheBox)
{
    MouseLog boxLog, labelLog;
    boxLog.attach(box);
    labelLog.attach(label);
    form.show();

    // Positions are in the label's own frame: pixel 2,3 is 30,45 twips, and the move at 4,5 is
    // 60,75.
    QTest::mouseClick(label.widget(), Qt::LeftButton, {}, QPoint(2, 3));
    QMouseEvent hover(QEvent::MouseMove, QPointF(4, 5), QPointF(label.widget()->mapToGlobal(QPoint(4, 5))),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label.widget(), &hover);

    EXPECT_EQ(labelLog.entries, (std::vector<MouseLog::Entry>{
                                    {"Down", 1, 30, 45}, {"Up", 1, 30, 45}, {"Click", 0, 0, 0}, {"Move", 0, 60, 75}}));
    // The box underneath logs nothing, so events are not passed on to the container.
    EXPECT_TRUE(boxLog.entries.empty());
}

// A disabled control, or a control in a disabled box, raises no event; once
// enabled again it raises them all.
TEST_F(ControlsInABox, ADisabledControlRaisesNoMouseOrKeyEvent)
{
    form.show();
    // Key events are checked too, so the window must be active before they are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.area()));

    QStringList raised;
    for (platform::Control *c : {static_cast<platform::Control *>(&label), static_cast<platform::Control *>(&text)}) {
        const QString name = c == &label ? QStringLiteral("label ") : QStringLiteral("text ");
        // name is captured by value because it goes out of scope when the loop ends, long before
        // the handlers run.
        c->Click = [&raised, name] { raised << name + "Click"; };
        c->DblClick = [&raised, name] { raised << name + "DblClick"; };
        c->MouseDown = [&raised, name](int, int, double, double) { raised << name + "Down"; };
        c->MouseUp = [&raised, name](int, int, double, double) { raised << name + "Up"; };
        c->MouseMove = [&raised, name](int, int, double, double) { raised << name + "Move"; };
        c->KeyPress = [&raised, name](const QString &) { raised << name + "Key"; };
    }
    // Raises every kind of event once: a click, a double click, a move with no button and a key
    // press.
    const auto everything = [&](platform::Control &c) {
        QWidget *w = c.widget();
        QTest::mouseClick(w, Qt::LeftButton);
        QTest::mouseDClick(w, Qt::LeftButton);
        QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), QPointF(w->mapToGlobal(QPoint(4, 4))), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QTest::keyClick(w, Qt::Key_A);
    };

    for (const char *how : {"itself", "its box"}) {
        SCOPED_TRACE(how);
        for (platform::Control *c : {static_cast<platform::Control *>(&label), static_cast<platform::Control *>(&text)}) {
            raised.clear();
            // For "its box" the picture box is disabled instead, so the control is disabled only
            // through its container.
            platform::Control &off = std::string(how) == "itself" ? *c : static_cast<platform::Control &>(box);
            off.setEnabled(false);
            everything(*c);
            EXPECT_EQ(raised, QStringList());
            off.setEnabled(true);
            everything(*c);
            const QString name = c == &label ? QStringLiteral("label ") : QStringLiteral("text ");
            QStringList all;
            for (const char *event : {"Down", "Up", "Click", "DblClick", "Move", "Key"})
                all << name + QLatin1String(event);
            // The double click adds only DblClick, with no further Down, Up or Click, so each
            // event appears exactly once.
            EXPECT_EQ(raised, all);
        }
    }
}

TEST(MouseEventsOnAPixelBox, ReportPixelsOfTheBox)
{
    Form form;
    PictureBox box(form, PictureBox::Scale::Pixels);
    box.move(0, 0, 3000, 3000);
    Label label(box);
    // In a pixel box move takes pixels, so the label is 50 by 50 at 10,10, and a click at 3,4 is
    // reported as 3,4.
    label.move(10, 10, 50, 50);
    MouseLog log;
    log.attach(label);
    form.show();

    QTest::mouseClick(label.widget(), Qt::LeftButton, {}, QPoint(3, 4));
    EXPECT_EQ(log.entries, (std::vector<MouseLog::Entry>{
                               {"Down", 1, 3, 4}, {"Up", 1, 3, 4}, {"Click", 0, 0, 0}}));
}

} // namespace
