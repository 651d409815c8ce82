#include "game/used_words.h"

#include "game/form1.h"
#include "game/game_data.h"
#include "platform/profile.h"
#include "services/ini_reading.h"
#include "services/process_state.h"

namespace game {

std::array<QString, MaxJaUsadas + 1> JaUsadas;
int16_t TotalJaUsadas = 0;

namespace {

const QString Secao = QStringLiteral("Indice");

QString chave(int slot) { return QStringLiteral("Palavra") + QString::number(slot); }

QString arquivo() { return services::joinPath(services::PastaDados, ArquivoJaUsadas); }

} // namespace

void CarregaJaUsadas()
{
    TotalJaUsadas = 0;
    JaUsadas.fill(QString());
    const QString file = arquivo();
    for (int s = 0; s <= MaxJaUsadas; ++s) {
        const QString v = services::LeINI(Secao, chave(s), file, QString());
        if (!v.isEmpty()) {
            JaUsadas[s] = v;
            ++TotalJaUsadas;
        }
    }
}

void GravaJaUsadas()
{
    JaUsadas.fill(QString());
    const QString file = arquivo();
    // From the top down, so that every slot is read before it is overwritten.
    for (int s = MaxJaUsadas; s >= TotalItens + 1; --s) {
        const QString v = services::LeINI(Secao, chave(s - 26), file, QString());
        platform::writePrivateProfileString(Secao, chave(s), v, file);
    }
    for (int i = 1; i <= TotalItens; ++i)
        platform::writePrivateProfileString(Secao, chave(i), ItensJogo.Palavra[i], file);
    CarregaJaUsadas();
}

void Form1::Timer4_Timer()
{
    Timer4.setEnabled(false);
    GravaJaUsadas();
}

} // namespace game
