#include "game/dialogs/saved_games.h"

#include "game/game_data.h"
#include "services/ini_reading.h"
#include "services/process_state.h"

namespace game {

QString savedGamesFile() { return services::joinPath(services::PastaDados, ArquivoJogos); }

QString slotSection(int n) { return QStringLiteral("jogo") + QString::number(n); }

// The clock counts whole seconds in an int; "inf" and larger times would
// overflow it.
constexpr double MaiorTempo = 1e9;

bool parseSavedTime(const QString &text, double &seconds)
{
    QString number = text.trimmed();
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    seconds = number.toDouble(&ok);
    return ok && seconds >= 0 && seconds < MaiorTempo;
}

bool slotCanBeLoaded(int n)
{
    const QString file = savedGamesFile();
    const QString section = slotSection(n);
    const auto read = [&](const QString &key, int i) {
        return services::LeINI(section, key + QString::number(i), file, QString());
    };
    bool unsolved = false;
    for (int i = 1; i <= MaxItens; ++i) {
        const QString palavra = read(QStringLiteral("Palavra"), i);
        const QString sentido = read(QStringLiteral("Sentido"), i);
        const QString resolvido = read(QStringLiteral("ItemResolvido"), i);
        bool ok = false;
        const int ponto = read(QStringLiteral("Ponto"), i).toInt(&ok);
        const int length = int(palavra.size());
        if (palavra.isEmpty() || !ok || ponto < 1 || ponto > MaxQuadrados)
            return false;
        if (sentido == QLatin1String("H")) {
            if (rowOf(ponto + length - 1) != rowOf(ponto) || ponto + length - 1 > MaxQuadrados)
                return false;
        } else if (sentido == QLatin1String("V")) {
            if (ponto + Colunas * (length - 1) > MaxQuadrados)
                return false;
        } else {
            return false;
        }
        if (resolvido != QLatin1String("True") && resolvido != QLatin1String("False"))
            return false;
        unsolved = unsolved || resolvido == QLatin1String("False");
    }
    double tempo = 0;
    return unsolved && parseSavedTime(services::LeINI(section, QStringLiteral("Tempo"), file, QString()), tempo);
}

} // namespace game
