#pragma once
// Set-up shared by the test programs and the benchmarks, made before the
// QApplication: the offscreen platform unless told otherwise, and a home and
// runtime folder of their own, so that nothing touches the real ones (the
// audio library writes into both).

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

class HeadlessEnvironment {
public:
    HeadlessEnvironment()
    {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const QString runtime = home_.path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        setenv("HOME", qPrintable(home_.path()), 1);
        setenv("XDG_RUNTIME_DIR", qPrintable(runtime), 1);
    }

private:
    QTemporaryDir home_;
};
