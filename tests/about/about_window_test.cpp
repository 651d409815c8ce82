// The About window: what it shows, its plain tool-window frame, the licence
// agreement that unfolds, the support link, the OK button and the modal
// showing over its owner.

#include "about_fixture.h"

#include "about/links.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

namespace about_test {
namespace {

using about::FrmSobre;

class AboutWindowTest : public AboutTest {
protected:
    FrmSobre &loaded(about::ProgramVersion version = about::programVersion())
    {
        frm = std::make_unique<FrmSobre>(version);
        frm->show();
        return *frm;
    }

    std::unique_ptr<FrmSobre> frm;
};

TEST_F(AboutWindowTest, ShowsTitleVersionPlatformsAndRights)
{
    // This release is 1.5.1.
    FrmSobre &f = loaded();
    EXPECT_EQ(f.area()->windowTitle(), QStringLiteral(" Sobre o Quelvaro Zq"));
    EXPECT_EQ(f.Label1.Caption(), QStringLiteral("Ambrune - Quelvaro Zq  1.5.1"));
    EXPECT_TRUE(f.Label1.FontBold());
    EXPECT_EQ(f.Label2.Caption(), QStringLiteral("Para  Windows XP Vista Sete Win8"));
    EXPECT_TRUE(f.Label6.Caption().contains(QStringLiteral("Ambrune")));
    EXPECT_EQ(f.Image1.picture().width(), 70);
    EXPECT_EQ(f.Image1.picture().height(), 118);
    EXPECT_TRUE(f.Image1.Stretch());
    EXPECT_EQ(f.Command1.Caption(), QStringLiteral("OK"));
    // Every label of the window fits its text.
    for (platform::Label *label : {&f.Label1, &f.Label2, &f.Label6, &f.Label9, &f.Label7, &f.Label10}) {
        const auto *widget = static_cast<QLabel *>(label->widget());
        EXPECT_LE(widget->sizeHint().width(), widget->width()) << label->Caption().toStdString();
    }
}

TEST_F(AboutWindowTest, RevisionZeroIsLeftOutOfTheTitleLine)
{
    EXPECT_EQ(loaded({1, 6, 0}).Label1.Caption(), QStringLiteral("Ambrune - Quelvaro Zq  1.6"));
}

TEST_F(AboutWindowTest, IsAPlainFixedToolWindow)
{
    FrmSobre &f = loaded();
    const Qt::WindowFlags flags = f.area()->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(f.windowRegion().isNull());
    EXPECT_EQ(f.area()->size(), QSize(430, 189));
    EXPECT_EQ(f.area()->minimumSize(), f.area()->maximumSize());
}

TEST_F(AboutWindowTest, LinksAreNavyUnderlinedAndShowTheHand)
{
    FrmSobre &f = loaded();
    const std::pair<platform::Label *, QString> links[] = {
        {&f.Label9, QStringLiteral("Contrato de licença")},
        {&f.Label7, QStringLiteral("Suporte técnico")},
        {&f.Label10, QStringLiteral("Atualizar")},
    };
    for (const auto &[link, caption] : links) {
        EXPECT_EQ(link->Caption(), caption);
        EXPECT_EQ(link->ForeColor(), platform::rgb(0, 0, 128));
        EXPECT_TRUE(link->widget()->font().underline());
        EXPECT_EQ(link->mouseIcon().image(), f.Image5.picture().image());
        EXPECT_EQ(link->widget()->cursor().shape(), Qt::BitmapCursor);
    }
    EXPECT_EQ(f.Image5.picture().width(), 32);
    EXPECT_FALSE(f.Image5.Visible());
}

TEST_F(AboutWindowTest, LicenceLinkUnfoldsAndFoldsTheWindow)
{
    FrmSobre &f = loaded();
    const QRect text = f.Text1.widget()->geometry();
    EXPECT_GE(text.top(), f.area()->height()) << "the agreement hides below the folded window";

    click(f.Label9);
    EXPECT_TRUE(f.isUnfolded());
    EXPECT_EQ(f.Height(), FrmSobre::AlturaDesdobrada);
    EXPECT_TRUE(f.area()->rect().contains(text));

    click(f.Label9);
    EXPECT_FALSE(f.isUnfolded());
    EXPECT_EQ(f.Height(), FrmSobre::AlturaRecolhida);
}

TEST_F(AboutWindowTest, LicenceIsPlainReadOnlyText)
{
    FrmSobre &f = loaded();
    const auto *edit = qobject_cast<QPlainTextEdit *>(f.Text1.widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_GT(f.Text1.Text().size(), 2000);
    EXPECT_TRUE(f.Text1.Text().startsWith(QStringLiteral("CONTRATO DE LICENÇA")));
    EXPECT_GT(f.Text1.Text().count(QStringLiteral("\n\n")), 5) << "several paragraphs";
}

TEST_F(AboutWindowTest, SupportLinkOpensTheSupportPageOfTheConfiguredSite)
{
    setServer(QStringLiteral("http://127.0.0.1:1/"));
    click(loaded().Label7);
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://127.0.0.1:1/html/faleconosco.html")});
    EXPECT_TRUE(messages.empty());
}

TEST_F(AboutWindowTest, SupportLinkWithoutASiteSaysSoAndOpensNothing)
{
    click(loaded().Label7);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("não configurado")));
}

TEST_F(AboutWindowTest, OkAndTheCloseBoxUnloadTheWindow)
{
    FrmSobre &f = loaded();
    click(f.Command1);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(f.Visible());

    FrmSobre &g = loaded();
    g.area()->close();
    EXPECT_FALSE(g.isLoaded());
    EXPECT_FALSE(g.Visible());
}

TEST_F(AboutWindowTest, ShowsModallyCentredOverItsOwner)
{
    platform::Form owner;
    owner.setClientSize(9780, 7485);
    owner.setLeft(1500);
    owner.setTop(1200);
    owner.show();

    QRect shown;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        QWidget *window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        modal = window->windowModality() == Qt::ApplicationModal;
        shown = window->geometry();
        window->close();
    });
    about::showAboutWindow(&owner);
    EXPECT_TRUE(modal);
    const QRect ownerGeometry = owner.area()->geometry();
    EXPECT_LE((shown.center() - ownerGeometry.center()).manhattanLength(), 4);
}

// The site named in "config.ini": a host alone means http; only http and
// https sites count, without user names, queries or fragments.
TEST_F(AboutWindowTest, MakerSiteSettingTable)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", ""},
        {"   ", ""},
        {"127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"www.exemplo.com.br", "http://www.exemplo.com.br"},
        {"http://www.exemplo.com.br/", "http://www.exemplo.com.br"},
        {"https://exemplo.com/jogos/", "https://exemplo.com/jogos"},
        {"HTTP://Exemplo.com", "http://exemplo.com"},
        {"file:///etc", ""},
        {"ftp://exemplo.com", ""},
        {"javascript:alert(1)", ""},
        {"http://user:senha@exemplo.com", ""},
        {"http://exemplo.com/?a=1", ""},
        {"http://exemplo.com/#x", ""},
        {"http://exem plo.com", ""},
    };
    for (const auto &[setting, site] : cases) {
        setServer(QString::fromLatin1(setting));
        EXPECT_EQ(about::makerSite(), QString::fromLatin1(site)) << "setting: " << setting;
    }
    QFile::remove(about::configFile());
    EXPECT_EQ(about::makerSite(), QString());
}

} // namespace
} // namespace about_test
