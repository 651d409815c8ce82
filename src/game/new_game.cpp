#include "game/form1.h"
#include "game/game_data.h"
#include "platform/services.h"
#include "services/helpers.h"

#include <QSet>

namespace game {

namespace {

// Failed attempts before the recent words are set aside, and at least
// as many again with the whole list before the game gives up on it.
constexpr int TentativasComRecentes = 30;
constexpr int TentativasSemRecentes = 30;
// Seconds a player waits behind the progress bar for a list that may
// still make a puzzle: a small one makes one in a few attempts of
// hundreds, and an attempt takes milliseconds.
constexpr double EsperaMaxima = 20;

// Seconds since a time of the clock, across midnight too.
double segundosDesde(double inicio)
{
    const double passados = platform::secondsSinceMidnight() - inicio;
    return passados < 0 ? passados + 86400 : passados;
}

[[noreturn]] void listaInsuficiente()
{
    platform::msgBox(QStringLiteral("O arquivo \"%1\" não tem palavras suficientes para montar as "
                                    "palavras cruzadas. O jogo será encerrado.")
                         .arg(ArquivoPerguntas));
    platform::endProgram();
}

} // namespace

bool Form1::listaPodeMontarJogo() const
{
    // A seed needs a word of five letters or more, and a puzzle 26 words
    // that differ from each other.
    QSet<QString> distintas;
    bool semente = false;
    for (int n = 1; n <= TotalPerguntas; ++n) {
        const QString &p = Perguntas.Palavra[n];
        if (p.isEmpty())
            continue;
        distintas.insert(p);
        semente = semente || p.size() >= 5;
    }
    return semente && distintas.size() >= MaxItens;
}

void Form1::NovoJogo()
{
    if (!listaPodeMontarJogo())
        listaInsuficiente();

    int falhas = 0;
    const double inicio = platform::secondsSinceMidnight();
    recentesDeLado = false;
    for (;;) {
        Desistiu = false;
        Timer4.setEnabled(false);
        Timer1.setEnabled(false);
        Label2.setCaption(QStringLiteral("00:00:00"));
        Label1.setCaption(QString());
        Image4.setVisible(true);
        platform::doEvents();
        services::AtualizaProgresso(PicUpdate, 0);
        Label4.setVisible(false);
        Picespere.setVisible(true);
        Pic_q2.setLeft(0);
        Pic_q2.setTop(0);
        platform::doEvents();
        wzera();
        platform::doEvents();
        TotalItens = 0;
        CarregaPalavras();
        TudoResolvido = false;
        if (TotalItens >= MaxItens)
            break;
        // A list too small to avoid the recent words still makes a puzzle
        // with them; one that makes none in the time a player waits ends
        // the game.
        ++falhas;
        if (falhas == TentativasComRecentes)
            recentesDeLado = true;
        if (falhas >= TentativasComRecentes + TentativasSemRecentes && segundosDesde(inicio) >= EsperaMaxima)
            listaInsuficiente();
    }
    recentesDeLado = false;

    Timer4.setEnabled(true);
    CentralizaJogo();
    Lbt_Click(1);
    NoClick = true;
    InicioJogo = float(platform::secondsSinceMidnight());
    Timer1.setEnabled(true);
    Picespere.setVisible(false);
    Label4.setVisible(true);
    platform::doEvents();
    Image4.setVisible(false);
    Image6.setVisible(false);
}

void Form1::CentralizaJogo()
{
    double t = 0, b = 0, l = 0, r = 0;
    for (int k = 1; k <= MaxQuadrados; ++k)
        if (emUso(k)) {
            t = Text1[k].Top();
            break;
        }
    for (int k = MaxQuadrados; k >= 1; --k)
        if (emUso(k)) {
            b = Text1[k].Top() + Text1[k].Height();
            break;
        }
    auto columnBound = [this](bool fromLeft, double &bound) {
        for (int n = 0; n < Colunas; ++n) {
            const int c = fromLeft ? n + 1 : Colunas - n;
            for (int k = c; k <= MaxQuadrados; k += Colunas)
                if (emUso(k)) {
                    bound = fromLeft ? Text1[k].Left() : Text1[k].Left() + Text1[k].Width();
                    return;
                }
        }
    };
    columnBound(true, l);
    columnBound(false, r);
    const double W = Pic_q2.Width();
    const double H = Pic_q2.Height();
    Pic_q2.setLeft(float((W - (r - l)) / 2 - l));
    Pic_q2.setTop(float((H - (b - t)) / 2 - t));
}

} // namespace game
