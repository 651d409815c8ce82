// The road from the start of the process to the game window: the start-up
// window's load, and what the game window's load prepares.

#include "game_fixture.h"

#include "game/frm_splash.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <vector>

namespace game_test {
namespace {

using game::Form1;
using game::FrmSplash;

// Each test here builds on GameTest's setup, so the globals in services and game start in the
// state that fixture leaves them.
class StartupTest : public GameTest {};

TEST_F(StartupTest, SplashLoadSetsTitleFoldersAndVersion)
{
    // Title and both folders are emptied first, so the checks below see only what load() sets and
    // nothing left over from the fixture or an earlier test.
    platform::setAppTitle(QString());
    services::PastaApp.clear();
    services::PastaDados.clear();
    const QString programDir = QCoreApplication::applicationDirPath();
    // Recorded before load(), so the later check shows that load() neither creates nor removes the
    // data folder.
    const bool dataFolderExisted = QFileInfo::exists(programDir + QStringLiteral("/Dados"));

    FrmSplash splash;
    splash.load();

    EXPECT_EQ(platform::appTitle(), QStringLiteral("Quelvaro Zq"));
    // PastaApp is the executable's directory with no trailing '/', so the data folder is built by
    // appending "/Dados" straight onto it.
    EXPECT_EQ(services::PastaApp, programDir);
    EXPECT_FALSE(services::PastaApp.endsWith(QLatin1Char('/')));
    EXPECT_EQ(services::PastaDados, programDir + QStringLiteral("/Dados"));
    // The data folder is neither made nor checked here.
    EXPECT_EQ(QFileInfo::exists(services::PastaDados), dataFolderExisted);

    EXPECT_EQ(splash.Label3.Caption(), QStringLiteral("v 1.5.1"));
    EXPECT_EQ(splash.Label3.ForeColor(), platform::rgb(224, 224, 224));
    EXPECT_TRUE(splash.Label3.Visible());
    EXPECT_FALSE(splash.Picture1.Visible());

    QWidget *window = splash.area();
    // The window takes the picture's size of 361 by 90, has no frame and gets no clipping region.
    EXPECT_EQ(window->size(), QSize(361, 90));
    EXPECT_EQ(splash.picture().width(), 361);
    EXPECT_EQ(splash.picture().height(), 90);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowRegion().isNull());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred on the primary screen: a 1920-wide screen gives x = (1920 - 361) / 2 = 779.5, and
    // the tolerance of 1 covers rounding either way.
    EXPECT_NEAR(window->x(), (screen.width() - 361) / 2.0, 1.0);
    EXPECT_NEAR(window->y(), (screen.height() - 90) / 2.0, 1.0);
}

TEST_F(StartupTest, ProgramFolderNeverEndsInASeparator)
{
    const QString folder = game::programFolder();
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_FALSE(folder.endsWith(QLatin1Char('/')));
    // Canonical paths are compared so that symbolic links or "." parts cannot make the same folder
    // look different.
    EXPECT_EQ(QFileInfo(folder).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
}

TEST_F(StartupTest, GameWindowLoadReadsTheListsAndSwitchesSoundsOn)
{
    writeWordFile(wordRecord("CASA", "Onde se mora") + wordRecord("A\xC7\xC3O", "Ato") +
                  wordRecord("MAR", "Muita \xE1gua"));
    // Index keys need not be consecutive: Palavra27 lands in slot 27, while TotalJaUsadas counts
    // the entries, giving 3 rather than 27.
    writeBytes(dataFile(game::ArquivoJaUsadas),
               "[Indice]\r\nPalavra1=SOL\r\nPalavra2=LUA\r\nPalavra27=A\xC7\xC3O\r\n");
    // Both are set to the opposite of what load() should leave, so the assertions below prove that
    // load() changed them.
    services::SomLigado = false;
    services::RegiaoJanela = {};

    Form1 &form = loadedForm1();

    EXPECT_TRUE(services::SomLigado);
    EXPECT_FALSE(services::RegiaoJanela.isNull());
    EXPECT_EQ(game::TotalPerguntas, 3);
    EXPECT_EQ(game::Perguntas.Palavra[2], QStringLiteral("AÇÃO"));
    EXPECT_EQ(game::Perguntas.Dica[3], QStringLiteral("Muita água"));
    EXPECT_EQ(game::TotalJaUsadas, 3);
    EXPECT_EQ(game::JaUsadas[1], QStringLiteral("SOL"));
    EXPECT_EQ(game::JaUsadas[27], QStringLiteral("AÇÃO"));
    // Loading shows no message and plays no sound.
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(sounds, QStringList());
    EXPECT_FALSE(form.Visible());
}

TEST_F(StartupTest, CellsAndNumbersTakeTheCustomPointerFromTheirTemplates)
{
    Form1 &form = loadedForm1();

    // Image5 holds the 32 by 32 pointer, and each sampled control must show it as a bitmap cursor
    // with its hot spot at the top-left corner.
    const platform::Picture &pointer = form.Image5.picture();
    ASSERT_FALSE(pointer.isNull());
    EXPECT_EQ(pointer.width(), 32);
    EXPECT_EQ(pointer.height(), 32);

    // Samples are taken from the start and far end of the cell and number arrays, plus Label4.
    const std::vector<const platform::Control *> pointed = {
        &form.Text1[0], &form.Text1[1], &form.Text1[572], &form.Lbt[0], &form.Lbt[1], &form.Lbt[26], &form.Label4,
    };
    for (const platform::Control *control : pointed) {
        EXPECT_FALSE(control->mouseIcon().isNull());
        EXPECT_EQ(control->mouseIcon().image(), pointer.image());
        EXPECT_EQ(control->widget()->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(control->widget()->cursor().hotSpot(), QPoint(0, 0));
    }
    // The menu buttons keep the ordinary pointer.
    EXPECT_TRUE(form.Label3[0].mouseIcon().isNull());
}

TEST_F(StartupTest, GameWindowEndsWhenTheWordFileCanNotBeCreated)
{
    // With PastaApp set to a folder that does not exist, creating the word file fails, so load()
    // shows one message naming that file and ends the program, which surfaces here as
    // ProgramEnded.
    services::PastaApp = folder.path() + QStringLiteral("/no such folder");

    EXPECT_THROW(game::form1().load(), ProgramEnded);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(game::ArquivoPerguntas)) << messages[0].toStdString();
}

TEST_F(StartupTest, OnlyTheFirstActivationStartsAGame)
{
    // The word list the game ships with, so that a puzzle can be built.
    const QString shipped = QStringLiteral(GAME_DIR "/") + game::ArquivoPerguntas;
    ASSERT_TRUE(QFileInfo::exists(shipped));
    ASSERT_TRUE(QFile::copy(shipped, programFile(game::ArquivoPerguntas)));
    // A source seeded with 7 makes the built puzzle repeatable; the local struct's destructor
    // restores the default source even when an ASSERT leaves early.
    platform::setRandomSource(platform::makeSeededRandomSource(7));
    struct DefaultRandomAfterwards {
        ~DefaultRandomAfterwards() { platform::setRandomSource(nullptr); }
    } restore;

    Form1 &form = game::form1();
    form.show();
    ASSERT_TRUE(form.isLoaded());
    ASSERT_EQ(game::TotalItens, game::MaxItens);
    // A copy of the first game's words, compared again after the second activation.
    const auto firstGame = game::ItensJogo.Palavra;
    const int32_t listSize = game::TotalPerguntas;

    // Activated again, as when a dialog closes: no second game, and the
    // lists are not read again.
    writeWordFile(wordRecord("CASA", "Onde se mora"));
    // The word file was replaced just before, so a second read would change TotalPerguntas; an
    // unchanged count shows the lists are read once.
    form.hide();
    form.show();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(game::ItensJogo.Palavra, firstGame);
    EXPECT_EQ(game::TotalPerguntas, listSize);
    // The absence of a cell at 573 shows that the second activation laid out no additional grid.
    EXPECT_FALSE(game::ExisteObjeto(form.Text1, 573));
    EXPECT_EQ(messages, QStringList());
}

} // namespace
} // namespace game_test
