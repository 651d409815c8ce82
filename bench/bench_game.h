#pragma once
// Set-up shared by the benchmarks that run the game: a program folder of its
// own (so that nothing is written beside the built game) holding a word file
// and an empty data folder, with sounds and message boxes that only print.

#include "game/game_data.h"
#include "platform/services.h"
#include "services/process_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

class BenchGame {
public:
    // words: the word file to copy in; empty for the one laid beside the
    // built game (<folder of this program>/../game/Perguntas.tes).
    explicit BenchGame(QString words = QString())
        : words_(words.isEmpty() ? QCoreApplication::applicationDirPath() + "/../game/" + game::ArquivoPerguntas
                                 : words)
    {
        if (!QFileInfo::exists(words_)) {
            std::fprintf(stderr, "word file not found: %s\n", qPrintable(words_));
            std::exit(2);
        }
        QDir(program_.path()).mkdir("Dados");
        QFile::copy(words_, program_.path() + "/" + game::ArquivoPerguntas);
        services::PastaApp = program_.path();
        services::PastaDados = program_.path() + "/Dados";

        platform::setSoundPlayer([](const QString &) {});
        platform::setMessageBoxHandler([](const QString &text, platform::MsgButtons, platform::MsgIcon) {
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
            return platform::MsgAnswer::OK;
        });
        platform::setEndProgramHandler([] {
            std::fprintf(stderr, "the game ended itself\n");
            std::exit(1);
        });
    }

    const QString &words() const { return words_; }
    QString dataFile(const QString &name) const { return services::PastaDados + "/" + name; }

private:
    QString words_;
    QTemporaryDir program_;
};
