#pragma once
// Borderless windows that take their outline from their background picture
// and move by a drag of their title strip.

#include "platform/picture.h"

namespace platform {
class Form;
}

namespace services {

// The colour cut away from every skinned window's picture.
constexpr platform::Color CorTransparente = platform::rgb(255, 0, 0);

// The picture's rectangle less every pixel of exactly the transparent
// colour, in the picture's pixels; an empty region when there is no picture.
platform::Region RegiaoDaFigura(const platform::Picture &Figura, platform::Color CorTransparente);

// Builds the region of the window's background picture, keeps it in
// RegiaoJanela and gives it to the window.
void ApplyWindowRegion(platform::Form &Frm);

// The title strip's mouse move: with the left button alone held, the window
// follows the mouse as if dragged by its caption.
void DragByTitleStrip(platform::Form &Frm, int Button);

} // namespace services
