#pragma once
// The ANSI code page of the game's files: Windows-1252. Every file the game
// reads or writes goes through these two functions, so that the same bytes
// mean the same text here and on Windows.

#include <QByteArray>
#include <QString>

namespace platform {

QString fromAnsi(const QByteArray &bytes);
QString fromAnsi(const char *data, qsizetype size);

// Characters outside the code page become '?', as Windows writes them.
QByteArray toAnsi(const QString &text);

// True when every character of text has a Windows-1252 byte.
bool isAnsi(const QString &text);

} // namespace platform
