/*
 * Game-side helpers built on the platform services and the shared process state. They cover sound,
 * which is gated by SomLigado and found under PastaApp, and window centring. There is an answer
 * check that forgives missing accents and a chance draw that reseeds from the clock on every call.
 * A gold progress bar is painted on a picture box, and an hh:mm:ss formatter finishes the set.
 */
#include "services/helpers.h"

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/services.h"
#include "services/process_state.h"

#include <cmath>

namespace services {

namespace {

constexpr platform::Color Ouro = platform::rgb(222, 199, 24);
constexpr platform::Color Branco = platform::rgb(255, 255, 255);

const QString Acentuadas = QStringLiteral("ÁÉÍÓÚÀÈÌÒÙÃÕÂÊÎÔÛÜÇ");
const QString SemAcento = QStringLiteral("AEIOUAEIOUAOAEIOUUC");

// std::nearbyint follows the current rounding mode. In the default mode a tie goes to the even
// neighbour, so 2.5 becomes 2.
double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

QString twoDigits(long long value)
{
    QString text = QString::number(value);
    if (text.size() < 2)
        text.prepend(QLatin1Char('0'));
    return text;
}

} // namespace

void TocaSom(const QString &Arquivo)
{
    if (!SomLigado)
        return;
    platform::playSound(joinPath(PastaApp, Arquivo));
}

void CentralizaForm(platform::Form &Frm)
{
    Frm.setTop(platform::screenHeightTwips() / 2 - Frm.Height() / 2);
    Frm.setLeft(platform::screenWidthTwips() / 2 - Frm.Width() / 2);
}

bool ComparaPalavra(const QString &Digitada, const QString &Resposta)
{
    const QString d = Digitada.toUpper();
    const QString a = Resposta.toUpper();
    if (d.size() != a.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Accents are forgiven only on the answer's side: typing "CAFE" matches "CAFÉ", but an
        // accent typed where the answer has none fails.
        const qsizetype p = Acentuadas.indexOf(a[i]);
        const bool match = d[i] == a[i] || (p >= 0 && d[i] == SemAcento[p]);
        if (!match)
            return false;
    }
    return true;
}

bool Sorteia(int Percentual)
{
    platform::RandomSource &random = platform::randomSource();
    random.reseed(platform::secondsSinceMidnight());
    // r runs from 1 to 100 and must be below Percentual. So Percentual 50 is true for 49 of the
    // 100 values, and 1 or less is never true.
    const int r = int(random.next() * 100) + 1;
    return r < Percentual;
}

void AtualizaProgresso(platform::PictureBox &Pic, float Fracao, bool Extremos)
{
    using platform::PictureBox;
    Pic.setForeColor(Ouro);
    Pic.setBackColor(Branco);

    int pct = int(std::floor(double(Fracao) * 100 + 0.5));
    // Without the extremes the label never shows 0% or 100%: a fraction of 0.004 rounds to 0 and
    // shows 1%.
    if (!Extremos) {
        if (pct == 0)
            pct = 1;
        else if (pct == 100)
            pct = 99;
    }
    const QString text = QString::number(pct) + QLatin1Char('%');

    const double tw = roundHalfEven(Pic.TextWidth(text));
    const double th = roundHalfEven(Pic.TextHeight(text));
    const double x = roundHalfEven(Pic.Width() / 2 - tw / 2);
    const double y = roundHalfEven(Pic.Height() / 2 - th / 2);

    Pic.setDrawMode(PictureBox::DrawMode::CopyPen);
    Pic.fillBox(x, y, x + tw, y + th, Pic.BackColor());
    Pic.setCurrentX(x);
    Pic.setCurrentY(y);
    Pic.print(text);

    // Through the not-XOR pen the gold bar stays gold over white and turns
    // the gold letters it covers white.
    Pic.setDrawMode(PictureBox::DrawMode::NotXorPen);
    // With nothing done, the box is filled in the back colour instead. Through the same pen this
    // leaves the white and the gold text as they are.
    if (Fracao <= 0)
        Pic.fillBox(0, 0, Pic.Width(), Pic.Height(), Pic.BackColor());
    else
        Pic.fillBox(0, 0, Pic.Width() * Fracao, Pic.Height(), Pic.ForeColor());
    Pic.setDrawMode(PictureBox::DrawMode::CopyPen);
    Pic.refresh();
}

QString FormataTempo(int Segundos)
{
    long long minutes = static_cast<long long>(std::floor(Segundos / 60.0));
    QString hours = QStringLiteral("00");
    // Hours appear only from 60 minutes on: 3725 seconds gives 62 minutes and prints "01:02:05".
    if (minutes > 59) {
        hours = twoDigits(minutes / 60);
        minutes %= 60;
    }
    const long long seconds = Segundos % 60;
    return hours + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

} // namespace services
