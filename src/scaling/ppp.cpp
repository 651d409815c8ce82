#include "scaling/ppp.h"

#include "platform/combo_box.h"
#include "platform/form.h"
#include "platform/line.h"
#include "scaling/display_scaling.h"
#include "services/process_state.h"

#include <QPalette>
#include <QWidget>

#include <cmath>
#include <initializer_list>

namespace scaling {

using platform::Control;
using platform::FontSpec;

namespace {

// The kinds of control that have a font.
template <class Kind>
const FontSpec *fontIf(const Control &c)
{
    const auto *k = dynamic_cast<const Kind *>(&c);
    return k ? &k->Font() : nullptr;
}

template <class Kind>
bool resizeFontIf(Control &c, double size)
{
    auto *k = dynamic_cast<Kind *>(&c);
    if (!k)
        return false;
    FontSpec font = k->Font();
    font.size = size;
    k->setFont(font);
    return true;
}

template <class... Kinds>
struct WithFont {
    static const FontSpec *font(const Control &c)
    {
        const FontSpec *found = nullptr;
        ((found = found ? found : fontIf<Kinds>(c)), ...);
        return found;
    }
    static void resize(Control &c, double size) { (resizeFontIf<Kinds>(c, size) || ...); }
};
using Fonts = WithFont<platform::Label, platform::TextBox, platform::PictureBox, platform::CommandButton,
                       platform::ComboBox>;

// Inside a picture box that measures in pixels a control's place does not
// depend on the DPI: only its font has to follow.
bool placedInPixels(const Control &c)
{
    const auto *box = dynamic_cast<const platform::PictureBox *>(&c.container());
    return box && box->ScaleMode() == platform::PictureBox::Scale::Pixels;
}

enum class Property { Left, Top, Width, Height, FontSize };

// One assignment; a control that does not support it is left as it is.
void assign(Control &c, Property property, double value)
{
    if (property == Property::FontSize) {
        if (Fonts::font(c))
            Fonts::resize(c, value);
        return;
    }
    if (placedInPixels(c))
        return;
    // An auto-sizing label takes the size of its text, whatever it is given.
    const auto *label = dynamic_cast<const platform::Label *>(&c);
    const bool sizedByText = label && label->AutoSize();
    if (sizedByText && (property == Property::Width || property == Property::Height))
        return;
    switch (property) {
    case Property::Left:
        c.setLeft(value);
        break;
    case Property::Top:
        c.setTop(value);
        break;
    case Property::Width:
        c.setWidth(value);
        break;
    case Property::Height:
        // A combo box's height follows its font.
        if (!dynamic_cast<platform::ComboBox *>(&c))
            c.setHeight(value);
        break;
    case Property::FontSize:
        break;
    }
}

PosicaoControle placementOf(const Control &c)
{
    if (const auto *line = dynamic_cast<const platform::Line *>(&c))
        return {float(line->X1()), float(line->Y1()), float(line->X2() - line->X1()),
                float(line->Y2() - line->Y1()), 0};
    const FontSpec *font = Fonts::font(c);
    return {float(c.Left()), float(c.Top()), float(c.Width()), float(c.Height()), font ? float(font->size) : 0};
}

// Both ends of a line move alike.
void scaleLine(platform::Line &line, const PosicaoControle &p, float fw, float fh)
{
    if (placedInPixels(line))
        return;
    const float x1 = fw * p.Left;
    const float y1 = fh * p.Top;
    line.setEnds(x1, y1, x1 + fw * p.Width, y1 + fh * p.Height);
}

// Scales each recorded control that still exists from its record: a line
// at both ends, any other control one property at a time in the given
// order; then, when asked, gives pictures again.
void scaleRecorded(const std::vector<PosicaoControle> &posicoes, const std::vector<QPointer<Control>> &controls,
                   float fw, float fh, std::initializer_list<Property> order, bool picturesAgain)
{
    for (std::size_t k = 0; k < posicoes.size(); ++k) {
        Control *c = controls[k];
        if (!c)
            continue;
        const PosicaoControle &p = posicoes[k];
        if (auto *line = dynamic_cast<platform::Line *>(c)) {
            scaleLine(*line, p, fw, fh);
            continue;
        }
        for (const Property property : order) {
            switch (property) {
            case Property::Left:
                assign(*c, property, fw * p.Left);
                break;
            case Property::Top:
                assign(*c, property, fh * p.Top);
                break;
            case Property::Width:
                assign(*c, property, fw * p.Width);
                break;
            case Property::Height:
                assign(*c, property, fh * p.Height);
                break;
            case Property::FontSize:
                assign(*c, property, fh * p.FontSize);
                break;
            }
        }
        if (!picturesAgain)
            continue;
        // An auto-sizing box fits itself to its picture once more, and an
        // image that does not stretch takes the picture's size.
        if (auto *box = dynamic_cast<platform::PictureBox *>(c); box && !box->picture().isNull())
            box->setPicture(box->picture());
        if (auto *image = dynamic_cast<platform::Image *>(c);
            image && !image->picture().isNull() && !image->Stretch())
            image->setPicture(image->picture());
    }
}

} // namespace

PPP::PPP(platform::Container &container) : platform::Control(container, new QWidget(container.area()))
{
    // It has nothing to show: a hidden rectangle of its back colour.
    QWidget *face = widget();
    face->setAutoFillBackground(true);
    QPalette palette = face->palette();
    palette.setColor(QPalette::Window, QColor(255, 128, 128));
    face->setPalette(palette);
    move(0, 0, 615, 555);
    setVisible(false);
}

void PPP::AjustarDpi(platform::Form &Frm)
{
    const platform::Picture &picture = Frm.picture();
    if (picture.isNull()) {
        AjustarObjetos(Frm, 0, 0);
        return;
    }
    // The windows have no frame: the client area is the whole window.
    AlturaOriginal = int32_t(std::lround(Frm.Height()));
    LarguraOriginal = int32_t(std::lround(Frm.Width()));
    const double H = std::round(Frm.Height());
    const double W = std::round(Frm.Width());
    // The picture's size at the screen's DPI, as an auto-sized picture box
    // would measure it.
    const double larguraFigura = std::round(picture.width() * platform::twipsPerPixel());
    const double alturaFigura = std::round(picture.height() * platform::twipsPerPixel());
    if (alturaFigura == H && larguraFigura == W)
        return;
    Frm.setClientSize(larguraFigura + (W - LarguraOriginal), alturaFigura + (H - AlturaOriginal));
    SalvarPosicoes(Frm);
    AplicarEscala(Frm);
}

void PPP::SalvarPosicoes(platform::Form &Frm)
{
    Posicoes.clear();
    gravados_.clear();
    for (Control *c : Frm.Controls()) {
        Posicoes.push_back(placementOf(*c));
        gravados_.emplace_back(c);
    }
}

void PPP::AplicarEscala(platform::Form &Frm)
{
    const float fw = float(Frm.Width()) / float(LarguraOriginal);
    const float fh = float(Frm.Height()) / float(AlturaOriginal);
    scaleRecorded(Posicoes, gravados_, fw, fh,
                  {Property::Top, Property::Left, Property::FontSize, Property::Width, Property::Height}, true);
}

void PPP::AjustarObjetos(platform::Form &, float AjusteW, float AjusteH)
{
    if (AjusteW == 0) {
        // A DPI of 0 or less is no DPI: the controls keep their size.
        const int dpi = appliedDpi(platform::StandardDpi);
        AjusteW = dpi > 0 ? float(platform::StandardDpi) / float(dpi) : 1.0f;
        AjusteH = AjusteW;
    }
    // Only the controls the last fitting recorded: none when there was none.
    scaleRecorded(Posicoes, gravados_, AjusteW, AjusteH,
                  {Property::FontSize, Property::Top, Property::Left, Property::Width, Property::Height}, false);
}

void PPP::Ajusta(platform::Control &obj, float, float)
{
    // A line has none of these properties.
    if (dynamic_cast<platform::Line *>(&obj))
        return;
    if (const FontSpec *font = Fonts::font(obj))
        assign(obj, Property::FontSize, services::FatorX * font->size);
    assign(obj, Property::Left, services::FatorX * obj.Left());
    assign(obj, Property::Width, services::FatorX * obj.Width());
    assign(obj, Property::Top, services::FatorY * obj.Top());
    assign(obj, Property::Height, services::FatorY * obj.Height());
}

} // namespace scaling
