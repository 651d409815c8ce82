/*
 * Reads the ranking file and decides whether a time enters it. VerificaRecords finds the place,
 * asks the player's name through FrmSeuNome, shifts the lower places down, writes all changes at
 * once and shows FrmHanking.
 */
#include "game/dialogs/frm_hanking.h"
#include "game/dialogs/frm_seu_nome.h"
#include "game/dialogs/ranking_file.h"
#include "game/form1.h"
#include "platform/profile.h"
#include "platform/services.h"
#include "services/ini_reading.h"
#include "services/process_state.h"

#include <QRegularExpression>

namespace game {

QString rankingFile() { return services::joinPath(services::PastaDados, ArquivoRanking); }

QString rankingSection(int place) { return QStringLiteral("Ranking") + QString::number(place); }

namespace {

const QRegularExpression &numberAtStart()
{
    // Leading blanks, an optional sign, then digits with an optional fraction, or a fraction
    // alone: " 12.5s" gives 12.5, ".5" gives 0.5, and "abc" has no match and gives 0.
    static const QRegularExpression pattern(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    return pattern;
}

} // namespace

double leadingNumber(const QString &text)
{
    const QRegularExpressionMatch match = numberAtStart().match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

bool startsWithNumber(const QString &text) { return numberAtStart().match(text).hasMatch(); }

bool Form1::VerificaRecords(int t)
{
    const QString file = rankingFile();
    int place = 0;
    // The place is the first whose stored time exceeds t, and a missing time reads as 999999. With
    // 100, 200 and 300 stored and t = 150, the place is 2; a tie does not win the place.
    for (int i = 1; i <= MaxRanking && place == 0; ++i) {
        const QString tempo = services::LeINI(rankingSection(i), QStringLiteral("Tempo"), file,
                                              QStringLiteral("999999"));
        if (leadingNumber(tempo) > t)
            place = i;
    }
    if (place == 0)
        return false;

    // The name is asked before anything is written, and the five places
    // are then written in one step: a program stopped meanwhile leaves the
    // ranking as it was.
    services::NomeJogador = QString();
    {
        FrmSeuNome dialog;
        dialog.showModal();
    }

    QList<platform::ProfileValue> values;
    // From the last place up to the one below the new place, each takes the name and time of the
    // place above it, so the old last place drops out.
    for (int j = MaxRanking; j >= place + 1; --j)
        for (const QString &key : {QStringLiteral("Nome"), QStringLiteral("Tempo")})
            values.append({rankingSection(j), key,
                           services::LeINI(rankingSection(j - 1), key, file, QString())});
    values.append({rankingSection(place), QStringLiteral("Nome"), services::NomeJogador.text()});
    values.append({rankingSection(place), QStringLiteral("Tempo"), QString::number(t)});
    if (!platform::writePrivateProfileStrings(values, file)) {
        platform::msgBox(QStringLiteral("Não foi possível gravar o ranking em \"%1\".").arg(ArquivoRanking));
        return false;
    }

    FrmHanking table;
    table.showModal();
    return true;
}

} // namespace game
