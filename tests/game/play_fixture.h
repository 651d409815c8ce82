#pragma once
// Set-up of the tests that play: the game window shown and active (its first
// activation builds a puzzle from the shipped word list), a puzzle of known
// words that a test can lay over it, the player's hands (clicks on the strip
// numbers, presses on cells, keys typed into whatever has the keyboard
// focus), and a script for the modal dialogs that open meanwhile.

#include "game_fixture.h"

#include "game/dialogs/ranking_file.h"
#include "support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace game_test {

inline int cellAt(int row, int column) { return row * game::Colunas + column + 1; }

// The cells of item i of the current puzzle, first letter first.
inline std::vector<int> cellsOfItem(int i)
{
    const int step = game::ItensJogo.Sentido[i] == QLatin1String("V") ? game::Colunas : 1;
    std::vector<int> cells;
    for (int k = 0; k < game::ItensJogo.Palavra[i].size(); ++k)
        cells.push_back(game::ItensJogo.Ponto[i] + step * k);
    return cells;
}

inline std::vector<int> openCellsOfItem(int i)
{
    std::vector<int> cells;
    for (int c : cellsOfItem(i))
        if (!game::Quadrados.Fixa[c])
            cells.push_back(c);
    return cells;
}

// A word as a player types it: lower case, without accents or cedilla.
inline QString plainLower(const QString &word)
{
    QString out;
    for (const QChar c : word.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toLower();
    return out;
}

// The letters a player types for the open cells of item i.
inline QString missingLetters(int i)
{
    const QString plain = plainLower(game::ItensJogo.Palavra[i]);
    const std::vector<int> cells = cellsOfItem(i);
    QString keys;
    for (int k = 0; k < int(cells.size()); ++k)
        if (!game::Quadrados.Fixa[cells[k]])
            keys += plain[k];
    return keys;
}

inline int solvedCount()
{
    int solved = 0;
    for (int i = 1; i <= game::MaxItens; ++i)
        solved += game::ItensJogo.ItemResolvido[i] ? 1 : 0;
    return solved;
}

// Runs one action on each modal dialog that opens, in order, from a timer
// that keeps ticking inside the dialogs' own event loops.  A dialog that
// opens with no action left, or stays open after its action, is closed and
// reported as a failure, so that a test never hangs.
class ModalScript {
public:
    using Action = std::function<void(QWidget *dialog)>;

    ModalScript()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    void then(Action action) { actions_.push_back(std::move(action)); }

    int opened() const { return opened_; }
    bool done() const { return actions_.empty(); }

private:
    void poll()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        if (dialog == current_.data()) {
            if (++stuck_ > 400) {
                ADD_FAILURE() << "a dialog stayed open after its action";
                dialog->close();
            }
            return;
        }
        current_ = dialog;
        stuck_ = 0;
        ++opened_;
        if (actions_.empty()) {
            ADD_FAILURE() << "a dialog opened that the test did not expect";
            dialog->close();
            return;
        }
        const Action action = std::move(actions_.front());
        actions_.pop_front();
        action(dialog);
    }

    QTimer timer_;
    std::deque<Action> actions_;
    QPointer<QWidget> current_;
    int stuck_ = 0;
    int opened_ = 0;
};

// The name box of the player-name dialog.
inline QLineEdit *nameBox(QWidget *dialog) { return dialog->findChild<QLineEdit *>(); }

// Types a name into the player-name dialog and presses Enter.
inline ModalScript::Action answerName(const QString &name)
{
    return [name](QWidget *dialog) {
        QLineEdit *box = nameBox(dialog);
        ASSERT_NE(box, nullptr) << "not the player-name dialog";
        typeText(box, name);
        QTest::keyClick(box, Qt::Key_Return);
    };
}

// One row of the ranking table as it shows.
struct RankingRow {
    QString place;
    QString time;
    QString name;
    bool operator==(const RankingRow &) const = default;
};

inline void PrintTo(const RankingRow &row, std::ostream *out)
{
    *out << '{' << row.place.toStdString() << ", " << row.time.toStdString() << ", " << row.name.toStdString()
         << '}';
}

