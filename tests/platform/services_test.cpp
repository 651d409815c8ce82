/*
 * Exercises the platform layer's replaceable services: clock, message box and random source. Each
 * test may install a substitute, and the fixture's teardown passes null to every setter so that
 * the next test starts with the system's own services. The message-box tests answer the real modal
 * box from a zero-delay timer, which can only fire once msgBox is running its modal event loop, so
 * the box is then the active modal widget. The random tests check that seeded sources repeat
 * exactly and that the default source keeps moving.
 */
#include "platform/services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

// Lets gtest show QString values in failed expectations as quoted text instead of raw bytes.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

// Every test starts and ends with the system's own services.
class Seams : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Null restores the system service, as the clock test shows; each setter is reset so that
        // no substitute leaks into a later test.
        platform::setClock(nullptr);
        platform::setSoundPlayer(nullptr);
        platform::setMessageBoxHandler(nullptr);
        platform::setRandomSource(nullptr);
        platform::setEndProgramHandler(nullptr);
    }
};

// The system clock is the time of day in seconds (the count runs on past
// midnight, so it is compared within the day); a substituted clock gives way
// to it again.
TEST_F(Seams, TheSystemClockReadsTheTimeOfDayInSeconds)
{
    platform::setClock([] { return 12.5; });
    ASSERT_EQ(platform::secondsSinceMidnight(), 12.5);
    platform::setClock(nullptr);

    // The clock read is bracketed by two readings of the time of day; if the second is smaller,
    // midnight fell between them and the bounds mean nothing.
    const double before = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    const double clock = platform::secondsSinceMidnight();
    const double after = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    if (after < before)
        GTEST_SKIP() << "midnight passed during the test";
    // Brings a count that ran past midnight back into the day, e.g. 86412.5 becomes 12.5.
    const double withinDay = std::fmod(clock, 86400.0);
    // A 2 ms margin allows for rounding between the two time sources.
    EXPECT_GE(withinDay, before - 0.002);
    EXPECT_LE(withinDay, after + 0.002);
}

// The system's own box: plain text, the application title, Portuguese
// buttons and the icon asked for.
TEST_F(Seams, TheSystemMessageBoxShowsPlainTextAndAnswersWithTheButtonPressed)
{
    const QString savedTitle = platform::appTitle();
    platform::setAppTitle(QStringLiteral("Quelvaro Zq"));
    struct Case {
        MsgButtons buttons;
        QStringList labels;
        QString press; // empty: the Escape key
        MsgAnswer answer;
        MsgIcon icon;
        QMessageBox::Icon shownIcon;
    };
    // The YesNo cases share these labels, including the accented one.
    const QStringList yesNo = {"Sim", QStringLiteral("Não")};
    const Case cases[] = {
        {MsgButtons::OK, {"OK"}, "OK", MsgAnswer::OK, MsgIcon::None, QMessageBox::NoIcon},
        {MsgButtons::YesNo, yesNo, "Sim", MsgAnswer::Yes, MsgIcon::Question, QMessageBox::Question},
        {MsgButtons::YesNo, yesNo, QStringLiteral("Não"), MsgAnswer::No, MsgIcon::None, QMessageBox::NoIcon},
        {MsgButtons::YesNo, yesNo, "", MsgAnswer::No, MsgIcon::Question, QMessageBox::Question},
        {MsgButtons::OKCancel, {"OK", "Cancelar"}, "OK", MsgAnswer::OK, MsgIcon::Exclamation, QMessageBox::Warning},
        {MsgButtons::OKCancel, {"OK", "Cancelar"}, "", MsgAnswer::Cancel, MsgIcon::Critical, QMessageBox::Critical},
        {MsgButtons::OK, {"OK"}, "", MsgAnswer::OK, MsgIcon::Information, QMessageBox::Information},
    };
    // Markup and an entity in the text: the box must show them literally, not render them.
    const QString text = QStringLiteral("<b>Ação</b> &amp; fim");
    for (const Case &c : cases) {
        QString title, shown;
        Qt::TextFormat format = Qt::RichText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList labels;
        bool found = false;
        // Runs from inside msgBox's modal loop; if no modal box is active it does nothing, and
        // found stays false, failing the test.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            found = true;
            title = box->windowTitle();
            shown = box->text();
            format = box->textFormat();
            icon = box->icon();
            for (QAbstractButton *b : box->buttons())
                labels << b->text();
            // An empty press means Escape, which must give No for YesNo, Cancel for OKCancel and
            // OK for a lone OK button.
            if (c.press.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *b : box->buttons())
                if (b->text() == c.press)
                    b->click();
        });
        const MsgAnswer answer = platform::msgBox(text, c.buttons, c.icon);
        ASSERT_TRUE(found);
        EXPECT_EQ(answer, c.answer) << c.press.toStdString();
        EXPECT_EQ(title, QStringLiteral("Quelvaro Zq"));
        EXPECT_EQ(shown, text);
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(icon, c.shownIcon) << int(c.icon);
        // Only the set of labels is checked, not the order the box lays them out in.
        labels.sort();
        QStringList expectedLabels = c.labels;
        expectedLabels.sort();
        EXPECT_EQ(labels, expectedLabels);
    }
    platform::setAppTitle(savedTitle);
}

// The window that was active before a message box is active again after it,
// with the keyboard focus where it was.
TEST_F(Seams, TheWindowBeneathAMessageBoxTakesTheKeyboardBack)
{
    QWidget window;
    QLineEdit *box = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    // Escape closes the box; the window must then become active again, with the focus back in the
    // line edit.
    QTimer::singleShot(0, [] {
        if (QWidget *shown = QApplication::activeModalWidget())
            QTest::keyClick(shown, Qt::Key_Escape);
    });
    platform::msgBox(QStringLiteral("Aviso"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 1000));
    EXPECT_EQ(QApplication::focusWidget(), box);
}

// Reseeds before every draw with 0, 0.5, 1.0 and so on, so each value depends on both the source's
// own seed and the reseed value.
std::vector<double> draws(platform::RandomSource &source, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        source.reseed(i * 0.5); // reseeding, as every chance draw does
        values.push_back(source.next());
    }
    return values;
}

TEST_F(Seams, ASeededSourceGivesTheSameDrawsForTheSameSeed)
{
    auto a = platform::makeSeededRandomSource(2024);
    auto b = platform::makeSeededRandomSource(2024);
    auto c = platform::makeSeededRandomSource(2025);
    const std::vector<double> first = draws(*a, 200);
    EXPECT_EQ(first, draws(*b, 200));
    // A different seed must change at least one of the 200 draws.
    EXPECT_NE(first, draws(*c, 200));
    for (double v : first) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }

    // Installed, it is the program's one source.
    platform::setRandomSource(platform::makeSeededRandomSource(2024));
    // The installed source is the one randomSource() now hands out.
    EXPECT_EQ(draws(platform::randomSource(), 200), first);
}

TEST_F(Seams, TheDefaultSourceMovesOnWhenReseededWithTheSameClock)
{
    // Many draws fall within the same clock tick; reseeding must not
    // restart the sequence, or they would all come out alike.
    platform::RandomSource &source = platform::randomSource();
    std::vector<double> values;
    for (int i = 0; i < 20; ++i) {
        source.reseed(43200.0);
        values.push_back(source.next());
    }
    std::sort(values.begin(), values.end());
    // After sorting, unique leaves the end unchanged only when all 20 values differ.
    EXPECT_EQ(std::unique(values.begin(), values.end()), values.end());
}

} // namespace
