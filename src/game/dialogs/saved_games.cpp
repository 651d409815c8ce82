#include "game/dialogs/saved_games.h"

#include "platform/profile.h"
#include "services/ini_reading.h"
#include "services/process_state.h"

#include <QLocale>

namespace game {

QString savedGamesFile() { return services::joinPath(services::PastaDados, ArquivoJogos); }

QString slotSection(int n) { return QStringLiteral("jogo") + QString::number(n); }

SavedSlot readSlot(int n)
{
    static const QStringList keys = [] {
        QStringList names;
        for (int i = 1; i <= MaxItens; ++i) {
            const QString number = QString::number(i);
            names << QStringLiteral("Palavra") + number << QStringLiteral("Dica") + number
                  << QStringLiteral("Ponto") + number << QStringLiteral("Sentido") + number
                  << QStringLiteral("ItemResolvido") + number;
        }
        return names << QStringLiteral("Tempo");
    }();
    const QStringList values = services::readIniValues(slotSection(n), keys, savedGamesFile(), QString());
    SavedSlot slot;
    qsizetype v = 0;
    for (int i = 1; i <= MaxItens; ++i) {
        SavedSlot::Item &item = slot.itens[i];
        item.Palavra = values[v++];
        item.Dica = values[v++];
        item.Ponto = values[v++];
        item.Sentido = values[v++];
        item.ItemResolvido = values[v++];
    }
    slot.Tempo = values[v];
    return slot;
}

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

QString formatSavedTime(double seconds)
{
    // Some locales' decimal signs have no byte in the file's code page and
    // would be written as "?".
    QString tempo = QString::number(seconds, 'f', 2);
    if (QLocale().decimalPoint() == QLatin1String(","))
        tempo.replace(QLatin1Char('.'), QLatin1Char(','));
    return tempo;
}

QString savedName(int n, const QString &typed)
{
    // Stored as it reads back, so that the slot lists, asks about and
    // offers the name it holds.
    const QString nome = platform::profileValueThatReadsBack(typed);
    if (nome.isEmpty() || nome == Vazio || nome == SalvarAqui)
        return QStringLiteral("Sem nome ") + QString::number(n);
    return nome;
}

bool slotCanBeLoaded(int n)
{
    const SavedSlot slot = readSlot(n);

    // What the items put on each cell: its letter, the across and the down
    // word through it, and whether a solved word confirms it.
    std::array<QChar, MaxQuadrados + 1> letra{};
    std::array<int, MaxQuadrados + 1> across{}, down{};
    std::array<bool, MaxQuadrados + 1> confirmada{};
    std::array<bool, MaxItens + 1> resolvido{};
    bool unsolved = false;
    for (int i = 1; i <= MaxItens; ++i) {
        const QString &palavra = slot.itens[i].Palavra;
        const QString &sentido = slot.itens[i].Sentido;
        const QString &estado = slot.itens[i].ItemResolvido;
        bool ok = false;
        const int ponto = slot.itens[i].Ponto.toInt(&ok);
        const int length = int(palavra.size());
        if (palavra.isEmpty() || !ok || ponto < 1 || ponto > MaxQuadrados)
            return false;
        int step = 0;
        if (sentido == QLatin1String("H")) {
            if (rowOf(ponto + length - 1) != rowOf(ponto) || ponto + length - 1 > MaxQuadrados)
                return false;
            step = 1;
        } else if (sentido == QLatin1String("V")) {
            if (ponto + Colunas * (length - 1) > MaxQuadrados)
                return false;
            step = Colunas;
        } else {
            return false;
        }
        if (estado != QLatin1String("True") && estado != QLatin1String("False"))
            return false;
        resolvido[i] = estado == QLatin1String("True");
        unsolved = unsolved || !resolvido[i];
        // A word no one can type could never be solved.
        if (!resolvido[i] && !podeSerDigitada(palavra))
            return false;

        for (int k = 0; k < length; ++k) {
            const int cell = ponto + step * k;
            int &along = step == 1 ? across[cell] : down[cell];
            if (along != 0 || (!letra[cell].isNull() && letra[cell] != palavra[k]))
                return false;
            along = i;
            letra[cell] = palavra[k];
            confirmada[cell] = confirmada[cell] || resolvido[i];
        }
    }

    // An unsolved word whose every cell a solved word confirms would be
    // checked, and perhaps end the game, while the slot is loading.
    std::array<bool, MaxItens + 1> hasOpenCell{};
    for (int cell = 1; cell <= MaxQuadrados; ++cell)
        if (!confirmada[cell])
            hasOpenCell[across[cell]] = hasOpenCell[down[cell]] = true;
    for (int i = 1; i <= MaxItens; ++i)
        if (!resolvido[i] && !hasOpenCell[i])
            return false;

    double tempo = 0;
    return unsolved && parseSavedTime(slot.Tempo, tempo);
}

} // namespace game