// The rows of the ranking table, read from its labels by their columns:
// places at 15 pixels, times at 76 and names at 158 from the left.
inline std::vector<RankingRow> rankingRows(QWidget *dialog)
{
    std::map<int, RankingRow> byTop;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->isHidden())
            continue;
        const QRect g = label->geometry();
        if (g.x() == 15)
            byTop[g.y() + 1].place = label->text();
        else if (g.x() == 76)
            byTop[g.y()].time = label->text();
        else if (g.x() == 158)
            byTop[g.y()].name = label->text();
    }
    std::vector<RankingRow> rows;
    for (const auto &[top, row] : byTop)
        rows.push_back(row);
    return rows;
}

// Reads the table and closes it with Enter.
inline ModalScript::Action readRankingTable(std::vector<RankingRow> &rows)
{
    return [&rows](QWidget *dialog) {
        rows = rankingRows(dialog);
        QTest::keyClick(dialog, Qt::Key_Return);
    };
}

// A word of the known puzzle: its first cell by row and column (from 0) and
// its direction.
struct KnownWord {
    const char *word;
    int row;
    int column;
    const char *sentido;
};

// Items 1 to 8 cross each other; 9 to 26 stand apart in rows below them.
//
//       2 3 4 5 . . . . 10 11 12
//   2   C A S A          A  S  L      1 CASA across, 2 AÇÃO down,
//   3     Ç              M  E  U      3 OVO across, 4 BOLO down (its O
//   4     Ã   B          A  M  A      crossing OVO's last letter);
//   5     O V O                       5 AMA, 6 SEM, 7 LUA down, and 8 MEU
//   6         L                       across, every cell of it a crossing.
//   7         O
inline const std::vector<KnownWord> &knownWords()
{
    static const std::vector<KnownWord> words = [] {
        std::vector<KnownWord> w = {
            {"CASA", 2, 2, "H"}, {"AÇÃO", 2, 3, "V"}, {"OVO", 5, 3, "H"}, {"BOLO", 4, 5, "V"},
            {"AMA", 2, 10, "V"}, {"SEM", 2, 11, "V"}, {"LUA", 2, 12, "V"}, {"MEU", 3, 10, "H"},
        };
        const char *apart[] = {"RIO", "MAR", "SAL", "PAZ", "LUZ", "CÉU", "UVA", "PÃO", "CHÁ",
                               "GÁS", "MÊS", "NÓS", "VOZ", "DOR", "COR", "FOZ", "LEI", "REI"};
        for (int n = 0; n < 18; ++n)
            w.push_back({apart[n], 10 + 2 * (n / 5), 1 + 5 * (n % 5), "H"});
        return w;
    }();
    return words;
}

class PlayTest : public GameTest {
protected:
    static constexpr double Start = 45296.75;

