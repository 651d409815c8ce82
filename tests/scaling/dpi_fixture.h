#pragma once
// Runs the windows at the DPI of a registry of the test's own, as the
// program starts: the value goes into the registry, and the platform takes
// it before any window is made.  Everything is set back to 96 afterwards.

#include "platform/dpi.h"
#include "platform/registry.h"
#include "scaling/display_scaling.h"
#include "services/process_state.h"
#include "services/registry_access.h"

#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace scaling_test {

inline const QString kWindowMetrics = QStringLiteral("HKCU\\Control Panel\\Desktop\\WindowMetrics");

class RegistryDpi {
public:
    // No value: "AppliedDPI" removed from the registry.
    explicit RegistryDpi(std::optional<int> dpi)
    {
        platform::setRegistryFile(dir_.filePath(QStringLiteral("registry.dat")));
        if (dpi)
            services::AcessoRegistro().WriteDWORD(kWindowMetrics, QStringLiteral("AppliedDPI"), *dpi);
        else
            services::AcessoRegistro().KillValue(kWindowMetrics, QStringLiteral("AppliedDPI"));
        scaling::useRegistryDpi();
    }
    ~RegistryDpi()
    {
        platform::setScreenDpi(platform::StandardDpi);
        platform::setRegistryFile(QString());
        services::AjusteDpi = false;
        services::FatorX = services::FatorY = 0;
    }
    RegistryDpi(const RegistryDpi &) = delete;
    RegistryDpi &operator=(const RegistryDpi &) = delete;

private:
    QTemporaryDir dir_;
};

// A DPI above 96 and the factor that fits the windows back to their
// pictures there.
struct Factor {
    int dpi;
    double factor;
};

inline void PrintTo(const Factor &f, std::ostream *out) { *out << f.dpi << " DPI"; }

// The DPIs the tests run the windows at, named for their value.
inline auto aboveNinetySix() { return ::testing::Values(Factor{120, 0.8}, Factor{144, 2.0 / 3.0}); }
inline std::string dpiName(const ::testing::TestParamInfo<Factor> &info) { return "At" + std::to_string(info.param.dpi); }

} // namespace scaling_test
