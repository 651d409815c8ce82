#pragma once
// The game's data: the word-and-clue list, the items and cells of the
// current puzzle, the clock's origin and the gave-up flag.

#include <QString>

#include <array>
#include <cstdint>

namespace game {

constexpr int Colunas = 26;
constexpr int Linhas = 22;
constexpr int MaxQuadrados = Colunas * Linhas;
constexpr int MaxItens = 26;
constexpr int MaxPerguntas = 3000;

// The characters a cell accepts, typed or shown in capitals.
inline const QString CaracteresPermitidos =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÇÁÉÍÓÚÀÈÌÒÙÃÕÂÊÎÔÛÜ1234567890");
// Whether a player can type the word: every letter, in capitals, is one
// character that a cell accepts.
bool podeSerDigitada(const QString &palavra);

// The file of words and clues: fixed records of a word, a clue and one
// reserved byte, blank-padded Windows-1252 text.
constexpr int TamanhoPalavra = 15;
constexpr int TamanhoDica = 60;
constexpr int TamanhoRegistro = 76;
inline const QString ArquivoPerguntas = QStringLiteral("Perguntas.tes");

// The word-and-clue list; entry 0 is never used.
struct ListaPerguntas {
    std::array<QString, MaxPerguntas + 1> Palavra;
    std::array<QString, MaxPerguntas + 1> Dica;
};
extern ListaPerguntas Perguntas;
extern int32_t TotalPerguntas;

// The words of the current puzzle in placement order; entry 0 is never used.
struct TabelaItens {
    std::array<QString, MaxItens + 1> Palavra;
    // "H" across (next letter at cell + 1) or "V" down (cell + 26).
    std::array<QString, MaxItens + 1> Sentido;
    // The cell of the first letter.
    std::array<int16_t, MaxItens + 1> Ponto{};
    std::array<QString, MaxItens + 1> Dica;
    std::array<bool, MaxItens + 1> ItemResolvido{};
};
extern TabelaItens ItensJogo;
extern int16_t TotalItens;

// The grid's cells, numbered 1 to 572 row by row; entry 0 is never used.
struct TabelaQuadrados {
    // The number of the word through the cell, or of both crossing words
    // joined by a comma, the earlier-placed first.
    std::array<QString, MaxQuadrados + 1> Itens;
    // "H", "V", or "M" for a crossing.
    std::array<QString, MaxQuadrados + 1> Tipo;
    // The letter is confirmed.
    std::array<bool, MaxQuadrados + 1> Fixa{};
    std::array<QString, MaxQuadrados + 1> Solucao;
};
extern TabelaQuadrados Quadrados;

// The player gave up and the solution is shown.
extern bool Desistiu;
// The clock's origin in seconds; the elapsed time is now minus this.
extern double InicioJogo;

// Row and column of a cell, both counted from 0.
constexpr int rowOf(int cell) { return (cell - 1) / Colunas; }
constexpr int columnOf(int cell) { return (cell - 1) % Colunas; }

// Reads the word-and-clue list from the program folder, creating the file
// empty when it is missing.  Of the first 3000 records, those whose word
// holds a character no cell accepts are left out.  Returns false when the
// file can be neither read nor created.
bool CarregaLista();

} // namespace game