    void SetUp() override
    {
        GameTest::SetUp();
        now = clockAtStart();
        platform::setClock([this] { return now; });
        platform::setRandomSource(platform::makeSeededRandomSource(seed()));
        const QString shipped = QStringLiteral(GAME_DIR "/") + game::ArquivoPerguntas;
        ASSERT_TRUE(QFileInfo::exists(shipped)) << "build the game_word_file target first";
        ASSERT_TRUE(QFile::copy(shipped, programFile(game::ArquivoPerguntas)));
        form = &game::form1();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->area()));
        ASSERT_EQ(game::TotalItens, game::MaxItens);
    }

    void TearDown() override
    {
        game::Desistiu = false;
        platform::setRandomSource(nullptr);
        platform::setClock(nullptr);
        GameTest::TearDown();
    }

    virtual unsigned long long seed() const { return 5; }
    // The time of day when the window opens and starts its first game.
    virtual double clockAtStart() const { return Start; }

    // Lays the known puzzle in place of the built one and selects word 1,
    // as a new game does.
    void layKnownPuzzle()
    {
        form->item = 0;
        form->Focus = 0;
        form->wzera();
        game::ItensJogo = {};
        game::TotalItens = 0;
        for (const KnownWord &w : knownWords())
            form->Carrega_Palavra(QString::fromUtf8(w.word), int16_t(cellAt(w.row, w.column)),
                                  QString::fromLatin1(w.sentido),
                                  QStringLiteral("Dica de ") + QString::fromUtf8(w.word));
        ASSERT_EQ(game::TotalItens, game::MaxItens);
        form->Lbt_Click(1);
        form->NoClick = true;
        sounds.clear();
    }

    // The player's hands.
    void clickNumber(int i) { QTest::mouseClick(form->Lbt[i].widget(), Qt::LeftButton); }
    void pressCell(int k) { QTest::mouseClick(form->Text1[k].widget(), Qt::LeftButton); }
    // Each key goes to whatever has the keyboard focus when it is pressed.
    void type(const QString &keys)
    {
        for (const QChar c : keys) {
            QWidget *target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << "no widget has the keyboard focus";
            typeText(target, QString(c));
        }
    }
    // Keys pressed in one go: queued to the window and delivered as the
    // program takes them, each to whatever has the focus by then.
    void typeAhead(const QString &keys)
    {
        QWindow *window = form->area()->windowHandle();
        for (const QChar c : keys) {
            const int key = c.isLetter() && c.unicode() < 0x80 ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                                                               : Qt::Key_unknown;
            QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
            QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
        }
        QCoreApplication::processEvents();
    }

    // Every road by which text from elsewhere could reach a cell, tried on
    // cell k: the paste keys pressed in whatever has the focus, the middle
    // button (the X11 selection) and a drop on the cell, and keys sent to the
    // cell while it has no focus.
    void bringForeignText(int k)
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
        if (QGuiApplication::clipboard()->supportsSelection())
            QGuiApplication::clipboard()->setText(QStringLiteral("ab"), QClipboard::Selection);
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(focused, Qt::Key_Insert, Qt::ShiftModifier);

        QWidget *cell = form->Text1[k].widget();
        QTest::mouseClick(cell, Qt::MiddleButton);
        dropText(cell, QStringLiteral("ab"));
        if (QApplication::focusWidget() != cell)
            typeText(cell, QStringLiteral("a"));
    }

    // The texts of all cells, cell 1 first.
    QStringList cellTexts() const
    {
        QStringList texts;
        for (int k = 1; k <= game::MaxQuadrados; ++k)
            texts << form->Text1[k].Text();
        return texts;
    }

    // Selects item i by its number and types its missing letters.
    void solve(int i)
    {
        if (form->item != i)
            clickNumber(i);
        ASSERT_EQ(form->item, i);
        type(missingLetters(i));
        ASSERT_TRUE(game::ItensJogo.ItemResolvido[i]) << "item " << i;
    }

    // The cell whose box holds the keyboard focus, 0 for none.
    int focusedCell() const
    {
        const QWidget *focused = QApplication::focusWidget();
        for (int k = 1; k <= game::MaxQuadrados; ++k)
            if (game::ExisteObjeto(form->Text1, k) && form->Text1[k].widget() == focused)
                return k;
        return 0;
    }

    // The clock label after a tick of the clock at time t.
    QString clockAt(double t)
    {
        now = t;
        form->Timer1_Timer();
        return form->Label2.Caption();
    }

    QStringList clicks(int count) const { return QStringList(count, sound(QStringLiteral("click.wav"))); }

    platform::Color colourOf(int k) const { return form->Text1[k].BackColor(); }
    QString textOf(int k) const { return form->Text1[k].Text(); }

    int count(const QString &name) const { return int(sounds.count(sound(name))); }
    int rightSounds() const { return count(QStringLiteral("acerto1.wav")) + count(QStringLiteral("acerto2.wav")); }
    int wrongSounds() const { return count(QStringLiteral("erro1.wav")) + count(QStringLiteral("erro2.wav")); }

    double now = Start;
    game::Form1 *form = nullptr;
};

// Play on the known puzzle, laid over the first game with word 1 selected.
class KnownPuzzleTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        if (!HasFatalFailure())
            layKnownPuzzle();
    }
};

} // namespace game_test
