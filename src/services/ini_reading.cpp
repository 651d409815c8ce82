#include "services/ini_reading.h"

#include "platform/profile.h"

#include <algorithm>
#include <utility>

namespace services {

QString LeINI(const QString &Secao, const QString &Chave, const QString &Arquivo,
              const QString &Padrao)
{
    return readIniValues(Secao, {Chave}, Arquivo, Padrao).constFirst();
}

QStringList readIniValues(const QString &Secao, const QStringList &Chaves, const QString &Arquivo,
                          const QString &Padrao)
{
    constexpr int kBufferSize = 255;
    QStringList values = platform::getPrivateProfileStrings(Secao, Chaves, QString(), kBufferSize, Arquivo);
    for (QString &value : values) {
        const qsizetype nul = value.indexOf(QChar(0)); // the text ends there, as a C string
        if (nul >= 0)
            value.truncate(nul);
        if (value.isEmpty())
            value = Padrao;
    }
    return values;
}

QString Substitui(QString Texto, const QString &Procura, const QString &Troca)
{
    if (Procura.isEmpty())
        return Texto;
    if (Troca.contains(Procura))
        return Texto.replace(Procura, Troca);

    // The text before the first occurrence holds none and stays as it is,
    // so the result is built from the left: `done` takes the characters of
    // `rest` one by one (rest is kept reversed, its next character last), and
    // when done ends in Procura, Procura is taken off again and Troca put in
    // front of rest, where it may form further occurrences.
    const auto reversed = [](QString text) {
        std::reverse(text.begin(), text.end());
        return text;
    };
    const QString trocaReversed = reversed(Troca);
    QString done;
    QString rest = reversed(Texto);
    // A Troca shorter than Procura shortens the text and soon runs out of
    // occurrences; one as long or longer may go on forming them for ever, and
    // is taken to do so once this much has been moved.
    const qsizetype limit = Troca.size() < Procura.size() ? -1 : (qsizetype(1) << 22) + 4 * Texto.size();
    qsizetype moved = 0;
    while (!rest.isEmpty()) {
        done += rest.back();
        rest.chop(1);
        if (limit >= 0 && ++moved > limit)
            return Texto.replace(Procura, Troca);
        if (done.endsWith(Procura)) {
            done.chop(Procura.size());
            rest += trocaReversed;
        }
    }
    return done;
}

QString PegaCampo(QString Texto, QString Delim, int N)
{
    return N < 1 ? QString() : splitFields(std::move(Texto), Delim).value(N - 1);
}

QStringList splitFields(QString Texto, const QString &Delim)
{
    if (Delim.isEmpty())
        return {};
    if (!Texto.startsWith(Delim))
        Texto.prepend(Delim);
    if (!Texto.endsWith(Delim))
        Texto.append(Delim);
    // The wrapped text opens and closes with a delimiter: the pieces before
    // the first and after the last are no fields.
    QStringList fields = Texto.split(Delim);
    fields.removeFirst();
    fields.removeLast();
    return fields;
}

} // namespace services
