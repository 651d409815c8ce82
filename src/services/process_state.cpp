/*
 * Defines the process-wide shared values: sounds and DPI refitting start off, both scale factors
 * zero, the player name all blanks.
 */
#include "services/process_state.h"

namespace services {

QString PastaApp;
QString PastaDados;
bool SomLigado = false;
bool AjusteDpi = false;
float FatorX = 0;
float FatorY = 0;
platform::Region RegiaoJanela;
FixedText<14> NomeJogador;

QString joinPath(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

} // namespace services
