#include "game/game_data.h"

#include "platform/ansi.h"
#include "services/process_state.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool podeSerDigitada(const QString &palavra)
{
    for (const QChar c : palavra) {
        const QString maiuscula = QString(c).toUpper();
        if (maiuscula.size() != 1 || !CaracteresPermitidos.contains(maiuscula))
            return false;
    }
    return true;
}

bool CarregaLista()
{
    TotalPerguntas = 0;
    QFile file(services::joinPath(services::PastaApp, ArquivoPerguntas));
    const QByteArray path = QFile::encodeName(file.fileName());
    struct stat st;
    if (::stat(path.constData(), &st) != 0) {
        // A missing file is created, empty; the list is then empty too.
        return errno == ENOENT && file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    // Only a plain file is read: a folder, a device or a pipe, whose read
    // could block start-up for ever, counts as a file that cannot be read.
    // The pipe is never opened, and what was opened is checked again, in
    // case the file was replaced in between.
    if (!S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }

    // Only the first records are ever used, whatever the file's size.
    const qint64 registros = std::min<qint64>(file.size() / TamanhoRegistro, MaxPerguntas);
    const QByteArray bytes = file.read(registros * TamanhoRegistro);
    if (bytes.size() != registros * TamanhoRegistro)
        return false;
    for (qint64 n = 0; n < registros; ++n) {
        const char *record = bytes.constData() + n * TamanhoRegistro;
        const QString palavra = trimBlanks(record, TamanhoPalavra);
        // A word no one can type would make an unsolvable puzzle.
        if (!podeSerDigitada(palavra))
            continue;
        ++TotalPerguntas;
        Perguntas.Palavra[TotalPerguntas] = palavra;
        Perguntas.Dica[TotalPerguntas] = trimBlanks(record + TamanhoPalavra, TamanhoDica);
    }
    return true;
}

} // namespace game
