#pragma once
// Shared set-up of the game's tests: a program folder of its own with an
// empty data folder, the sounds and message boxes recorded instead of played
// and shown, the end of the program turned into an exception, and the game
// window and the game's data started afresh for every test.

#include "game/form1.h"
#include "game/game_data.h"
#include "game/used_words.h"
#include "platform/ansi.h"
#include "platform/services.h"
#include "services/process_state.h"
#include "support/files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace game_test {

// Thrown by the end-of-program handler in place of ending the process.
struct ProgramEnded {};

// One 76-byte record of the word file: the word and the clue blank-padded
// to their fields, then the reserved byte.
inline QByteArray wordRecord(const QByteArray &word, const QByteArray &clue, char reserved = ' ')
{
    QByteArray record = word.leftJustified(game::TamanhoPalavra, ' ', true);
    record += clue.leftJustified(game::TamanhoDica, ' ', true);
    record += reserved;
    return record;
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Dados")));
        services::PastaApp = folder.path();
        services::PastaDados = folder.path() + QStringLiteral("/Dados");
        services::SomLigado = true;
        platform::setAppTitle(QStringLiteral("Quelvaro Zq"));
        platform::setSoundPlayer([this](const QString &path) { sounds << path; });
        platform::setMessageBoxHandler([this](const QString &text, platform::MsgButtons offered,
                                              platform::MsgIcon icon) {
            messages << text;
            buttons.push_back(offered);
            icons.push_back(icon);
            if (whileMessageShows)
                whileMessageShows(text);
            if (answers.empty())
                return platform::MsgAnswer::OK;
            const platform::MsgAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        platform::setEndProgramHandler([] { throw ProgramEnded{}; });
        resetGameData();
    }

    void TearDown() override
    {
        game::destroyForm1();
        platform::setSoundPlayer(nullptr);
        platform::setMessageBoxHandler(nullptr);
        platform::setEndProgramHandler(nullptr);
        services::SomLigado = false;
        services::RegiaoJanela = {};
        resetGameData();
    }

    static void resetGameData()
    {
        game::ItensJogo = {};
        game::TotalItens = 0;
        game::Quadrados = {};
        game::Perguntas = {};
        game::TotalPerguntas = 0;
        game::JaUsadas.fill(QString());
        game::TotalJaUsadas = 0;
    }

    // The game window, loaded as the start-up loads it.
    game::Form1 &loadedForm1()
    {
        game::Form1 &form = game::form1();
        form.load();
        return form;
    }

    QString programFile(const QString &name) const { return folder.path() + QLatin1Char('/') + name; }
    QString dataFile(const QString &name) const { return folder.path() + QStringLiteral("/Dados/") + name; }
    // The path the game plays a sound of the program folder by.
    QString sound(const QString &name) const { return programFile(name); }

    void writeWordFile(const QByteArray &bytes) { writeBytes(programFile(game::ArquivoPerguntas), bytes); }

    QTemporaryDir folder;
    QStringList sounds;
    QStringList messages;
    // Answers of the next message boxes; OK once they run out.
    std::deque<platform::MsgAnswer> answers;
    // The buttons each message box offered.
    std::vector<platform::MsgButtons> buttons;
    // The icon each message box showed.
    std::vector<platform::MsgIcon> icons;
    // Runs while a message box stands open, with its text.
    std::function<void(const QString &)> whileMessageShows;
};

} // namespace game_test
