/*
 * Starts Qt with the Fusion style and the DPI mode, then shows the splash, which drives the rest
 * of start-up and deletes itself when done.
 */
#include "game/frm_splash.h"
#include "scaling/display_scaling.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    scaling::useRegistryDpi();
    auto *splash = new game::FrmSplash;
    splash->show();
    return app.exec();
}
