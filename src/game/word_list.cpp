#include "game/game_data.h"

#include "platform/ansi.h"
#include "services/process_state.h"

#include <QFile>

namespace game {

ListaPerguntas Perguntas;
int32_t TotalPerguntas = 0;
TabelaItens ItensJogo;
int16_t TotalItens = 0;
TabelaQuadrados Quadrados;
bool Desistiu = false;
double InicioJogo = 0;

namespace {

QString trimBlanks(const char *field, int size)
{
    int start = 0;
    int end = size;
    while (start < end && field[start] == ' ')
        ++start;
    while (end > start && field[end - 1] == ' ')
        --end;
    return platform::fromAnsi(field + start, end - start);
}

} // namespace

bool CarregaLista()
{
    QFile file(services::joinPath(services::PastaApp, ArquivoPerguntas));
    // Opening for reading and writing creates a missing file, empty.
    if (!file.open(QIODevice::ReadWrite) && !file.open(QIODevice::ReadOnly))
        return false;

    TotalPerguntas = int32_t(std::min<qint64>(file.size() / TamanhoRegistro, MaxPerguntas));
    const QByteArray bytes = file.read(qint64(TotalPerguntas) * TamanhoRegistro);
    if (bytes.size() != qint64(TotalPerguntas) * TamanhoRegistro) {
        TotalPerguntas = 0;
        return false;
    }
    for (int n = 1; n <= TotalPerguntas; ++n) {
        const char *record = bytes.constData() + qsizetype(n - 1) * TamanhoRegistro;
        Perguntas.Palavra[n] = trimBlanks(record, TamanhoPalavra);
        Perguntas.Dica[n] = trimBlanks(record + TamanhoPalavra, TamanhoDica);
    }
    return true;
}

} // namespace game
