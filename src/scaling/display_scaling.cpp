/*
 * Fits skinned windows to the DPI stored as AppliedDPI under the WindowMetrics registry key. Each
 * check loads the window's picture into a measuring picture box. When that size no longer matches
 * the window, the check keeps the ratios in FatorX and FatorY and hands the window to
 * PPP::AjustarDpi.
 */
#include "scaling/display_scaling.h"

#include "platform/controls.h"
#include "platform/form.h"
#include "scaling/ppp.h"
#include "services/process_state.h"
#include "services/registry_access.h"

namespace scaling {

namespace {

const QString WindowMetrics = QStringLiteral("HKCU\\Control Panel\\Desktop\\WindowMetrics");

// Whether the window's picture, measured at the current DPI, no longer
// matches the window.
bool pictureDiffers(platform::Form &window, platform::PictureBox &measure)
{
    measure.setPicture(window.picture());
    return measure.Width() != window.Width() || measure.Height() != window.Height();
}

} // namespace

int appliedDpi(int lDefault)
{
    return services::AcessoRegistro().ReadDWORD(WindowMetrics, QStringLiteral("AppliedDPI"), lDefault);
}

void useRegistryDpi() { platform::setScreenDpi(appliedDpi(-1)); }

void fitStartupWindowToDpi(platform::Form &window, platform::PictureBox &measure, PPP &PPP1)
{
    // A missing value reads as -1, which is not 96, so the check still runs.
    if (appliedDpi(-1) == 96)
        return;
    if (pictureDiffers(window, measure)) {
        services::FatorX = float(measure.Width() / window.Width());
        services::FatorY = float(measure.Height() / window.Height());
        services::AjusteDpi = true;
        PPP1.AjustarDpi(window);
    }
}

void fitGameWindowToDpi(platform::Form &window, platform::PictureBox &measure, PPP &PPP1)
{
    // fitDialogToDpi reads this flag, so dialogs are refitted only when this check has set it.
    services::AjusteDpi = appliedDpi(-1) != 96;
    if (services::AjusteDpi && pictureDiffers(window, measure)) {
        services::FatorX = float(measure.Width() / window.Width() / 15);
        services::FatorY = float(measure.Height() / window.Height() / 15);
        PPP1.AjustarDpi(window);
    }
}

void fitDialogToDpi(platform::Form &dialog, PPP &PPP1)
{
    if (services::AjusteDpi)
        PPP1.AjustarDpi(dialog);
}

} // namespace scaling
