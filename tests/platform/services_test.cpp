#include "platform/services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <vector>

static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;

struct EndCalled {};

// Every test starts and ends with the system's own services.
class Seams : public ::testing::Test {
protected:
    void TearDown() override
    {
        platform::setClock(nullptr);
        platform::setSoundPlayer(nullptr);
        platform::setMessageBoxHandler(nullptr);
        platform::setRandomSource(nullptr);
        platform::setEndProgramHandler(nullptr);
    }
};

TEST_F(Seams, TheClockGivesTheSubstitutedTimeUntilTheSystemClockIsRestored)
{
    double now = 86399.5;
    platform::setClock([&] { return now; });
    EXPECT_EQ(platform::secondsSinceMidnight(), 86399.5);
    now = 0.25;
    EXPECT_EQ(platform::secondsSinceMidnight(), 0.25);

    platform::setClock(nullptr);
    const double system = platform::secondsSinceMidnight();
    EXPECT_GE(system, 0.0);
    EXPECT_LT(system, 86400.0);
}

TEST_F(Seams, TheSoundPlayerReceivesEveryPathInOrder)
{
    QStringList played;
    platform::setSoundPlayer([&](const QString &path) { played << path; });
    platform::playSound("/jogo/click.wav");
    platform::playSound("/jogo/acerto1.wav");
    platform::playSound("/jogo/click.wav");
    EXPECT_EQ(played, (QStringList{"/jogo/click.wav", "/jogo/acerto1.wav", "/jogo/click.wav"}));
}

TEST_F(Seams, TheMessageBoxHandlerGivesScriptedAnswersAndSeesEveryText)
{
    std::deque<MsgAnswer> answers = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    std::vector<std::pair<QString, MsgButtons>> asked;
    platform::setMessageBoxHandler([&](const QString &text, MsgButtons buttons) {
        asked.emplace_back(text, buttons);
        const MsgAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    });

    EXPECT_EQ(platform::msgBox("Deseja desistir?", MsgButtons::YesNo), MsgAnswer::Yes);
    EXPECT_EQ(platform::msgBox("De novo?", MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(platform::msgBox("<b>Salvar</b>", MsgButtons::OKCancel), MsgAnswer::Cancel);
    const std::vector<std::pair<QString, MsgButtons>> expected = {
        {"Deseja desistir?", MsgButtons::YesNo},
        {"De novo?", MsgButtons::YesNo},
        {"<b>Salvar</b>", MsgButtons::OKCancel}};
    EXPECT_EQ(asked, expected);
}

// The system's own box: plain text, the application title, Portuguese buttons.
TEST_F(Seams, TheSystemMessageBoxShowsPlainTextAndAnswersWithTheButtonPressed)
{
    const QString savedTitle = platform::appTitle();
    platform::setAppTitle(QStringLiteral("Quelvaro Zq"));
    struct Case {
        MsgButtons buttons;
        QStringList labels;
        QString press; // empty: the Escape key
        MsgAnswer answer;
    };
    const Case cases[] = {
        {MsgButtons::OK, {"OK"}, "OK", MsgAnswer::OK},
        {MsgButtons::YesNo, {"Sim", QStringLiteral("Não")}, "Sim", MsgAnswer::Yes},
        {MsgButtons::YesNo, {"Sim", QStringLiteral("Não")}, QStringLiteral("Não"), MsgAnswer::No},
        {MsgButtons::YesNo, {"Sim", QStringLiteral("Não")}, "", MsgAnswer::No},
        {MsgButtons::OKCancel, {"OK", "Cancelar"}, "OK", MsgAnswer::OK},
        {MsgButtons::OKCancel, {"OK", "Cancelar"}, "", MsgAnswer::Cancel},
    };
    const QString text = QStringLiteral("<b>Ação</b> &amp; fim");
    for (const Case &c : cases) {
        QString title, shown;
        Qt::TextFormat format = Qt::RichText;
        QStringList labels;
        bool found = false;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            found = true;
            title = box->windowTitle();
            shown = box->text();
            format = box->textFormat();
            for (QAbstractButton *b : box->buttons())
                labels << b->text();
            if (c.press.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *b : box->buttons())
                if (b->text() == c.press)
                    b->click();
        });
        const MsgAnswer answer = platform::msgBox(text, c.buttons);
        ASSERT_TRUE(found);
        EXPECT_EQ(answer, c.answer) << c.press.toStdString();
        EXPECT_EQ(title, QStringLiteral("Quelvaro Zq"));
        EXPECT_EQ(shown, text);
        EXPECT_EQ(format, Qt::PlainText);
        labels.sort();
        QStringList expectedLabels = c.labels;
        expectedLabels.sort();
        EXPECT_EQ(labels, expectedLabels);
    }
    platform::setAppTitle(savedTitle);
}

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
    EXPECT_NE(first, draws(*c, 200));
    for (double v : first) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }

    // Installed, it is the program's one source.
    platform::setRandomSource(platform::makeSeededRandomSource(2024));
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
    EXPECT_EQ(std::unique(values.begin(), values.end()), values.end());
}

TEST_F(Seams, EndProgramRunsTheHandlerInsteadOfEndingTheProcess)
{
    int calls = 0;
    platform::setEndProgramHandler([&] {
        ++calls;
        throw EndCalled{};
    });
    EXPECT_THROW(platform::endProgram(), EndCalled);
    EXPECT_THROW(platform::endProgram(), EndCalled);
    EXPECT_EQ(calls, 2);
}

} // namespace
