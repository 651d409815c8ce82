// Saving the game into the ten slots of "save.ini" and loading it back,
// through the menu and the dialogs as the player uses them: the slot lists,
// the overwrite question, the name box, the file's lines, the hover
// highlight, the rebuilt board and the clock; and slots that someone has
// emptied or damaged.

#include "play_fixture.h"
#include "puzzle_fixture.h"

#include "game/dialogs/saved_games.h"
#include "services/ini_reading.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace game_test {
namespace {

using game::CorBranca;
using game::CorConfirmada;
using game::CorPreta;
using game::CorSelecionada;
using game::ItensJogo;
using game::Quadrados;
using platform::MsgAnswer;
using platform::MsgButtons;

// Drives the game's save and open dialogs the way a player would and checks both the slot file
// they write and the game they rebuild. Each slot is built as an ordered key list from the known
// puzzle, turned into section lines and written to the file in one step. The file is read back as
// lines or through the game's own INI reader. A ModalScript step handles each modal dialog in
// turn, while later() queues clicks so that a dialog they open runs outside the step. view()
// snapshots items, cells, selection and clock, so unchanged() can name which of them moved; the
// fixture's now, messages, answers and sounds are reset per case so that each comparison is exact.
const QString Sobregravar = QStringLiteral("Deseja sobregravar ");
const QString SemJogo = QStringLiteral("Não há jogo salvo neste local");
const QString Danificado = QStringLiteral("O jogo salvo neste local está danificado e não pode ser aberto.");
// Shown on every load that succeeds, so the tests read its presence in messages as proof that a
// slot was opened.
const QString Acrescimo = QStringLiteral("Serão acrescentados 2 minutos ao seu tempo");
const QString NaoSalvou = QStringLiteral("Não foi possível salvar o jogo em \"save.ini\".");
// Pure blue, the colour a slot or Cancelar label takes under the pointer, compared against
// labelColour in the hover test.
const platform::Color Azul = platform::rgb(0, 0, 255);

// Menu buttons.
const int Abrir = 2;
// Indexes into form->Label3, the menu labels that openMenu clicks.
const int Salvar = 3;

// The keys of one slot, in the order of the file.
using Keys = std::vector<std::pair<QString, QString>>;

// A slot holding the known puzzle with the given items solved.
Keys knownSlot(const QString &name, const std::set<int> &solved, const QString &tempo)
{
    // Keys come out in file order: Nome, then five keys for each word, then Tempo; 26 words give 1
    // + 130 + 1 = 132 keys, and 133 lines once the section header is added.
    Keys keys{{QStringLiteral("Nome"), name}};
    int i = 0;
    for (const KnownWord &w : knownWords()) {
        // Pre-increment numbers the first word 1, so item numbers in the keys and in `solved` both
        // run from 1 in knownWords order.
        const QString n = QString::number(++i);
        const QString word = QString::fromUtf8(w.word);
        keys.push_back({QStringLiteral("Palavra") + n, word});
        keys.push_back({QStringLiteral("Dica") + n, QStringLiteral("Dica de ") + word});
        // Ponto holds the board cell index that cellAt gives for the word's first letter, written
        // as a plain integer.
        keys.push_back({QStringLiteral("Ponto") + n, QString::number(cellAt(w.row, w.column))});
        keys.push_back({QStringLiteral("Sentido") + n, QString::fromLatin1(w.sentido)});
        // Only the exact texts True and False are written; the damaged-slot test swaps in other
        // texts to see them refused.
        keys.push_back({QStringLiteral("ItemResolvido") + n,
                        solved.count(i) ? QStringLiteral("True") : QStringLiteral("False")});
    }
    // Tempo is stored verbatim, so callers can pass either decimal sign ("10,00" or "300.00") or
    // an empty text that a test then strips.
    keys.push_back({QStringLiteral("Tempo"), tempo});
    return keys;
}

// itemsUpTo(10) gives {1..10}; a `last` below 1 gives an empty set.
std::set<int> itemsUpTo(int last)
{
    std::set<int> items;
    for (int i = 1; i <= last; ++i)
        items.insert(i);
    return items;
}

// Rewrites every entry with this key where it stands, keeping the order; an absent key is not
// added, so the list stays the same.
void setKey(Keys &keys, const QString &key, const QString &value)
{
    for (auto &[k, v] : keys)
        if (k == key)
            v = value;
}

// Removes every entry with this key; the others keep their order.
void dropKey(Keys &keys, const QString &key)
{
    std::erase_if(keys, [&](const auto &entry) { return entry.first == key; });
}

// For n = 3 the first line is "[jogo3]", then one key=value line per entry; no blank line and no
// line ends are added here.
QStringList slotLines(int n, const Keys &keys)
{
    QStringList lines{QStringLiteral("[jogo%1]").arg(n)};
    for (const auto &[key, value] : keys)
        lines << key + QLatin1Char('=') + value;
    return lines;
}

// The labels of a slot dialog from top to bottom: the title, slots 1 to 10
// and "Cancelar".
std::vector<QLabel *> dialogLabels(QWidget *dialog)
{
    // findChildren gives no top-to-bottom order, so visible labels are gathered and then sorted by
    // their y position.
    std::vector<QLabel *> labels;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (!label->isHidden())
            labels.push_back(label);
    // stable_sort keeps the child order of labels that share a row.
    std::stable_sort(labels.begin(), labels.end(),
                     [](QLabel *a, QLabel *b) { return a->geometry().y() < b->geometry().y(); });
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void;
    // callers that index must check the size themselves.
    EXPECT_EQ(labels.size(), 12u);
    return labels;
}

QStringList slotNames(QWidget *dialog)
{
    QStringList names;
    const std::vector<QLabel *> labels = dialogLabels(dialog);
    // The bound on labels.size() keeps a dialog with too few labels from indexing past the end
    // after the EXPECT above has failed.
    for (int k = 1; k <= game::MaxLocais && k < int(labels.size()); ++k)
        names << labels[k]->text();
    return names;
}

// Reads the WindowText role of the label's palette, the role that the hover colour is compared
// against.
platform::Color labelColour(QLabel *label) { return platform::fromQColor(label->palette().color(QPalette::WindowText)); }

void clickWidget(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

void clickSlot(QWidget *dialog, int k)
{
    const std::vector<QLabel *> labels = dialogLabels(dialog);
    // Indices are 0 for the title, 1 to 10 for the slots and 11 for Cancelar; the ASSERT stops
    // this helper before it indexes a short list.
    ASSERT_EQ(labels.size(), 12u);
    clickWidget(labels[k]);
}

// Clicks whatever lies at a point of a dialog given in twips.
void clickAtTwips(QWidget *dialog, int x, int y)
{
    // Integer division by 15 turns twips into pixels: 3585 twips become pixel 239, and 202 become
    // 13.
    const QPoint point(x / 15, y / 15);
    // childAt returns the deepest visible child under the point, so the click reaches the glyph's
    // own widget and not the dialog.
    QWidget *hit = dialog->childAt(point);
    ASSERT_NE(hit, nullptr);
    // The press is delivered in the hit widget's own coordinates, mapped from the dialog point.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(dialog, point));
}

// The middles of the close glyphs of the slot dialogs and the name dialog.
void clickSlotDialogGlyph(QWidget *dialog, int menu)
{
    // The save dialog's glyph lies at pixel (239, 13) and the open dialog's at (3525, 172) twips,
    // which is pixel (235, 11).
    if (menu == Salvar)
        clickAtTwips(dialog, 3435 + 150, 45 + 157);
    else
        clickAtTwips(dialog, 3375 + 150, 15 + 157);
}
// (4042, 217) twips comes to pixel (269, 14) in the name dialog.
void clickNameDialogGlyph(QWidget *dialog) { clickAtTwips(dialog, 3870 + 172, 60 + 157); }

// Runs an action from the event loop of the dialog that is open now, so
// that a dialog the action opens runs its own loop outside the script.
void later(QWidget *dialog, std::function<void(QWidget *)> action)
{
    // The QPointer becomes null if the dialog is destroyed before the zero timer fires, and the
    // action is then skipped.
    QPointer<QWidget> alive = dialog;
    // A zero-delay single shot fires once the dialog's own exec loop handles timers, so the action
    // runs after the script step has returned.
    QTimer::singleShot(0, [alive, action] {
        if (alive)
            action(alive);
    });
}

// What can be seen of the game and its state behind it.
struct GameView {
    // Words in board order, as placedWords reports them.
    QStringList words;
    std::vector<bool> solved;
    // The cell vectors hold cell k at index k - 1, with one entry per board cell up to
    // MaxQuadrados.
    std::vector<QString> text;
    std::vector<platform::Color> back;
    std::vector<bool> fixa;
    int item = 0;
    int focus = 0;
    // The game's clock start, InicioJogo; a load that changes the time moves it.
    double inicio = 0;
    bool clockRuns = false;
    QString clue;
    // Defaulted equality compares every field, so any difference at all makes unchanged() fail.
    bool operator==(const GameView &) const = default;
};

class SavedGamesTest : public KnownPuzzleTest {
protected:
    void SetUp() override
    {
        KnownPuzzleTest::SetUp();
        // Puts the clock start at the fixture's Start, so a save made with now = Start + t writes
        // Tempo t.
        game::InicioJogo = Start;
        // Clears any message left over from setup, so that later comparisons against exact message
        // lists hold.
        messages.clear();
    }

    // The slot file's path inside the test's data directory.
    QString savePath() const { return dataFile(game::ArquivoJogos); }

    // A file of these slots, each followed by a blank line.  It replaces
    // the old file, so that it never passes for the one read before.
    void writeSaveFile(const std::vector<std::pair<int, Keys>> &filled)
    {
        // Two slots of 133 lines make 268 lines: slot lines, a blank, slot lines, a blank.
        QStringList lines;
        for (const auto &[n, keys] : filled)
            lines << slotLines(n, keys) << QString();
        // QSaveFile writes to a temporary file and swaps it in on commit, so the file is replaced
        // as a whole.
        QSaveFile file(savePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Lines are joined with CR LF and end with one, encoded by platform::toAnsi into the
        // file's code page.
        file.write(platform::toAnsi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        ASSERT_TRUE(file.commit());
    }

    // The file's lines, without the empty text after the last line end.
    QStringList fileLines() const
    {
        // Splitting "a\r\n\r\n" gives "a", "" and ""; only the final empty text is dropped, so the
        // blank line after the last slot stays.
        QStringList lines = platform::fromAnsi(readBytes(savePath())).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }

    QString slotValue(int n, const QString &key) const
    {
        // Goes through the game's own reader with an empty default, so a missing key reads as an
        // empty string.
        return services::LeINI(game::slotSection(n), key, savePath(), QString());
    }

    void openMenu(int index) { QTest::mouseClick(form->Label3[index].widget(), Qt::LeftButton); }

    // The dialogs are closed; the window manager would give the activation
    // back to the game window (offscreen has none).
    void backToGame()
    {
        // No modal widget left means that every dialog opened by the step has closed.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        form->area()->activateWindow();
        // Waiting for activation makes sure keys typed afterwards reach the game window and not a
        // dialog that is going away.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->area()));
    }

    // Saves into slot k through the menu: the slot clicked, the name typed
    // into the name box and OK pressed with the clock at `at`.  The name the
    // box offered, all of it selected, goes to `offered`.
    void saveThroughDialogs(int k, const QString &typed, double at, QString *offered = nullptr)
    {
        // The overwrite question on a filled slot is answered from `answers` and does not show up
        // as a script step: the second step must be the name dialog.
        ModalScript script;
        script.then([k](QWidget *dialog) { later(dialog, [k](QWidget *d) { clickSlot(d, k); }); });
        script.then([this, typed, at, offered](QWidget *dialog) {
            QLineEdit *box = nameBox(dialog);
            ASSERT_NE(box, nullptr) << "not the name dialog";
            EXPECT_EQ(dialog->focusWidget(), box);
            // The whole offered name must be selected, so that the typed text replaces it rather
            // than adding to it.
            EXPECT_EQ(box->selectedText(), box->text());
            if (offered)
                *offered = box->text();
            typeText(box, typed);
            // `now` is set only now, so the saved time is at minus InicioJogo; for example, at =
            // Start + 42.5 writes Tempo 42.50.
            now = at;
            QTest::keyClick(box, Qt::Key_Return);
        });
        openMenu(Salvar);
        EXPECT_TRUE(script.done());
        backToGame();
    }

    // Opens the slot dialog of a menu button and clicks slot k; returns
    // the names the dialog listed.
    QStringList clickSlotThroughMenu(int menu, int k)
    {
        QStringList listed;
        ModalScript script;
        // The slot names are read before the click, while the dialog still shows them.
        script.then([&listed, k](QWidget *dialog) {
            listed = slotNames(dialog);
            later(dialog, [k](QWidget *d) { clickSlot(d, k); });
        });
        openMenu(menu);
        EXPECT_TRUE(script.done());
        // Only one dialog opened means that no name dialog followed: on the save menu this is the
        // overwrite answered No, and on the open menu it is the load itself.
        EXPECT_EQ(script.opened(), 1);
        backToGame();
        return listed;
    }

    // Loads slot k through the menu.
    void loadThroughDialog(int k)
    {
        ModalScript script;
        // A single step suffices for loading: the time notice arrives through the message hook,
        // not as a script dialog.
        script.then([k](QWidget *dialog) { later(dialog, [k](QWidget *d) { clickSlot(d, k); }); });
        openMenu(Abrir);
        EXPECT_TRUE(script.done());
        backToGame();
    }

    GameView view() const
    {
        GameView v;
        v.words = placedWords();
        // Solved flags for items 1 to MaxItens, stored at index i - 1.
        for (int i = 1; i <= game::MaxItens; ++i)
            v.solved.push_back(ItensJogo.ItemResolvido[i]);
        for (int k = 1; k <= game::MaxQuadrados; ++k) {
            v.text.push_back(textOf(k));
            v.back.push_back(colourOf(k));
            v.fixa.push_back(Quadrados.Fixa[k]);
        }
        v.item = form->item;
        v.focus = form->Focus;
        v.inicio = game::InicioJogo;
        // clockRuns follows Timer1, the timer that drives the clock label.
        v.clockRuns = form->Timer1.Enabled();
        v.clue = form->Label1.Caption();
        return v;
    }

    ::testing::AssertionResult unchanged(const GameView &before) const
    {
        const GameView after = view();
        if (after == before)
            return ::testing::AssertionSuccess();
        // Builds a message naming each part that differs, for example "the game changed: items
        // cells".
        auto failure = ::testing::AssertionFailure();
        failure << "the game changed:";
        if (after.words != before.words || after.solved != before.solved)
            failure << " items";
        if (after.text != before.text || after.back != before.back || after.fixa != before.fixa)
            failure << " cells";
        if (after.item != before.item || after.focus != before.focus || after.clue != before.clue)
            failure << " selection";
        if (after.inicio != before.inicio || after.clockRuns != before.clockRuns)
            failure << " clock";
        return failure;
    }
};

// ---------------------------------------------------------------- saving

TEST_F(SavedGamesTest, SavingIntoAnEmptySlotWritesTheWholeGameInOrder)
{
    // Items 1 to 3 solved leaves item 4 selected, and the "b" is typed into it; the file holds no
    // cell text, so that letter is not saved.
    solve(1);
    solve(2);
    solve(3);
    ASSERT_EQ(form->item, 4);
    type(QStringLiteral("b"));
    // Either decimal sign is accepted here, because the test's locale decides which one is
    // written.
    const QRegularExpression withFraction(QStringLiteral("^300[.,]25$"));

    struct Case {
        int slot;
        QString typed;
        QString saved;
    };
    // An empty name is saved as "Sem nome " plus the slot number; the 18-character name comes back
    // as its first 14 characters.
    const Case cases[] = {
        {1, QString(), QStringLiteral("Sem nome 1")},
        {10, QString(), QStringLiteral("Sem nome 10")},
        {4, QStringLiteral("Ação de sábado"), QStringLiteral("Ação de sábado")},
        {7, QStringLiteral("Partida de domingo"), QStringLiteral("Partida de dom")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slot);
        // The file is removed before each case, so every slot starts empty and the dialog lists
        // ten "Salvar aqui" labels.
        QFile::remove(savePath());
        const GameView before = view();
        sounds.clear();
        messages.clear();
        QStringList listed;
        QString offered;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            listed = slotNames(dialog);
            later(dialog, [&](QWidget *d) { clickSlot(d, c.slot); });
        });
        script.then([&](QWidget *dialog) {
            QLineEdit *box = nameBox(dialog);
            ASSERT_NE(box, nullptr);
            offered = box->text();
            typeText(box, c.typed);
            // The time is taken once the name is confirmed.
            now = Start + 300.25;
            QTest::keyClick(box, Qt::Key_Return);
        });
        openMenu(Salvar);
        EXPECT_TRUE(script.done());
        backToGame();

        EXPECT_EQ(listed, QStringList(game::MaxLocais, QStringLiteral("Salvar aqui")));
        EXPECT_EQ(offered, QString());
        EXPECT_EQ(messages, QStringList());
        // An empty slot needs no question, so only two clicks sound and no message appears.
        EXPECT_EQ(sounds, clicks(2));

        // The section and its 132 keys, nothing else.
        const QStringList lines = fileLines();
        ASSERT_EQ(lines.size(), 133);
        // The expected lines are built with an empty Tempo, and its line is then dropped, because
        // the time is matched by the pattern below instead.
        QStringList expected = slotLines(c.slot, knownSlot(c.saved, {1, 2, 3}, QString()));
        expected.removeLast();
        EXPECT_EQ(lines.mid(0, 132), expected);
        EXPECT_TRUE(lines[132].startsWith(QStringLiteral("Tempo=")));
        // The time is checked after the six characters of "Tempo="; 300.25 must appear with two
        // decimals.
        EXPECT_TRUE(withFraction.match(lines[132].mid(6)).hasMatch()) << lines[132].toStdString();

        // The game goes on as it was.
        EXPECT_TRUE(unchanged(before));
        EXPECT_EQ(focusedCell(), form->Focus);
        // Restores the clock so that the next case's view() equals the state before.
        now = Start;
    }

    // mid(1) skips the letter already typed, so typing the rest finishes item 4; this shows the
    // saves left the typed letter and the selection as they were.
    type(missingLetters(4).mid(1));
    EXPECT_TRUE(ItensJogo.ItemResolvido[4]);
}

TEST_F(SavedGamesTest, OverwritingAFilledSlotAsksFirst)
{
    writeSaveFile({{2, knownSlot(QStringLiteral("Minha partida"), {}, QStringLiteral("10,00"))},
                   {5, knownSlot(QStringLiteral("Outra"), {7}, QStringLiteral("20,00"))}});
    const QByteArray written = readBytes(savePath());
    // Slot 5's lines start at index 135: slot 2 fills 0 to 132, a blank is 133 and [jogo5] is 134;
    // the trailing blank line comes with them.
    const QStringList slot5 = fileLines().mid(135);
    solve(1);
    solve(2);
    const GameView before = view();

    // No: the slot dialog closes and the file stays as it was.
    answers = {MsgAnswer::No};
    // Answered No, the save ends after the question: the dialog closes with no name dialog, and
    // the bytes below stay identical.
    const QStringList listed = clickSlotThroughMenu(Salvar, 2);
    // Index 1 of the listed names is slot 2, and index 4 is slot 5.
    EXPECT_EQ(listed.value(1), QStringLiteral("Minha partida"));
    EXPECT_EQ(listed.value(4), QStringLiteral("Outra"));
    EXPECT_EQ(messages, QStringList{Sobregravar + QStringLiteral("Minha partida?")});
    EXPECT_EQ(buttons, std::vector<MsgButtons>{MsgButtons::YesNo});
    EXPECT_EQ(icons, std::vector<platform::MsgIcon>{platform::MsgIcon::Question});
    EXPECT_EQ(readBytes(savePath()), written);
    EXPECT_TRUE(unchanged(before));

    // Yes: the old name is offered, selected, and typing replaces it; the
    // slot's values change where they stand and the other slot stays.
    messages.clear();
    answers = {MsgAnswer::Yes};
    QString offered;
    saveThroughDialogs(2, QStringLiteral("Nova"), Start + 42.5, &offered);
    EXPECT_EQ(offered, QStringLiteral("Minha partida"));
    EXPECT_EQ(messages, QStringList{Sobregravar + QStringLiteral("Minha partida?")});
    const QStringList lines = fileLines();
    // Slot 2 is rewritten in place with 133 lines, and slot 5 still follows it, after the blank
    // line and its header.
    ASSERT_EQ(lines.size(), 135 + slot5.size());
    QStringList expected = slotLines(2, knownSlot(QStringLiteral("Nova"), {1, 2}, QString()));
    expected.removeLast();
    EXPECT_EQ(lines.mid(0, 132), expected);
    // Saved at Start + 42.5, the time reads back as 42 with two decimals, whatever the decimal
    // sign.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Tempo=42[.,]50$")).match(lines[132]).hasMatch())
        << lines[132].toStdString();
    EXPECT_EQ(lines.mid(133, 2), (QStringList{QString(), QStringLiteral("[jogo5]")}));
    EXPECT_EQ(lines.mid(135), slot5);
    EXPECT_TRUE(unchanged(before));
}

TEST_F(SavedGamesTest, EverySaveOpensAgainUnderTheNameItShows)
{
    // The file gives a value back without its outer blanks and one pair of
    // quotes: a name is stored as it will read back, and one that would
    // read back empty or as an empty slot's text as an unnamed save.
    struct Case {
        const char *typed;
        const char *stored;
    };
    const Case cases[] = {
        {"   ", "Sem nome 2"},
        {"\"\"", "Sem nome 2"},
        {"''", "Sem nome 2"},
        {"\"  \"", "Sem nome 2"},
        {"Vazio", "Sem nome 2"},
        {"Salvar aqui", "Sem nome 2"},
        {" 'Vazio' ", "Sem nome 2"},
        {"  Ana  ", "Ana"},
        {"\"Ana\"", "Ana"},
        {"'\"Ana\"'", "Ana"},
        {"\"Ana", "\"Ana"},
        {"Ana \"B\"", "Ana \"B\""},
        {"vazio", "vazio"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QFile::remove(savePath());
        messages.clear();
        saveThroughDialogs(2, QString::fromUtf8(c.typed), Start + 10);
        const QString stored = QString::fromUtf8(c.stored);
        ASSERT_EQ(fileLines().value(1), QStringLiteral("Nome=") + stored);

        // Listed, asked about before it is overwritten, and opened.
        answers = {MsgAnswer::No};
        // Answered No, this only lists the names and asks; the slot keeps its game for the load
        // below.
        EXPECT_EQ(clickSlotThroughMenu(Salvar, 2).value(1), stored);

        loadThroughDialog(2);
        // messages is not cleared between the two passes, so it holds the overwrite question from
        // the save menu followed by the load's time notice.
        EXPECT_EQ(messages, (QStringList{Sobregravar + stored + QLatin1Char('?'), Acrescimo}));
    }
}

// A name is one line of the file: one pasted with line breaks and a
// section's header is saved without the breaks, and the slot named in it
// keeps its game.
TEST_F(SavedGamesTest, ANamePastedWithLineBreaksLeavesEveryOtherSlotAsItWas)
{
    writeSaveFile({{3, knownSlot(QStringLiteral("Velho"), {}, QStringLiteral("10,00"))},
                   {4, knownSlot(QStringLiteral("Quarto"), {5}, QStringLiteral("20,00"))}});
    const QStringList slot4 = fileLines().mid(134);
    ASSERT_EQ(slot4.value(0), QStringLiteral("[jogo4]"));
    solve(1);

    answers = {MsgAnswer::Yes};
    // The clipboard holds a CR LF, a section header and an LF; in the name all of it must end up
    // on one line.
    QGuiApplication::clipboard()->setText(QStringLiteral("A\r\n[jogo4]\n"));
    {
        ModalScript script;
        script.then([](QWidget *dialog) { later(dialog, [](QWidget *d) { clickSlot(d, 3); }); });
        script.then([](QWidget *dialog) {
            QLineEdit *box = nameBox(dialog);
            ASSERT_NE(box, nullptr) << "not the name dialog";
            // The old name is selected: the paste replaces it.
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Return);
        });
        openMenu(Salvar);
        EXPECT_TRUE(script.done());
        backToGame();
    }

    // The breaks are gone from the name, so the header text stays inside slot 3's name and never
    // starts a section of its own.
    EXPECT_EQ(fileLines().value(1), QStringLiteral("Nome=A[jogo4]"));
    // Slot 4's lines, from its header on, are byte-for-byte what they were.
    EXPECT_EQ(fileLines().mid(134), slot4);
    answers = {MsgAnswer::No};
    const QStringList listed = clickSlotThroughMenu(Salvar, 3);
    EXPECT_EQ(listed.value(2), QStringLiteral("A[jogo4]"));
    EXPECT_EQ(listed.value(3), QStringLiteral("Quarto"));

    messages.clear();
    loadThroughDialog(4);
    // Slot 4 loads with its own solved item 5, and item 1, solved before the load, is open again.
    EXPECT_EQ(messages, QStringList{Acrescimo});
    EXPECT_TRUE(ItensJogo.ItemResolvido[5]);
    EXPECT_FALSE(ItensJogo.ItemResolvido[1]);
}

TEST_F(SavedGamesTest, ASlotWhoseStoredNameIsAnEmptySlotsTextIsFilled)
{
    // Written so by an earlier version: the name, not the label's text,
    // tells whether the slot holds a game.
    writeSaveFile({{3, knownSlot(QStringLiteral("Salvar aqui"), {}, QStringLiteral("10"))},
                   {4, knownSlot(QStringLiteral("Vazio"), {1}, QStringLiteral("10"))}});

    answers = {MsgAnswer::Yes};
    QString offered;
    // The overwrite question shows that slot 3 counts as filled even though its name is the text
    // of an empty save slot.
    saveThroughDialogs(3, QStringLiteral("Nova"), Start + 1, &offered);
    EXPECT_EQ(messages, QStringList{Sobregravar + QStringLiteral("Salvar aqui?")});
    EXPECT_EQ(offered, QStringLiteral("Salvar aqui"));
    EXPECT_EQ(slotValue(3, QStringLiteral("Nome")), QStringLiteral("Nova"));

    messages.clear();
    loadThroughDialog(4);
    EXPECT_EQ(messages, QStringList{Acrescimo});
    EXPECT_TRUE(ItensJogo.ItemResolvido[1]);
    // Item 1 is solved in slot 4, so the load selects item 2, the first open one.
    EXPECT_EQ(form->item, 2);
}

TEST_F(SavedGamesTest, TheTimeIsWrittenWithASignEveryLocaleReadsBack)
{
    struct Case {
        const char *locale;
        const char *tempo;
    };
    // Arabic and Persian write their own decimal sign, which the file's
    // code page cannot hold.
    const Case cases[] = {
        {"pt_BR", "12,39"}, {"de_DE", "12,39"}, {"en_US", "12.39"}, {"ar_EG", "12.39"}, {"fa_IR", "12.39"},
    };
    // A default-constructed QLocale copies the current default, so that it can be put back after
    // the loop.
    const QLocale before;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        // setDefault changes what QLocale() returns for code that formats through the default
        // locale.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        QFile::remove(savePath());
        game::InicioJogo = Start;
        messages.clear();
        saveThroughDialogs(5, QStringLiteral("Local"), Start + 12.39);
        EXPECT_EQ(fileLines().value(132), QStringLiteral("Tempo=") + QString::fromLatin1(c.tempo));

        now = Start + 100;
        loadThroughDialog(5);
        EXPECT_EQ(messages, QStringList{Acrescimo});
        // The load at Start + 100 restarts the clock at 12.39 + 120 = 132.39 seconds, shown as
        // 00:02:12.
        EXPECT_EQ(clockAt(now), QStringLiteral("00:02:12"));
    }
    // Restores the default locale so that later tests format times as before.
    QLocale::setDefault(before);
}

TEST_F(SavedGamesTest, CancelarAndTheCloseGlyphsWriteNothing)
{
    writeSaveFile({{1, knownSlot(QStringLiteral("Guardado"), {}, QStringLiteral("10"))}});
    const QByteArray written = readBytes(savePath());
    const GameView before = view();

    enum Way { Cancelar, SlotGlyph, NameGlyph };
    struct Case {
        const char *what;
        int menu;
        Way way;
        // The expected number of click sounds; closing a slot dialog by its glyph sounds one click
        // fewer than Cancelar.
        int clicks;
    };
    const Case cases[] = {
        {"Cancelar of the save dialog", Salvar, Cancelar, 2},
        {"close glyph of the save dialog", Salvar, SlotGlyph, 1},
        {"close glyph of the name dialog", Salvar, NameGlyph, 2},
        {"Cancelar of the open dialog", Abrir, Cancelar, 2},
        {"close glyph of the open dialog", Abrir, SlotGlyph, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sounds.clear();
        messages.clear();
        ModalScript script;
        script.then([&](QWidget *dialog) {
            later(dialog, [&](QWidget *d) {
                if (c.way == Cancelar)
                    clickSlot(d, 11);
                else if (c.way == SlotGlyph)
                    clickSlotDialogGlyph(d, c.menu);
                else
                    clickSlot(d, 4);
            });
        });
        if (c.way == NameGlyph)
            script.then([&](QWidget *dialog) {
                ASSERT_NE(nameBox(dialog), nullptr);
                // A name is typed before the glyph closes the dialog, so nothing may be saved even
                // though a name is present.
                typeText(nameBox(dialog), QStringLiteral("Nada"));
                clickNameDialogGlyph(dialog);
            });
        openMenu(c.menu);
        EXPECT_TRUE(script.done());
        backToGame();

        EXPECT_EQ(sounds, clicks(c.clicks));
        EXPECT_EQ(messages, QStringList());
        // Every way out leaves the file's bytes exactly as written.
        EXPECT_EQ(readBytes(savePath()), written);
        EXPECT_TRUE(unchanged(before));
    }
}

TEST_F(SavedGamesTest, TheSlotUnderThePointerTurnsBlueAndStaysSo)
{
    for (int menu : {Salvar, Abrir}) {
        SCOPED_TRACE(menu == Salvar ? "save dialog" : "open dialog");
        ModalScript script;
        script.then([](QWidget *dialog) {
            const std::vector<QLabel *> labels = dialogLabels(dialog);
            ASSERT_EQ(labels.size(), 12u);
            // Colours of labels 1 to 11: the ten slots and then Cancelar.
            const auto colours = [&] {
                std::vector<platform::Color> c;
                for (int k = 1; k <= 11; ++k)
                    c.push_back(labelColour(labels[k]));
                return c;
            };
            // onlyBlue(k) makes label k blue and all the others black; onlyBlue(0) is all black.
            const auto onlyBlue = [](int k) {
                std::vector<platform::Color> c(11, CorPreta);
                if (k > 0)
                    c[k - 1] = Azul;
                return c;
            };
            EXPECT_EQ(colours(), onlyBlue(0));
            QWindow *window = dialog->windowHandle();
            // Slot 5 is hovered twice in a row to show that it stays blue, and label 11 shows that
            // Cancelar turns blue too.
            for (int k : {2, 5, 5, 11, 1}) {
                QTest::mouseMove(window, labels[k]->mapTo(dialog, labels[k]->rect().center()));
                EXPECT_EQ(colours(), onlyBlue(k)) << "over slot " << k;
            }
            // Off the labels: the last one stays blue.
            QTest::mouseMove(window, QPoint(4, dialog->height() / 2));
            EXPECT_EQ(colours(), onlyBlue(1));
            later(dialog, [](QWidget *d) { clickSlot(d, 11); });
        });
        openMenu(menu);
        EXPECT_TRUE(script.done());
        backToGame();
    }
}

TEST_F(SavedGamesTest, ASaveThatCannotBeWrittenSaysSoAndChangesNothing)
{
    // Removing the data directory leaves the save file no place to be written.
    ASSERT_TRUE(QDir(dataFile(QString())).removeRecursively());
    const GameView before = view();

    saveThroughDialogs(1, QStringLiteral("Perdido"), Start + 10);

    EXPECT_EQ(messages, QStringList{NaoSalvou});
    // The failed save does not create the directory again.
    EXPECT_FALSE(QFileInfo::exists(dataFile(QString())));
    EXPECT_TRUE(unchanged(before));
}

// ---------------------------------------------------------------- loading

TEST_F(SavedGamesTest, EmptySlotsCannotBeOpened)
{
    // Built with an empty name and then stripped of its Nome key, so the slot has every key but
    // the name.
    Keys unnamed = knownSlot(QString(), {}, QStringLiteral("10"));
    dropKey(unnamed, QStringLiteral("Nome"));
    struct Case {
        const char *what;
        std::vector<std::pair<int, Keys>> filled;
    };
    const Case cases[] = {
        {"no file", {}},
        {"an empty name", {{3, knownSlot(QString(), {}, QStringLiteral("10"))}}},
        {"no name", {{3, unnamed}}},
    };
    // A letter typed before opening must survive the refused opens, which view() checks through
    // the cell texts.
    type(QStringLiteral("c"));
    const GameView before = view();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(savePath());
        if (!c.filled.empty())
            writeSaveFile(c.filled);
        sounds.clear();
        messages.clear();
        QStringList listed;
        ModalScript script;
        script.then([&](QWidget *dialog) {
            listed = slotNames(dialog);
            later(dialog, [&](QWidget *d) {
                clickSlot(d, 3);
                // The message comes while the open dialog stays visible and modal, so the player
                // can choose another slot or Cancelar.
                EXPECT_EQ(messages, QStringList{SemJogo});
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(QApplication::activeModalWidget(), d);
                clickSlot(d, 11);
            });
        });
        openMenu(Abrir);
        EXPECT_TRUE(script.done());
        backToGame();

        // Every slot is listed as "Vazio", including slot 3 with its empty or missing name.
        EXPECT_EQ(listed, QStringList(game::MaxLocais, QStringLiteral("Vazio")));
        EXPECT_EQ(messages, QStringList{SemJogo});
        // Three clicks sound, with the slot and Cancelar clicked in the dialog.
        EXPECT_EQ(sounds, clicks(3));
        EXPECT_TRUE(unchanged(before));
    }
}

TEST_F(SavedGamesTest, TheClockResumesAtTheSavedTimePlusTwoMinutes)
{
    struct Case {
        QString tempo;
        double messageOpen; // seconds the message stands open
        QString clock;
        QString minuteLater;
    };
    // 300.75 + 120 = 420.75 shows 00:07:00, since seconds are cut down, and 61 seconds later
    // 481.75 shows 00:08:01; 1234.5 + 120 = 1354.5 shows 00:22:34.
    const Case cases[] = {
        {QStringLiteral("300"), 0, QStringLiteral("00:07:00"), QStringLiteral("00:08:01")},
        {QStringLiteral("300.00"), 1000, QStringLiteral("00:07:00"), QStringLiteral("00:08:01")},
        {QStringLiteral("300,75"), 3600.5, QStringLiteral("00:07:00"), QStringLiteral("00:08:01")},
        {QStringLiteral("1234,50"), 7.25, QStringLiteral("00:22:34"), QStringLiteral("00:23:35")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tempo.toStdString());
        writeSaveFile({{6, knownSlot(QStringLiteral("Cinco minutos"), {1, 2, 3}, c.tempo)}});
        now = Start + 50;
        messages.clear();
        buttons.clear();
        bool checked = false;
        // Runs while the time notice is on screen; moving `now` forward here must not reach the
        // clock, because it starts only after the notice is dismissed.
        whileMessageShows = [&](const QString &text) {
            if (text != Acrescimo)
                return;
            // The board stands, the clock waits at zero behind the panel.
            EXPECT_EQ(form->item, 4);
            EXPECT_FALSE(form->Timer1.Enabled());
            EXPECT_EQ(form->Label2.Caption(), QStringLiteral("00:00:00"));
            EXPECT_TRUE(form->Picespere.Visible());
            EXPECT_TRUE(form->Image4.Visible());
            now += c.messageOpen;
            checked = true;
        };
        loadThroughDialog(6);
        whileMessageShows = nullptr;

        EXPECT_TRUE(checked);
        EXPECT_EQ(messages, QStringList{Acrescimo});
        EXPECT_EQ(buttons, std::vector<MsgButtons>{MsgButtons::OK});
        EXPECT_TRUE(form->Timer1.Enabled());
        EXPECT_FALSE(form->Picespere.Visible());
        EXPECT_FALSE(form->Image4.Visible());
        // The clock reads saved time plus 120 seconds at the moment of dismissal, whatever
        // messageOpen was.
        EXPECT_EQ(clockAt(now), c.clock);
        EXPECT_EQ(clockAt(now + 61), c.minuteLater);
    }
}

TEST_F(SavedGamesTest, ALoadRebuildsTheBoardFromTheItems)
{
    struct Case {
        const char *what;
        std::set<int> solved;
        int selected;
        bool som;
    };
    const Case cases[] = {
        {"items 1 to 3 solved", {1, 2, 3}, 4, true},
        {"none solved", {}, 1, true},
        // CASA (1) and AÇÃO (2) share their A.
        {"a solved word over an open one placed before it", {2}, 1, true},
        {"an open word over a solved one placed before it", {1}, 2, false},
        // Every letter of MEU (8) lies on AMA, SEM or LUA.
        {"a solved word made of crossings", {8}, 1, true},
        {"ten solved, sounds off", itemsUpTo(10), 11, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Another state of the known puzzle: its last word solved, a letter
        // typed into the first, the help and "Desistir" as a finished
        // game leaves them, the words still to be recorded.
        layKnownPuzzle();
        // Solving the last item leaves item 1 selected for the typed "c".
        solve(26);
        ASSERT_EQ(form->item, 1);
        type(QStringLiteral("c"));
        // Label4 hidden, Image6 shown and Timer4 running stand for a game that has ended, as the
        // existing comment above describes.
        form->Label4.setVisible(false);
        form->Image6.setVisible(true);
        form->Timer4.setEnabled(true);
        writeSaveFile({{8, knownSlot(QStringLiteral("Restaurado"), c.solved, QStringLiteral("60"))}});
        // The sound switch is set per case; the load must leave it as it found it.
        services::SomLigado = c.som;
        sounds.clear();
        messages.clear();

        loadThroughDialog(8);

        EXPECT_EQ(sounds, c.som ? clicks(2) : QStringList());
        EXPECT_EQ(services::SomLigado, c.som);
        EXPECT_EQ(messages, QStringList{Acrescimo});

        // The load must restore every item, not only the solved ones.
        ASSERT_EQ(game::TotalItens, game::MaxItens);
        std::vector<bool> confirmed(game::MaxQuadrados + 1, false);
        std::vector<bool> inUse(game::MaxQuadrados + 1, false);
        for (int i = 1; i <= game::MaxItens; ++i) {
            SCOPED_TRACE(i);
            const KnownWord &w = knownWords()[i - 1];
            const bool solved = c.solved.count(i) > 0;
            EXPECT_EQ(ItensJogo.Palavra[i], QString::fromUtf8(w.word));
            EXPECT_EQ(ItensJogo.Dica[i], QStringLiteral("Dica de ") + QString::fromUtf8(w.word));
            EXPECT_EQ(ItensJogo.Ponto[i], cellAt(w.row, w.column));
            EXPECT_EQ(ItensJogo.Sentido[i], QString::fromLatin1(w.sentido));
            EXPECT_EQ(ItensJogo.ItemResolvido[i], solved);
            // A solved word's number tile is covered.
            EXPECT_EQ(game::ExisteObjeto(form->ImgR, i), solved);
            EXPECT_EQ(form->Lbt[i].Visible(), !solved);
            for (int k : cellsOfItem(i)) {
                inUse[k] = true;
                // A cell counts as confirmed when any solved word covers it, even if another word
                // through it is still open.
                confirmed[k] = confirmed[k] || solved;
            }
        }
        const std::vector<int> selectedCells = cellsOfItem(c.selected);
        int firstOpen = 0;
        for (int k = 1; k <= game::MaxQuadrados; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(form->Text1[k].Visible(), bool(inUse[k]));
            if (!inUse[k])
                continue;
            EXPECT_EQ(Quadrados.Fixa[k], bool(confirmed[k]));
            EXPECT_EQ(form->Text1[k].ForeColor(), CorPreta);
            // Unconfirmed cells of the selected item take the selection colour, and other
            // unconfirmed cells stay white.
            const bool selected = std::count(selectedCells.begin(), selectedCells.end(), k) > 0;
            if (confirmed[k]) {
                // Confirmed cells show their solution letter, so the "c" typed before the load is
                // overwritten or cleared.
                EXPECT_EQ(textOf(k), Quadrados.Solucao[k]);
                EXPECT_EQ(colourOf(k), CorConfirmada);
            } else {
                EXPECT_EQ(textOf(k), QString());
                EXPECT_EQ(colourOf(k), selected ? CorSelecionada : CorBranca);
            }
        }
        // Focus goes to the selected item's first cell that is not confirmed; in the case {2},
        // item 1's shared A is confirmed, so focus moves past it.
        for (int k : selectedCells)
            if (!confirmed[k] && firstOpen == 0)
                firstOpen = k;

        EXPECT_EQ(form->item, c.selected);
        EXPECT_EQ(form->Focus, firstOpen);
        EXPECT_EQ(focusedCell(), firstOpen);
        EXPECT_EQ(form->Label1.Caption(), ItensJogo.Dica[c.selected]);
        EXPECT_TRUE(form->Label4.Visible());
        // Image6 comes back only when ten or more items are solved.
        EXPECT_EQ(form->Image6.Visible(), c.solved.size() >= 10);
        // A loaded puzzle is not recorded as a new one.
        EXPECT_FALSE(form->Timer4.Enabled());
        EXPECT_FALSE(game::Desistiu);
        EXPECT_FALSE(form->TudoResolvido);
        // Switches sound back on so that the next case starts from the default.
        services::SomLigado = true;
    }
}

TEST_F(SavedGamesTest, ALoadAfterFinishingOrGivingUpIsPlayedAsUsual)
{
    // Five times nobody beats: the finish ends with congratulations only.
    QByteArray ranking;
    // MaxRanking places held with time 0, so no finishing time can enter the ranking.
    for (int place = 1; place <= game::MaxRanking; ++place)
        ranking += "[Ranking" + QByteArray::number(place) + "]\r\nNome=Rapido\r\nTempo=0\r\n";
    writeBytes(dataFile(QStringLiteral("Ranking.dat")), ranking);

    for (bool finish : {true, false}) {
        SCOPED_TRACE(finish ? "after finishing" : "after giving up");
        layKnownPuzzle();
        if (finish) {
            // Solving LUA (7) also solves MEU (8), all of whose letters cross.
            for (int i = 1; i <= game::MaxItens; ++i)
                if (!ItensJogo.ItemResolvido[i])
                    solve(i);
            ASSERT_TRUE(form->TudoResolvido);
            ASSERT_EQ(messages.back(), QStringLiteral("Parabéns !!!"));
            ASSERT_FALSE(form->Timer1.Enabled());
        } else {
            // Solving items 1 to 11 makes Image6 visible, and the menu label at index 0 then gives
            // up the game.
            for (int i = 1; i <= 11; ++i)
                if (!ItensJogo.ItemResolvido[i])
                    solve(i);
            ASSERT_TRUE(form->Image6.Visible());
            openMenu(0);
            ASSERT_TRUE(game::Desistiu);
            ASSERT_TRUE(form->TudoResolvido);
        }
        writeSaveFile({{1, knownSlot(QStringLiteral("De novo"), {1, 2, 3}, QStringLiteral("100"))}});
        now = Start + 1000;

        loadThroughDialog(1);

        EXPECT_FALSE(game::Desistiu);
        EXPECT_FALSE(form->TudoResolvido);
        EXPECT_TRUE(form->Timer1.Enabled());
        EXPECT_TRUE(form->Label4.Visible());
        // The saved 100 plus 120 seconds, plus 30 more seconds, gives 250, shown as 00:04:10.
        EXPECT_EQ(clockAt(now + 30), QStringLiteral("00:04:10"));
        ASSERT_EQ(form->item, 4);
        sounds.clear();
        type(missingLetters(4));
        EXPECT_TRUE(ItensJogo.ItemResolvido[4]);
        // Finishing item 4 after the load plays the right-answer sound once and moves on to item
        // 5.
        EXPECT_EQ(rightSounds(), 1);
        EXPECT_EQ(form->item, 5);
        for (int k : cellsOfItem(4))
            EXPECT_EQ(form->Text1[k].ForeColor(), CorPreta) << k;
    }
}

TEST_F(SavedGamesTest, DamagedSlotsAreRefusedAndTheGameStaysAsItWas)
{
    // Returns a damage that sets one key's text, leaving the key where it stands.
    const auto value = [](const char *key, QString text) {
        return [key, text](Keys &keys) { setKey(keys, QString::fromLatin1(key), text); };
    };
    // Returns a damage that removes each of the listed keys.
    const auto without = [](std::initializer_list<const char *> list) {
        return [names = std::vector<const char *>(list)](Keys &keys) {
            for (const char *key : names)
                dropKey(keys, QString::fromLatin1(key));
        };
    };
    // Marks every item solved except `open`.
    const auto solvedAllBut = [](Keys &keys, int open) {
        for (int i = 1; i <= game::MaxItens; ++i)
            setKey(keys, QStringLiteral("ItemResolvido") + QString::number(i),
                   i == open ? QStringLiteral("False") : QStringLiteral("True"));
    };
    // Item 26 laid over RIO, item 9, where it stands.
    const auto copyOfItem9 = [](Keys &keys) {
        // knownWords is 0-based, so index 8 is item 9.
        const KnownWord &rio = knownWords()[8];
        setKey(keys, QStringLiteral("Palavra26"), QString::fromUtf8(rio.word));
        setKey(keys, QStringLiteral("Ponto26"), QString::number(cellAt(rio.row, rio.column)));
        setKey(keys, QStringLiteral("Sentido26"), QString::fromLatin1(rio.sentido));
    };
    struct Case {
        const char *what;
        std::function<void(Keys &)> damage;
    };
    const Case cases[] = {
        {"the keys of item 26 missing", without({"Palavra26", "Dica26", "Ponto26", "Sentido26", "ItemResolvido26"})},
        {"a word missing", without({"Palavra7"})},
        {"Ponto not a number", value("Ponto3", QStringLiteral("abc"))},
        {"Ponto past the last cell", value("Ponto3", QStringLiteral("600"))},
        {"Ponto 0", value("Ponto3", QStringLiteral("0"))},
        {"Ponto with a fraction", value("Ponto3", QStringLiteral("131.5"))},
        {"Sentido neither H nor V", value("Sentido5", QStringLiteral("X"))},
        {"ItemResolvido neither True nor False", value("ItemResolvido2", QStringLiteral("yes"))},
        {"all items solved", [](Keys &keys) {
             for (int i = 1; i <= game::MaxItens; ++i)
                 setKey(keys, QStringLiteral("ItemResolvido") + QString::number(i), QStringLiteral("True"));
         }},
        {"Tempo not a number", value("Tempo", QStringLiteral("abc"))},
        {"Tempo missing", without({"Tempo"})},
        {"Tempo negative", value("Tempo", QStringLiteral("-5"))},
        {"Tempo infinite", value("Tempo", QStringLiteral("inf"))},
        {"Tempo beyond the clock", value("Tempo", QStringLiteral("1e300"))},
        {"an across word past the last column", value("Ponto1", QString::number(cellAt(2, 23)))},
        {"a down word past the last row", value("Ponto4", QString::number(cellAt(20, 5)))},
        // CASA's A crosses AÇÃO's first letter.
        {"two words crossing with different letters", value("Palavra1", QStringLiteral("COSA"))},
        {"two across words overlapping with equal letters", copyOfItem9},
        {"the last unsolved word a copy of a solved one", [&](Keys &keys) {
             solvedAllBut(keys, 26);
             copyOfItem9(keys);
         }},
        // Every letter of MEU lies on AMA, SEM or LUA.
        {"the last unsolved word wholly on solved ones", [&](Keys &keys) { solvedAllBut(keys, 8); }},
        // MAR, item 10, crosses no word; no cell accepts these characters.
        {"an unsolved word with a question mark", value("Palavra10", QStringLiteral("M?R"))},
        {"an unsolved word with a hyphen", value("Palavra10", QStringLiteral("M-R"))},
        {"an unsolved word with a blank", value("Palavra10", QStringLiteral("M R"))},
        {"an unsolved word with an sharp s", value("Palavra10", QStringLiteral("MßR"))},
        {"an unsolved word with a quote", value("Palavra10", QStringLiteral("M'R"))},
        {"an unsolved word with a double quote", value("Palavra10", QStringLiteral("M\"R"))},
    };

    solve(1);
    type(QStringLiteral("c"));
    form->Timer4.setEnabled(true);
    now = Start + 30;
    // One clock tick at Start + 30 writes a running time into Label2, which must survive every
    // refused load.
    form->Timer1_Timer();
    const GameView before = view();
    const QString clock = form->Label2.Caption();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Keys damaged = knownSlot(QStringLiteral("Estragado"), {1, 2, 3}, QStringLiteral("100"));
        c.damage(damaged);
        // A good slot 1 is written next to the damaged slot 6, and each case writes the file again
        // from scratch.
        writeSaveFile({{1, knownSlot(QStringLiteral("Bom"), {}, QStringLiteral("100"))}, {6, damaged}});
        const QByteArray written = readBytes(savePath());
        sounds.clear();
        messages.clear();
        ModalScript script;
        script.then([&](QWidget *dialog) {
            later(dialog, [&](QWidget *d) {
                clickSlot(d, 6);
                // The damage is reported while the open dialog stays on screen, and no time notice
                // follows.
                EXPECT_EQ(messages, QStringList{Danificado});
                EXPECT_TRUE(d->isVisible());
                clickSlot(d, 11);
            });
        });
        openMenu(Abrir);
        EXPECT_TRUE(script.done());
        backToGame();

        EXPECT_EQ(messages, QStringList{Danificado});
        EXPECT_EQ(sounds, clicks(3));
        EXPECT_TRUE(unchanged(before));
        // Timer4 running before the attempt is still running after it.
        EXPECT_TRUE(form->Timer4.Enabled());
        EXPECT_EQ(form->Label2.Caption(), clock);
        EXPECT_FALSE(form->Picespere.Visible());
        EXPECT_FALSE(form->Image4.Visible());
        // A refused load never rewrites the file.
        EXPECT_EQ(readBytes(savePath()), written);
    }
}

// The letters of an unsolved word are checked as the word list checks
// them, in capitals; a solved word is never typed.
TEST_F(SavedGamesTest, ASlotLoadsWhenACellAcceptsEveryLetterOfItsUnsolvedWords)
{
    Keys keys = knownSlot(QStringLiteral("Minúsculas"), {9}, QStringLiteral("100"));
    // Item 9 is solved, so its hyphen is never typed and does not stop the load.
    setKey(keys, QStringLiteral("Palavra9"), QStringLiteral("R-O"));
    // Lower case passes because the letters are checked in capitals; the word is still kept as it
    // was written.
    setKey(keys, QStringLiteral("Palavra10"), QStringLiteral("mãr"));
    writeSaveFile({{6, keys}});
    messages.clear();

    loadThroughDialog(6);

    EXPECT_EQ(messages, QStringList{Acrescimo});
    EXPECT_EQ(ItensJogo.Palavra[9], QStringLiteral("R-O"));
    EXPECT_EQ(ItensJogo.Palavra[10], QStringLiteral("mãr"));
}

TEST_F(SavedGamesTest, AGameSavedLoadsBackAfterANewGame)
{
    solve(1);
    solve(2);
    solve(3);
    // Items 1, 2, 3 and 6 are solved, and item 4 is chosen by its number tile before "b" is typed
    // into it.
    solve(6);
    clickNumber(4);
    type(QStringLiteral("b"));
    const GameView saved = view();
    // Saved at Start + 200.5 with InicioJogo at Start, so Tempo is 200.5.
    saveThroughDialogs(2, QStringLiteral("Ida e volta"), Start + 200.5);

    now = Start + 900;
    // At Start + 900 the menu label at index 0 lays out another puzzle, with different words, and
    // starts Timer4.
    openMenu(0);
    ASSERT_NE(placedWords(), saved.words);
    ASSERT_TRUE(form->Timer4.Enabled());

    now = Start + 1000;
    const QStringList listed = clickSlotThroughMenu(Abrir, 2);
    EXPECT_EQ(listed.value(1), QStringLiteral("Ida e volta"));
    // Only slot 2 is filled, so the nine other labels read "Vazio".
    EXPECT_EQ(listed.count(QStringLiteral("Vazio")), game::MaxLocais - 1);

    // The same items, solved as they were; the letter typed into the open
    // word is gone, and the time is the saved one plus two minutes.
    const GameView loaded = view();
    EXPECT_EQ(loaded.words, saved.words);
    EXPECT_EQ(loaded.solved, saved.solved);
    for (int i = 1; i <= game::MaxItens; ++i) {
        EXPECT_EQ(ItensJogo.Ponto[i], cellAt(knownWords()[i - 1].row, knownWords()[i - 1].column)) << i;
        EXPECT_EQ(ItensJogo.Dica[i], QStringLiteral("Dica de ") + ItensJogo.Palavra[i]) << i;
    }
    EXPECT_EQ(loaded.fixa, saved.fixa);
    EXPECT_EQ(form->item, 4);
    // The "b" typed before saving is not restored, since the file holds no cell text.
    EXPECT_EQ(textOf(cellsOfItem(4).front()), QString());
    EXPECT_FALSE(form->Timer4.Enabled());
    // 200.5 + 120 = 320.5 seconds at the load moment, shown as 00:05:20.
    EXPECT_EQ(clockAt(now), QStringLiteral("00:05:20"));

    // Saved again, the penalty stays in the time.
    saveThroughDialogs(3, QString(), now + 10);
    double tempo = 0;
    EXPECT_TRUE(game::parseSavedTime(slotValue(3, QStringLiteral("Tempo")), tempo));
    // 330.5 means the two added minutes are saved as part of the time.
    EXPECT_DOUBLE_EQ(tempo, 330.5);
}

} // namespace
} // namespace game_test
