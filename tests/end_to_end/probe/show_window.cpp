// Shows one skinned window of the game on the screen as the game makes and
// loads it, at a DPI stored first in the registry, and prints where it
// stands ("x y width height" in pixels) once it is shown.  The window is
// shown without being activated, so the game window builds no puzzle.
//
//   show_window WINDOW PROGRAM_FOLDER DPI      ("none": no value stored)

#include "game/dialogs/frm_hanking.h"
#include "game/dialogs/frm_seu_nome.h"
#include "game/dialogs/slot_dialog.h"
#include "game/form1.h"
#include "game/frm_splash.h"
#include "scaling/display_scaling.h"
#include "services/process_state.h"
#include "services/registry_access.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyleFactory>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc != 4)
        return 2;
    const QString window = QString::fromLocal8Bit(argv[1]);
    const QString metrics = QStringLiteral("HKCU\\Control Panel\\Desktop\\WindowMetrics");
    const QString dpi = QString::fromLocal8Bit(argv[3]);
    if (dpi == QLatin1String("none"))
        services::AcessoRegistro().KillValue(metrics, QStringLiteral("AppliedDPI"));
    else
        services::AcessoRegistro().WriteDWORD(metrics, QStringLiteral("AppliedDPI"), dpi.toInt());
    scaling::useRegistryDpi();

    auto splash = std::make_unique<game::FrmSplash>();
    splash->load();
    services::PastaApp = QString::fromLocal8Bit(argv[2]);
    services::PastaDados = services::joinPath(services::PastaApp, QStringLiteral("Dados"));

    std::unique_ptr<platform::Form> dialog;
    if (window == QLatin1String("FrmCarregar"))
        dialog = std::make_unique<game::FrmCarregar>();
    else if (window == QLatin1String("FrmSalvar"))
        dialog = std::make_unique<game::FrmSalvar>();
    else if (window == QLatin1String("FrmSalvar2"))
        dialog = std::make_unique<game::FrmSalvar2>();
    else if (window == QLatin1String("FrmHanking"))
        dialog = std::make_unique<game::FrmHanking>();
    else if (window == QLatin1String("FrmSeuNome"))
        dialog = std::make_unique<game::FrmSeuNome>();

    platform::Form *shown = splash.get();
    if (window != QLatin1String("FrmSplash")) {
        game::form1().load();
        shown = &game::form1();
    }
    if (dialog) {
        dialog->load();
        shown = dialog.get();
    }
    QWidget *area = shown->area();
    area->show();
    // Printed once the window is on the screen and painted.
    QElapsedTimer waited;
    waited.start();
    while (!(area->windowHandle() && area->windowHandle()->isExposed()) && waited.elapsed() < 20000) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    area->repaint();
    QGuiApplication::sync();
    std::printf("%d %d %d %d\n", area->x(), area->y(), area->width(), area->height());
    std::fflush(stdout);
    return app.exec();
}
