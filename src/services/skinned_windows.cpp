#include "services/skinned_windows.h"

#include "platform/form.h"
#include "services/process_state.h"

namespace services {

platform::Region RegiaoDaFigura(const platform::Picture &Figura, platform::Color Cor)
{
    if (Figura.isNull())
        return {};
    const int W = Figura.width();
    const int H = Figura.height();
    platform::Region R = platform::Region::rectangle(0, 0, W, H);
    // Rows and columns run one past the bitmap, where every read is the
    // invalid colour and removes nothing.
    for (int y = 0; y <= H; ++y) {
        int x = 0;
        while (x <= W) {
            while (x <= W && Figura.pixel(x, y) != Cor)
                ++x;
            const int start = x;
            while (x <= W && Figura.pixel(x, y) == Cor)
                ++x;
            if (start < x)
                R.subtract(platform::Region::rectangle(start, y, x, y + 1));
            ++x;
        }
    }
    return R;
}

void ApplyWindowRegion(platform::Form &Frm)
{
    // Regions are values here: replacing RegiaoJanela never takes away the
    // outline another window still shows.
    RegiaoJanela = RegiaoDaFigura(Frm.picture(), CorTransparente);
    Frm.setWindowRegion(RegiaoJanela);
}

void DragByTitleStrip(platform::Form &Frm, int Button)
{
    if (Button == 1)
        Frm.dragByCaption();
}

} // namespace services
