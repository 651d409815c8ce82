/*
 * Creates and wires the single game window. form1() builds it on first use and keeps it in a
 * static holder that lets go of it at process exit instead of deleting it. The constructor first
 * lays out every control: positions on the window are in twips, and children of pixel-measured
 * boxes get px() conversions or plain pixels. It then raises the window's own controls back to
 * front and finally binds control events to Form1's handlers. The order matters, because layOut
 * loads menu buttons 1 to 5, which the stacking step then refers to.
 */
#include "game/form1.h"

#include "game/pictures.h"

#include <QWidget>

#include <memory>

namespace game {

using platform::Alignment;
using platform::FontSpec;
using platform::PictureBox;

namespace {

const FontSpec SansSerif{};
const FontSpec SansSerifBold{QStringLiteral("MS Sans Serif"), 8.25, true};
const FontSpec SansSerifLargeBold{QStringLiteral("MS Sans Serif"), 9.75, true};
const FontSpec ArialBold{QStringLiteral("Arial"), 8.25, true};

// The game window lives until the process ends.  It is never destroyed by
// the handlers that run at exit: when the window system goes away, Qt ends
// the process with exit(), and destroying windows then crashes.
std::unique_ptr<Form1> &instance()
{
    // The holder's destructor releases the pointer without deleting the window, which the comment
    // above explains.
    struct Holder {
        std::unique_ptr<Form1> form;
        ~Holder() { (void)form.release(); }
    };
    static Holder holder;
    return holder.form;
}

// Controls laid out in twips that lie on a box measuring in pixels: their
// pixels do not change with the screen's DPI.
double px(double twips) { return twips / platform::StandardTwipsPerPixel; }

} // namespace

Form1 &form1()
{
    auto &form = instance();
    // A later call after destroyForm1 builds a fresh window.
    if (!form)
        form = std::make_unique<Form1>();
    return *form;
}

bool form1Exists() { return instance() != nullptr; }

void destroyForm1() { instance().reset(); }

Form1::Form1()
    : Image1(*this), Image5(*this), Label1(*this), Lbt(*this), Image2(*this), ImgR(*this),
      Image3(*this), Label2(*this), Label3(*this), Image4(*this), Image6(*this), Image8(*this),
      Label4(*this), Picture1(*this), Pic_q1(*this, PictureBox::Scale::Pixels),
      Pic_q2(Pic_q1, PictureBox::Scale::Pixels), LB(Pic_q2), PicSombra(Pic_q2), Text1(Pic_q2),
      Picespere(*this), Image7(Picespere), PicUpdate(Picespere), PPP1(Picespere),
      Picture2(*this, PictureBox::Scale::Pixels), LbHint(Picture2), ImgHintDire(Picture2),
      ImgHintDire2(Picture2), Picture3(*this)
{
    // layOut must run first: it loads Label3 items 1 to 5, which stackWindowControls then raises.
    layOut();
    stackWindowControls();
    connectEvents();
}

Form1::~Form1() = default;

void Form1::layOut()
{
    setCaption(QStringLiteral("Quelvaro Zq"));
    setIcon(applicationIcon());
    setPicture(loadPicture(QStringLiteral("form1")));
    // Everything below is placed in the window's 9780 by 7485 client area.
    setClientSize(9780, 7485);

    Image1.move(165, 6735, 300, 300);
    // Stretched before its picture comes, which would size it otherwise.
    Image1.setStretch(true);
    Image1.setPicture(loadPicture(QStringLiteral("marker")));
    Image1.setVisible(false);

    Image5.move(9045, 5190, 480, 480);
    Image5.setPicture(loadPicture(QStringLiteral("hand")));
    Image5.setVisible(false);

    Label1.move(1110, 7125, 7965, 210);
    Label1.setTransparent(true);
    Label1.setAlignment(Alignment::Center);
    Label1.setForeColor(platform::rgb(255, 255, 192));
    Label1.setFont(SansSerifBold);
    Label1.setCaption(QStringLiteral("..."));

    Lbt[0].move(195, 6780, 225, 255);
    Lbt[0].setTransparent(true);
    Lbt[0].setAlignment(Alignment::Center);
    Lbt[0].setFont(SansSerif);

    Image2.move(9435, 30, 285, 270);

    ImgR[0].move(7725, 6720, 300, 285);
    ImgR[0].setStretch(true);
    ImgR[0].setPicture(loadPicture(QStringLiteral("solved")));

    Image3.move(60, 30, 8955, 465);

    Label2.move(8445, 6765, 1110, 255);
    Label2.setTransparent(true);
    Label2.setAlignment(Alignment::Center);
    Label2.setFont(SansSerifBold);
    Label2.setCaption(QStringLiteral("00:00:00"));

    struct MenuButton {
        int left, top, height;
    };
    // Left, top and height of the six menu buttons. All six share the width 1695.
    const MenuButton menu[6] = {{7860, 690, 390}, {7860, 1290, 390}, {7845, 1890, 390},
                                {7860, 2505, 405}, {7875, 3105, 405}, {7875, 3720, 405}};
    for (int i = 0; i < 6; ++i) {
        // Element 0 exists without loading, so only items 1 to 5 are loaded.
        if (i > 0)
            Label3.load(i);
        Label3[i].move(menu[i].left, menu[i].top, 1695, menu[i].height);
        Label3[i].setTransparent(true);
        Label3[i].setVisible(true);
    }

    Image4.move(7770, 615, 1890, 3675);
    Image4.setVisible(false);

    Image6.move(7875, 705, 1755, 480);
    Image6.setPicture(loadPicture(QStringLiteral("desistir")));
    Image6.setVisible(false);

    Image8.move(9210, 30, 240, 240);

    Label4.move(8295, 5145, 885, 225);
    Label4.setTransparent(true);
    Label4.setForeColor(CorBranca);
    Label4.setFont(SansSerifLargeBold);
    Label4.setCaption(QStringLiteral("Socorro"));
    Label4.setVisible(false);

    // Off the client area: it only holds the focus.
    Picture1.move(9630, 9540, 195, 195);

    Pic_q1.move(75, 480, 7350, 6225);
    // Pic_q2 lies inside Pic_q1, which measures in pixels, so its twip layout goes through px. The
    // cell controls inside Pic_q2 are given pixels directly.
    Pic_q2.move(px(195), px(375), px(7380), px(6225));

    // Zero sized at first. AutoSize grows it to fit its caption.
    LB[0].move(0, 0, 0, 0);
    LB[0].setTransparent(true);
    LB[0].setForeColor(platform::rgb(255, 255, 128));
    LB[0].setFont(ArialBold);
    LB[0].setAutoSize(true);

    // Cell shadow and cell are both 19 pixels square. The shadow lies 3 pixels right of the cell
    // (15 - 12) and 15 below it (28 - 13), so only the shadow's edges show.
    PicSombra[0].move(15, 28, 19, 19);
    PicSombra[0].setBackColor(CorSombra);

    Text1[0].move(12, 13, 19, 19);
    Text1[0].setBackColor(CorBranca);
    Text1[0].setForeColor(CorPreta);
    Text1[0].setAlignment(Alignment::Center);
    Text1[0].setFont(SansSerif);
    // Letters reach the cells only as keys typed into the cursor cell.
    Text1[0].setTypedKeysOnly(true);

    // Same left and top as Pic_q1 and 15 twips taller. It is raised after Pic_q1, so once shown it
    // covers the whole board.
    Picespere.move(75, 480, 7350, 6240);
    Picespere.setBackColor(AzulJogo);
    Picespere.setVisible(false);
    Image7.move(2130, 2490, 2940, 315);
    Image7.setPicture(loadPicture(QStringLiteral("aguarde")));
    PicUpdate.move(1050, 3135, 5145, 195);
    PicUpdate.setBorderStyle(1);
    PicUpdate.setBackColor(CorBranca);
    PPP1.move(1035, 5085, 645, 300);

    // Its top, 9390, lies below the 7485 client height, so the clue box starts out of view.
    Picture2.move(6390, 9390, 1260, 405);
    Picture2.setBackColor(platform::rgb(192, 255, 255));
    // Picture2 measures in pixels, so its children are converted with px.
    LbHint.move(px(225), px(15), px(585), px(195));
    LbHint.setTransparent(true);
    LbHint.setFont(SansSerifBold);
    LbHint.setAutoSize(true);
    ImgHintDire.move(px(15), px(0), px(210), px(420));
    ImgHintDire.setPicture(loadPicture(QStringLiteral("arrows")));
    ImgHintDire.setVisible(false);
    ImgHintDire2.move(px(15), px(15), px(180), px(195));
    ImgHintDire2.setPicture(loadPicture(QStringLiteral("arrow_down")));
    ImgHintDire2.setVisible(false);

    // Left 10260 lies past the 9780 client width, outside the visible window.
    Picture3.move(10260, 2775, 450, 555);
    Picture3.setAutoSize(true);
    Picture3.setVisible(false);

    Timer1.setInterval(300);
    Timer2.setInterval(3000);
    Timer3.setInterval(500);
    Timer4.setInterval(8000);
}

void Form1::stackWindowControls()
{
    // Back to front; picture boxes lie in front of labels and images.
    platform::Control *backToFront[] = {
        &Image1, &Image5, &Label1, &Lbt[0], &Image2, &ImgR[0], &Image3, &Label2,
        &Label3[1], &Label3[2], &Label3[3], &Label3[4], &Label3[5], &Image4, &Image6,
        &Label3[0], &Image8, &Label4, &Picture1, &Pic_q1, &Picespere, &Picture2, &Picture3,
    };
    // Each raise puts the control in front of all raised before it, so the last in the list ends
    // frontmost. Label3[0] comes after Image4 and Image6, so it stays in front of both and still
    // takes presses. Buttons 1 to 5 lie behind Image4 while it covers the menu.
    for (platform::Control *control : backToFront)
        control->widget()->raise();
}

void Form1::connectEvents()
{
    Label3.Click = [this](int index) { Label3_Click(index); };
    Label3.MouseDown = [this](int index, int, int, double, double) { Label3_MouseDown(index); };
    Label3.MouseUp = [this](int index, int, int, double, double) { Label3_MouseUp(index); };
    Image2.Click = [this] { Image2_Click(); };
    Image3.MouseMove = [this](int button, int, double, double) { Image3_MouseMove(button); };
    Image8.Click = [this] { Image8_Click(); };
    // A press on the clue line does nothing.
    Label1.MouseDown = [](int, int, double, double) {};
    Timer4.OnTimer = [this] { Timer4_Timer(); };
    Timer1.OnTimer = [this] { Timer1_Timer(); };
    Label4.Click = [this] { Label4_Click(); };
    Timer3.OnTimer = [this] { Timer3_Timer(); };
    Timer2.OnTimer = [this] { Timer2_Timer(); };
    Text1.MouseMove = [this](int index, int, int, double, double) { Text1_MouseMove(index); };
    // The viewport, the canvas and the waiting panel share one handler, so the pointer over any of
    // them hides the clue box.
    for (platform::Control *background : {static_cast<platform::Control *>(&Pic_q1),
                                          static_cast<platform::Control *>(&Pic_q2),
                                          static_cast<platform::Control *>(&Picespere)})
        background->MouseMove = [this](int, int, double, double) { Form_MouseMove(); };

    Lbt.Click = [this](int index) { Lbt_Click(index); };
    Text1.Change = [this](int index) { Text1_Change(index); };
    Text1.MouseDown = [this](int index, int, int, double, double) { Text1_MouseDown(index); };
    Text1.DblClick = [this](int index) { Text1_DblClick(index); };
    Text1.GotFocus = [this](int index) { Text1_GotFocus(index); };
    // Keys typed while a word is being checked wait for the next cursor cell.
    Picture1.KeyPress = [this](const QString &text) {
        // Keys that reach Picture1 while no check is running are dropped.
        if (verificando)
            teclasPendentes += text;
    };
}

} // namespace game
