#include "game/used_words.h"

#include "game/form1.h"
#include "game/game_data.h"
#include "platform/profile.h"
#include "services/ini_reading.h"
#include "services/process_state.h"

#include <algorithm>

namespace game {

std::array<QString, MaxJaUsadas + 1> JaUsadas;
int16_t TotalJaUsadas = 0;

namespace {

const QString Secao = QStringLiteral("Indice");

QString chave(int slot) { return QStringLiteral("Palavra") + QString::number(slot); }

QString arquivo() { return services::joinPath(services::PastaDados, ArquivoJaUsadas); }

// The values of keys Palavra<first> to Palavra<last> of the file, read at one time.
QStringList valores(const QString &file, int first, int last)
{
    static const QStringList todas = [] {
        QStringList keys;
        for (int s = 0; s <= MaxJaUsadas; ++s)
            keys.append(chave(s));
        return keys;
    }();
    QStringList keys;
    for (int s = first; s < 0; ++s)
        keys.append(chave(s));
    keys += todas.mid(std::max(first, 0), last - std::max(first, 0) + 1);
    return services::readIniValues(Secao, keys, file, QString());
}

} // namespace

void CarregaJaUsadas()
{
    TotalJaUsadas = 0;
    JaUsadas.fill(QString());
    const QStringList v = valores(arquivo(), 0, MaxJaUsadas);
    for (int s = 0; s <= MaxJaUsadas; ++s) {
        if (!v[s].isEmpty()) {
            JaUsadas[s] = v[s];
            ++TotalJaUsadas;
        }
    }
}

void GravaJaUsadas()
{
    JaUsadas.fill(QString());
    const QString file = arquivo();
    // Slot s takes the word of slot s - 26 as the file held it before this
    // recording; all of them are written in one replacement of the file,
    // which need not reach the disk before the program goes on (a recording
    // lost in a power cut does no harm).
    const int first = TotalItens + 1;
    const QStringList anteriores = valores(file, first - 26, MaxJaUsadas - 26);
    QList<platform::ProfileValue> values;
    for (int s = MaxJaUsadas; s >= first; --s)
        values.append({Secao, chave(s), anteriores[s - first]});
    for (int i = 1; i <= TotalItens; ++i)
        values.append({Secao, chave(i), ItensJogo.Palavra[i]});
    platform::writePrivateProfileStrings(values, file, platform::Durability::Unsynced);
    CarregaJaUsadas();
}

void Form1::Timer4_Timer()
{
    Timer4.setEnabled(false);
    GravaJaUsadas();
}

} // namespace game
