#pragma once
// "Ranking.dat": the five best finishing times with the players' names, in
// the sections "Ranking1" (the fastest) to "Ranking5".

#include <QString>

namespace game {

constexpr int MaxRanking = 5;
constexpr int TamanhoNome = 14;
inline const QString ArquivoRanking = QStringLiteral("Ranking.dat");
// The name of a player who left the name box empty.
inline const QString SemNome = QStringLiteral("Sem Nome");

QString rankingFile();
QString rankingSection(int place);

// The number a text starts with (blanks, a sign, digits, a fraction), 0 when
// it starts with none: "12abc" is 12.
double leadingNumber(const QString &text);
// Whether a text starts with a number at all.
bool startsWithNumber(const QString &text);

} // namespace game
