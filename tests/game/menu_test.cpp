// The game window's menu and title strip buttons, driven by mouse events on
// the widgets the player would hit.

#include "game_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace game_test {
namespace {

using game::Form1;

class MenuTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        form = &loadedForm1();
        // Loading the window switches the sounds on; start with none heard.
        sounds.clear();
    }

    // The widget of the window under the middle of a control, as the window
    // system would pick it for a click there.
    QWidget *widgetAtMiddleOf(const platform::Control &control) const
    {
        QWidget *window = form->area();
        const QPoint middle = control.widget()->mapTo(window, control.widget()->rect().center());
        return window->childAt(middle);
    }

    QStringList clicks(int count) const { return QStringList(count, sound(QStringLiteral("click.wav"))); }

    // Clicks the widget with the left button and expects the program to end
    // there, after these sounds and no message.  The program ends inside Qt's
    // delivery of the click, which no exception may cross (Qt's widget code
    // is built without exception support: its clean-ups would be skipped), so
    // the click runs in a child process that ends as the game does, telling
    // first what it heard and showed.
    void expectClickEnds(QWidget *widget, const QStringList &expectedSounds)
    {
        const std::string told =
            QStringLiteral("ended after sounds [%1] and messages []\n").arg(expectedSounds.join(QLatin1Char(' '))).toStdString();
        EXPECT_EXIT(
            {
                sounds.clear();
                messages.clear();
                platform::setEndProgramHandler([this] {
                    std::fprintf(stderr, "ended after sounds [%s] and messages [%s]\n",
                                 qPrintable(sounds.join(QLatin1Char(' '))), qPrintable(messages.join(QLatin1Char('|'))));
                    std::_Exit(0);
                });
                QTest::mouseClick(widget, Qt::LeftButton);
            },
            testing::ExitedWithCode(0), testing::HasSubstr(told));
    }

    Form1 *form = nullptr;
};

TEST_F(MenuTest, SairClicksTwiceAndEnds)
{
    QWidget *sair = widgetAtMiddleOf(form->Label3[5]);
    ASSERT_EQ(sair, form->Label3[5].widget());

    expectClickEnds(sair, clicks(2));
}

TEST_F(MenuTest, CloseButtonClicksOnceAndEnds)
{
    QWidget *close = widgetAtMiddleOf(form->Image2);
    ASSERT_EQ(close, form->Image2.widget());

    expectClickEnds(close, clicks(1));
}

TEST_F(MenuTest, EndingWithSoundsOffIsSilent)
{
    services::SomLigado = false;
    expectClickEnds(form->Label3[5].widget(), {});
    expectClickEnds(form->Image2.widget(), {});
}

TEST_F(MenuTest, SalvarRefusesASolvedGame)
{
    form->TudoResolvido = true;
    QTest::mouseClick(form->Label3[3].widget(), Qt::LeftButton);

    EXPECT_EQ(messages, QStringList{QStringLiteral("O jogo atual já está completamente resolvido")});
    EXPECT_EQ(sounds, clicks(1));
    EXPECT_TRUE(form->TudoResolvido);
}

TEST_F(MenuTest, PressingAnyButtonFramesTheMenuButtonButOnlyALeftClickRunsIt)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        for (int index = 0; index <= 5; ++index) {
            SCOPED_TRACE(testing::Message() << "button " << button << ", menu button " << index);
            platform::Label &menuButton = form->Label3[index];
            ASSERT_EQ(menuButton.BorderStyle(), 0);

            QTest::mousePress(menuButton.widget(), button);
            EXPECT_EQ(menuButton.BorderStyle(), 1);
            QTest::mouseRelease(menuButton.widget(), button);
            EXPECT_EQ(menuButton.BorderStyle(), 0);
        }
    }
    EXPECT_EQ(sounds, QStringList());
    EXPECT_EQ(messages, QStringList());

    // The left button frames it too, and its release runs the item.
    form->TudoResolvido = true;
    QTest::mousePress(form->Label3[3].widget(), Qt::LeftButton);
    EXPECT_EQ(form->Label3[3].BorderStyle(), 1);
    QTest::mouseRelease(form->Label3[3].widget(), Qt::LeftButton);
    EXPECT_EQ(form->Label3[3].BorderStyle(), 0);
    EXPECT_EQ(messages.size(), 1);
}

