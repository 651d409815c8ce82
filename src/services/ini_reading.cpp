#include "services/ini_reading.h"

#include "platform/profile.h"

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

    // The text before an occurrence holds none, so after a replacement the
    // next one cannot start earlier than where the new text could form one.
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = Texto.indexOf(Procura, from);
        if (p < 0)
            return Texto;
        Texto.replace(p, Procura.size(), Troca);
        from = qMax<qsizetype>(0, p - Procura.size() + 1);
    }
}

QString PegaCampo(QString Texto, QString Delim, int N)
{
    if (Delim.isEmpty() || N < 1)
        return QString();
    if (!Texto.startsWith(Delim))
        Texto.prepend(Delim);
    if (!Texto.endsWith(Delim))
        Texto.append(Delim);

    // Field N lies between the N-th delimiter and the next one.
    qsizetype start = 0;
    for (int i = 1; i <= N; ++i) {
        const qsizetype p = Texto.indexOf(Delim, start);
        if (p < 0)
            return QString(); // fewer than N fields
        start = p + Delim.size();
    }
    const qsizetype end = Texto.indexOf(Delim, start);
    return end < 0 ? QString() : Texto.mid(start, end - start);
}

} // namespace services
