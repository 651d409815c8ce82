#include "scaling/display_scaling.h"

#include "platform/controls.h"
#include "platform/form.h"
#include "services/process_state.h"
#include "services/registry_access.h"

namespace scaling {

namespace {

const QString WindowMetrics = QStringLiteral("HKCU\\Control Panel\\Desktop\\WindowMetrics");

int appliedDpi()
{
    return services::AcessoRegistro().ReadDWORD(WindowMetrics, QStringLiteral("AppliedDPI"), -1);
}

// Whether the window's picture, measured at the current DPI, no longer
// matches the window.
bool pictureDiffers(platform::Form &window, platform::PictureBox &measure)
{
    measure.setPicture(window.picture());
    return measure.Width() != window.Width() || measure.Height() != window.Height();
}

// Here a window's twips always map to the same pixels (Qt enlarges whole
// windows on high-DPI screens), so a picture never differs from its window
// and nothing is ever refitted.
void refit(platform::Form &) {}

} // namespace

void fitStartupWindowToDpi(platform::Form &window, platform::PictureBox &measure)
{
    if (appliedDpi() == 96)
        return;
    if (pictureDiffers(window, measure)) {
        services::FatorX = float(measure.Width() / window.Width());
        services::FatorY = float(measure.Height() / window.Height());
        services::AjusteDpi = true;
        refit(window);
    }
}

void fitGameWindowToDpi(platform::Form &window, platform::PictureBox &measure)
{
    services::AjusteDpi = appliedDpi() != 96;
    if (services::AjusteDpi && pictureDiffers(window, measure)) {
        services::FatorX = float(measure.Width() / window.Width() / 15);
        services::FatorY = float(measure.Height() / window.Height() / 15);
        refit(window);
    }
}

} // namespace scaling
