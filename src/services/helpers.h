#pragma once
// Small helpers the whole game leans on: sounds, centring a window, the
// accent-tolerant word comparison, chance draws, the progress bar and the
// hh:mm:ss time text.

#include <QString>

namespace platform {
class Form;
class PictureBox;
}

namespace services {

// Plays a sound file of the program folder while sounds are on.
void TocaSom(const QString &Arquivo);

// Centres a window on the whole screen, top first, then left.
void CentralizaForm(platform::Form &Frm);

// True when the typed text matches the answer, a plain letter being accepted
// where the answer has the accented one (never the other way round).
bool ComparaPalavra(const QString &Digitada, const QString &Resposta);

// Reseeds the chance draws from the clock and is true when a whole number
// drawn from 1 to 100 is below Percentual.
bool Sorteia(int Percentual);

// Draws the progress bar: a gold bar over white with the percentage centred,
// which never reads 0 % or 100 % unless Extremos is given.
void AtualizaProgresso(platform::PictureBox &Pic, float Fracao, bool Extremos = false);

// Seconds as hh:mm:ss; hours are not limited.
QString FormataTempo(int Segundos);

} // namespace services
