/*
 * Builds and drives the About window. The constructor lays out every control in twips and wires
 * the clicks on the links and the button. Form_Load then fills in the caption, the version line
 * and the hand pointer. The clicks fold or unfold the licence panel (the only state that changes,
 * kept in desdobrada_), open the support page or run the update check. showAboutWindow creates the
 * window on the stack, loads it, places it over its owner or centres it, and blocks in showModal
 * until it closes.
 */
#include "about/frm_sobre.h"

#include "about/links.h"
#include "platform/browser.h"
#include "platform/services.h"
#include "services/helpers.h"

#include <QWidget>
#include <QWindow>

namespace about {

// Written when the player accepts an update offer, before the link is checked, so it holds the
// last accepted link.
QString LinkAtualizacao;

namespace {

using platform::FontSpec;

const FontSpec Tahoma{QStringLiteral("Tahoma"), 8.25, false};
const FontSpec TahomaBold{QStringLiteral("Tahoma"), 8.25, true};
constexpr platform::Color Navy = platform::rgb(0, 0, 128);
constexpr platform::Color LineGrey = platform::rgb(128, 128, 128);
constexpr double WindowWidth = 6450;

platform::Picture aboutPicture(const QString &name)
{
    return platform::Picture::load(QStringLiteral(":/pictures/%1.png").arg(name));
}

void makeLink(platform::Label &link, const QString &caption)
{
    // The underline is added to the font setFont has just applied, so it must come after that
    // call.
    link.setFont(Tahoma);
    link.setForeColor(Navy);
    QFont font = link.widget()->font();
    font.setUnderline(true);
    link.widget()->setFont(font);
    link.setCaption(caption);
}

} // namespace

FrmSobre::FrmSobre(ProgramVersion version)
    : platform::Form(Style::Dialog), Image1(*this), Image1Frame(*this), Label1(*this), Label2(*this),
      Label6(*this), DL1(*this), Line1(*this), Label9(*this), Label7(*this), Label10(*this),
      Command1(*this), Image5(*this), Text1(*this), versao_(version)
{
    // A fixed tool window: a small caption with its close box, no taskbar
    // button, no skin.
    area()->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    // Starts folded: Text1's top (2850) lies below the folded client height (2835), so the licence
    // stays out of sight until Label9 unfolds the window.
    setClientSize(WindowWidth, AlturaRecolhida);

    Image1.move(180, 135, 1110, 2175);
    Image1.setStretch(true);
    Image1.setPicture(aboutPicture(QStringLiteral("logo")));
    // Same rectangle as Image1; it is transparent and lets mouse events through, so it only draws
    // a border over the logo.
    Image1Frame.move(180, 135, 1110, 2175);
    Image1Frame.setTransparent(true);
    Image1Frame.setBorderStyle(1);
    Image1Frame.widget()->setAttribute(Qt::WA_TransparentForMouseEvents);

    Label1.move(1560, 165, 4740, 255);
    Label1.setFont(TahomaBold);
    Label2.move(1560, 390, 4590, 255);
    Label2.setFont(Tahoma);
    Label2.setCaption(QStringLiteral("Para  Windows XP Vista Sete Win8"));
    Label6.move(1560, 720, 3930, 255);
    Label6.setFont(Tahoma);
    Label6.setCaption(QStringLiteral("© Ambrune. Todos os direitos reservados."));

    DL1.setLeft(5880);
    DL1.setTop(1320);

    // The width makes the line end at 6345, just inside the window's 6450 width.
    Line1.move(1560, 1935, 6345 - 1560, 15);
    Line1.setBackColor(LineGrey);

    Label9.move(2790, 2025, 1485, 255);
    makeLink(Label9, QStringLiteral("Contrato de licença"));
    Label7.move(4335, 2025, 1185, 255);
    makeLink(Label7, QStringLiteral("Suporte técnico"));
    Label10.move(5640, 2025, 690, 255);
    makeLink(Label10, QStringLiteral("Atualizar"));

    Command1.move(5205, 2355, 1095, 360);
    Command1.setFont(Tahoma);
    Command1.setCaption(QStringLiteral("OK"));

    // Never shown: it only carries the hand picture that Form_Load gives to the three links as
    // their pointer.
    Image5.move(-30, -15, 480, 480);
    Image5.setPicture(aboutPicture(QStringLiteral("hand")));
    Image5.setVisible(false);

    Text1.move(45, 2850, 6360, 2985);
    Text1.widget()->setFont(Label2.widget()->font());
    Text1.setText(licenceAgreement());

    Command1.Click = [this] { Command1_Click(); };
    Label7.Click = [this] { Label7_Click(); };
    Label9.Click = [this] { Label9_Click(); };
    Label10.Click = [this] { Label10_Click(); };
}

void FrmSobre::Form_Load()
{
    const QString title = platform::appTitle();
    setCaption(QStringLiteral(" Sobre o ") + title);
    const platform::Picture hand = Image5.picture();
    Label7.setMouseIcon(hand);
    Label9.setMouseIcon(hand);
    Label10.setMouseIcon(hand);
    // With version 3.2.0 the line ends in "3.2"; with 3.2.4 it ends in "3.2.4", because the
    // revision appears only when it is at least 1.
    QString line = QStringLiteral("Ambrune - ") + title + QStringLiteral("  ")
                   + QString::number(versao_.major) + QLatin1Char('.') + QString::number(versao_.minor);
    if (versao_.revision >= 1)
        line += QLatin1Char('.') + QString::number(versao_.revision);
    Label1.setCaption(line);
}

void FrmSobre::Form_Unload()
{
    // A check still waiting ends here, and says nothing.
    DL1.CancelDownload();
}

void FrmSobre::Command1_Click() { unload(); }

void FrmSobre::Label9_Click()
{
    desdobrada_ = !desdobrada_;
    // Each click flips between the two heights: 2835 hides the licence box, and 5895 shows it down
    // to its bottom edge at 5835.
    setClientSize(WindowWidth, desdobrada_ ? AlturaDesdobrada : AlturaRecolhida);
}

void FrmSobre::Label7_Click()
{
    const QString site = makerSite();
    if (site.isEmpty()) {
        platform::msgBox(QStringLiteral("Não é possível abrir a página de suporte: site não configurado."));
        return;
    }
    // A browser that does not start is not reported.
    platform::openInBrowser(QUrl(supportPage(site)));
}

ProgramVersion programVersion()
{
    return {PROGRAM_VERSION_MAJOR, PROGRAM_VERSION_MINOR, PROGRAM_VERSION_REVISION};
}

void showAboutWindow(platform::Form *owner)
{
    FrmSobre frm(programVersion());
    frm.load();
    if (owner) {
        frm.centerOver(*owner);
        // Asking for the window id creates the native window, so windowHandle() below has a window
        // to make transient for the owner.
        frm.area()->winId();
        if (QWindow *window = frm.area()->windowHandle())
            window->setTransientParent(owner->area()->windowHandle());
    } else {
        services::CentralizaForm(frm);
    }
    frm.showModal();
}

} // namespace about
