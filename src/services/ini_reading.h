#pragma once
// Reading one value of the game's INI files, and two small text helpers of
// the update check.

#include <QString>
#include <QStringList>

namespace services {

// The value of Chave in section Secao of the INI file Arquivo (a full path),
// cut to its first 254 characters; Padrao when the file, section or key is
// missing or the value is empty.
QString LeINI(const QString &Secao, const QString &Chave, const QString &Arquivo,
              const QString &Padrao);
// The values of several keys of section Secao, each as LeINI gives it, read
// from the file at one time.
QStringList readIniValues(const QString &Secao, const QStringList &Chaves, const QString &Arquivo,
                          const QString &Padrao);

// Texto with Procura replaced by Troca until no occurrence is left, also none
// that a replacement formed. An empty Procura leaves Texto as it is. Where
// that would never end - a Troca that contains Procura, or one that keeps
// forming Procura anew, taken to do so once some 4 million characters and
// four times the length of Texto have passed - each occurrence of the
// original text is replaced once instead.
QString Substitui(QString Texto, const QString &Procura, const QString &Troca);

// Field N, counted from 1, of Texto split at Delim, as if Texto were wrapped
// in delimiters (a delimiter at its start or end opens or closes a field and
// makes no empty field). The empty text when there is no such field, for
// N < 1 and for an empty Delim.
QString PegaCampo(QString Texto, QString Delim, int N);
// All the fields of Texto split at Delim, as PegaCampo counts them: field N
// is element N - 1. None for an empty Delim.
QStringList splitFields(QString Texto, const QString &Delim);

} // namespace services
