#pragma once
// FrmSobre: the About window.  It shows the program's title, version and
// rights, unfolds to show the licence agreement, opens the support page and
// asks the maker's server whether a newer version exists.

#include "about/about_window.h"
#include "about/download_control.h"
#include "about/text_area.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace about {

// The download link of the last update the player accepted.
extern QString LinkAtualizacao;

// Fields of the update server's reply are separated by this text.
inline const QString SeparadorCampos = QStringLiteral("!*!");

class FrmSobre : public platform::Form {
public:
    // The window's client height folded and unfolded, in twips (3195 and
    // 6255 with its caption).
    static constexpr double AlturaRecolhida = 2835;
    static constexpr double AlturaDesdobrada = 5895;

    explicit FrmSobre(ProgramVersion version = programVersion());

    // An offer ("!*!Link" followed by the server's reply) or a message for
    // the player.
    QString GetUpdate();
    // True when the version vRemota (major.minor.revision) is newer than vLocal.
    static bool MaiorVersion(const QString &vLocal, const QString &vRemota);

    bool isUnfolded() const { return desdobrada_; }

    platform::Image Image1;      // the maker's logo
    platform::Label Image1Frame; // the logo's border
    platform::Label Label1;      // title and version
    platform::Label Label2;      // platforms
    platform::Label Label6;      // rights notice
    DL DL1;
    platform::Label Line1;
    platform::Label Label9;      // "Contrato de licença"
    platform::Label Label7;      // "Suporte técnico"
    platform::Label Label10;     // "Atualizar"
    platform::CommandButton Command1;
    platform::Image Image5;      // holds the hand pointer
    TextArea Text1;              // the licence agreement

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void Command1_Click();
    void Label7_Click();
    void Label9_Click();
    void Label10_Click();
    QString versionText() const;

    ProgramVersion versao_;
    bool desdobrada_ = false;
    bool verificando_ = false;
};

// The licence agreement shown when the window unfolds.
QString licenceAgreement();

} // namespace about
