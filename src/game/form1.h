#pragma once
// The game window: a borderless window whose whole look comes from its
// background picture, with the board, the number strip, the clock and the
// menu laid over it.

#include "platform/control_array.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "scaling/ppp.h"

#include <cstdint>
#include <vector>

namespace game {

// Colours of the board and its cells.
constexpr platform::Color AzulJogo = platform::rgb(0, 130, 198);
constexpr platform::Color CorBranca = platform::rgb(255, 255, 255);
constexpr platform::Color CorPreta = platform::rgb(0, 0, 0);
constexpr platform::Color CorConfirmada = platform::rgb(213, 245, 255);
constexpr platform::Color CorSelecionada = platform::rgb(255, 255, 177);
constexpr platform::Color CorSombra = platform::rgb(64, 64, 64);

class Form1 : public platform::Form {
public:
    Form1();
    ~Form1() override;

    // Public state of the window.
    bool NoClick = false;      // the next word selection plays "select.wav"
    int16_t item = 0;          // the selected word, 0 for none
    int16_t Focus = 0;         // the cursor cell, 0 for none
    QString avisoa;            // the clue of the clue box last shown
    bool TudoResolvido = false; // the current game is over

    // Board.
    void CarregaQuadrados();
    void wzera();
    void NovoJogo();

    // Free-space measures of the grid.
    int16_t espaco(int16_t ww_ponto, const QString &direcao) const;
    bool Cabe(const QString &Palavra, int16_t w_ponto, const QString &w_sentido) const;
    int16_t Vazios(int16_t i, const QString &d) const;
    QString Percurso(int16_t i, const QString &d) const;

    // Writes one word into the grid as the next item of the puzzle; "S" as
    // p_resolvido places it solved.
    void Carrega_Palavra(const QString &Palavra, int16_t ponto, const QString &wSentido,
                         const QString &Dica, const QString &p_resolvido = QString());

    // The puzzle generator.
    void CarregaPalavras();
    bool encaixadoidao(int16_t tentar);
    bool jafoi(const QString &p);

    // Word selection.
    void Lbt_Click(int Index);
    void Text1_MouseDown(int Index);
    void Text1_DblClick(int Index);
    void Text1_GotFocus(int Index);

    // Typing and the word check.
    void Text1_Change(int Index);
    void VerificaPalavra(int i);
    void SomeNoTab(int i);

    // The clue box shown over a cell under the pointer.
    void Text1_MouseMove(int Index);
    void Timer3_Timer();
    void Timer2_Timer();

    // Rebuilds the game saved in slot n of "save.ini".
    void CarregaJogo(int n);

    // The ranking: true when the time entered the five best.
    bool VerificaRecords(int t);

    // Records the new puzzle's words once it has stood for 8 seconds.
    void Timer4_Timer();

    // Menu and title strip.
    void Label3_Click(int Index);
    void Label3_MouseDown(int Index);
    void Label3_MouseUp(int Index);
    void Image2_Click();
    void Image3_MouseMove(int Button);
    void Image8_Click();

    // The clock, the help, giving up and the restart.
    void Timer1_Timer();
    void Label4_Click();
    // Menu items 0 ("Novo jogo" or "Desistir") and 1 ("Reiniciar").
    void NewGameOrGiveUp();
    void Restart();

    // Controls, created back to front within each container.
    platform::Image Image1;    // marker behind the selected word number
    platform::Image Image5;    // holds the custom pointer
    platform::Label Label1;    // the clue line
    platform::ControlArray<platform::Label> Lbt; // word numbers of the strip
    platform::Image Image2;    // close button
    platform::ControlArray<platform::Image> ImgR; // solved-word marks
    platform::Image Image3;    // title strip, the drag handle
    platform::Label Label2;    // the clock
    platform::ControlArray<platform::Label> Label3; // the six menu buttons
    platform::Image Image4;    // covers the menu while a puzzle is built
    platform::Image Image6;    // "Desistir" over menu button 0
    platform::Image Image8;    // About button
    platform::Label Label4;    // the help button "Socorro"
    platform::PictureBox Picture1; // takes the focus when no cell should
    platform::PictureBox Pic_q1;   // viewport of the play area (pixels)
    platform::PictureBox Pic_q2;   // grid canvas (pixels)
    platform::ControlArray<platform::Label> LB;          // grid word numbers
    platform::ControlArray<platform::PictureBox> PicSombra; // cell shadows
    platform::ControlArray<platform::TextBox> Text1;     // the 572 cells
    platform::PictureBox Picespere; // waiting panel
    platform::Image Image7;         // "Por favor aguarde"
    platform::PictureBox PicUpdate; // progress bar
    scaling::PPP PPP1;              // fits the window to the screen's DPI
    platform::PictureBox Picture2;  // clue box (pixels)
    platform::Label LbHint;
    platform::Image ImgHintDire;
    platform::Image ImgHintDire2;
    platform::PictureBox Picture3;  // measures the background picture

    platform::Timer Timer1; // the clock, 300 ms
    platform::Timer Timer2; // hides the clue box, 3000 ms
    platform::Timer Timer3; // shows the clue box, 500 ms
    platform::Timer Timer4; // records the new puzzle's words, 8000 ms

protected:
    void Form_Load() override;
    void Form_Activate() override;
    // The pointer over the background (the window, the viewport, the
    // canvas or the waiting panel) hides the clue box.
    void Form_MouseMove() override;

private:
    void layOut();
    void connectEvents();
    void stackWindowControls();
    void CentralizaJogo();
    // A cell is in use exactly while its box is shown.
    bool emUso(int k) const;
    bool temVizinhoEmUso(int x, const QString &d) const;
    // Whether the word list can make a puzzle at all.
    bool listaPodeMontarJogo() const;

    // Set aside after repeated failures with a word list too small for the
    // recent words to be avoided.
    bool recentesDeLado = false;

    // The left of the marker or the solved block over number i of the
    // strip: two pixels left of the number.
    double leftOfNumberMark(int i) const;

    // The cells of word w, first letter first.
    std::vector<int> celulasDe(int w) const;
    // Writes a cell's text as the program, without the typing rules.
    void escreveCelula(int k, const QString &text);
    bool programaEscrevendo = false;
    // Which word of a crossing a press selects.
    bool Alterna = false;
    // Keys that reached the window while no cell took them (a word check
    // was running), handed to the cursor cell once there is one.
    QString teclasPendentes;
    bool verificando = false;
    void entregaTeclasPendentes();

    bool Ativado = false;
};

// The one game window, created on first use.
Form1 &form1();
bool form1Exists();
// Drops the game window (for tests, which start each case afresh).
void destroyForm1();

// Controls of an indexed set exist once loaded.
template <class T>
bool ExisteObjeto(const platform::ControlArray<T> &ob, int index)
{
    return ob.exists(index);
}

} // namespace game