// The second press of a double click arrives as a double click, not as a
// press: the item runs once.
TEST_F(MenuTest, ADoubleClickRunsTheItemOnce)
{
    form->TudoResolvido = true;
    QWidget *salvar = form->Label3[3].widget();

    QTest::mousePress(salvar, Qt::LeftButton);
    QTest::mouseRelease(salvar, Qt::LeftButton);
    QTest::mouseDClick(salvar, Qt::LeftButton);
    QTest::mouseRelease(salvar, Qt::LeftButton);

    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(sounds, clicks(1));
    EXPECT_EQ(form->Label3[3].BorderStyle(), 0);
}

TEST_F(MenuTest, WhileAPuzzleIsBuiltOnlyTheFirstMenuButtonTakesClicks)
{
    form->Image4.setVisible(true);
    form->Picespere.setVisible(true);
    form->TudoResolvido = true;

    for (int index = 1; index <= 5; ++index) {
        SCOPED_TRACE(index);
        QWidget *hit = widgetAtMiddleOf(form->Label3[index]);
        ASSERT_EQ(hit, form->Image4.widget());
        QTest::mouseClick(hit, Qt::LeftButton);
        QTest::mouseClick(hit, Qt::RightButton);
        EXPECT_EQ(form->Label3[index].BorderStyle(), 0);
    }
    EXPECT_EQ(sounds, QStringList());
    EXPECT_EQ(messages, QStringList());

    // "Novo jogo" lies in front of the blocker: it still clicks.
    QWidget *first = widgetAtMiddleOf(form->Label3[0]);
    ASSERT_EQ(first, form->Label3[0].widget());
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(sounds, clicks(1));

    // Once the puzzle stands the buttons work again.
    form->Image4.setVisible(false);
    form->Picespere.setVisible(false);
    ASSERT_EQ(widgetAtMiddleOf(form->Label3[5]), form->Label3[5].widget());
    expectClickEnds(widgetAtMiddleOf(form->Label3[5]), clicks(2));
}

// "Desistir" is drawn over the first menu button, which still takes the
// click there and gives up.
TEST_F(MenuTest, DesistirImageLetsTheFirstMenuButtonTakeItsClicks)
{
    form->Image6.setVisible(true);
    QWidget *hit = widgetAtMiddleOf(form->Label3[0]);
    ASSERT_EQ(hit, form->Label3[0].widget());

    QTest::mouseClick(hit, Qt::LeftButton);
    EXPECT_TRUE(game::Desistiu);
    EXPECT_TRUE(form->TudoResolvido);
    EXPECT_FALSE(form->Image6.Visible());
    EXPECT_EQ(sounds, clicks(1));
    game::Desistiu = false;
}

// On offscreen the window is moved by hand, from where the left button went
// down.
TEST_F(MenuTest, OnlyTheLeftButtonAloneDragsTheWindowByItsTitleStrip)
{
    QWidget *window = form->area();
    window->show();
    QWidget *strip = form->Image3.widget();
    const QPoint from(100, 15);
    const QPoint by(30, 20);
    // Points of the strip as it lay when the drag began, on the screen.
    QPoint origin;
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(origin + at), button, held, Qt::NoModifier);
        QApplication::sendEvent(strip, &event);
    };

    struct Drag {
        const char *name;
        Qt::MouseButton pressed;
        Qt::MouseButtons held;
        bool moves;
    };
    const std::vector<Drag> drags = {
        {"no button", Qt::NoButton, Qt::NoButton, false},
        {"right button", Qt::RightButton, Qt::RightButton, false},
        {"middle button", Qt::MiddleButton, Qt::MiddleButton, false},
        {"left and right buttons", Qt::LeftButton, Qt::LeftButton | Qt::RightButton, false},
        {"left and middle buttons", Qt::LeftButton, Qt::LeftButton | Qt::MiddleButton, false},
        {"left button", Qt::LeftButton, Qt::LeftButton, true},
    };
    for (const Drag &drag : drags) {
        SCOPED_TRACE(drag.name);
        const QPoint before = window->pos();
        origin = strip->mapToGlobal(QPoint(0, 0));
        if (drag.pressed != Qt::NoButton)
            send(QEvent::MouseButtonPress, from, drag.pressed, drag.pressed);
        send(QEvent::MouseMove, from + QPoint(5, 3), Qt::NoButton, drag.held);
        send(QEvent::MouseMove, from + by, Qt::NoButton, drag.held);
        EXPECT_EQ(window->pos(), drag.moves ? before + by : before);
        if (drag.pressed != Qt::NoButton)
            send(QEvent::MouseButtonRelease, from + by, drag.pressed, Qt::NoButton);
    }
    EXPECT_EQ(sounds, QStringList());
}

} // namespace
} // namespace game_test
