#include "game/frm_splash.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    auto *splash = new game::FrmSplash;
    splash->show();
    return app.exec();
}
