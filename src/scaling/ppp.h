#pragma once
// PPP, the control every skinned window carries to fit itself to the
// screen's DPI: it sizes the window to its background picture and scales
// every control of the window by the same ratio, so that each stays over
// the pixels of the picture it was laid out on.

#include "platform/controls.h"

#include <QPointer>

#include <cstdint>
#include <vector>

namespace platform {
class Form;
}

namespace scaling {

// One control's placement as the window was laid out; for a line its first
// end and the distance to the other.  FontSize is 0 for a control without
// a font.
struct PosicaoControle {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    float FontSize = 0;
};

class PPP : public platform::Control {
public:
    explicit PPP(platform::Container &container);

    // Fits the window to its picture and scales its controls.
    void AjustarDpi(platform::Form &Frm);
    // Scales the controls from the placements the last fitting recorded; a
    // factor of 0 asks for the one the screen's DPI gives.
    void AjustarObjetos(platform::Form &Frm, float AjusteW = 0, float AjusteH = 0);
    // Scales one control by FatorX and FatorY; the two factors are not used.
    void Ajusta(platform::Control &obj, float ajustaw, float ajustaH);

    // What the last fitting recorded, in the order of the window's controls.
    const std::vector<PosicaoControle> &posicoes() const { return Posicoes; }

private:
    void SalvarPosicoes(platform::Form &Frm);
    void AplicarEscala(platform::Form &Frm);

    std::vector<PosicaoControle> Posicoes;
    // The control each entry of Posicoes belongs to.
    std::vector<QPointer<platform::Control>> gravados_;
    int32_t LarguraOriginal = 0;
    int32_t AlturaOriginal = 0;
};

} // namespace scaling
