// Draws every picture of the game into the folder named on the command line.
#include "drawing.h"
#include "artwork.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <string_view>

namespace {
// skinned pictures get the outline check; withAlpha pictures are saved with an alpha channel, and
// the others are flattened to RGB888.
enum class Kind { opaque, withAlpha, skinned };

// One output file: its name without extension, the function that draws it, and how it is checked
// and stored.
struct Picture {
    const char* name;
    std::function<QImage()> draw;
    Kind kind;
};

// A skinned window is cut along its pure red pixels: they must be exactly the
// ones outside its outline.
bool outlineIsExact(const char* name, const QImage& picture)
{
    // Stops at the first mismatch and reports it. For example, at (0, 0) topCut cuts 4, so that
    // pixel must be red, while (4, 0) must not be.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) == qRgb(255, 0, 0)) !=
                isOutsideOutline(picture.size(), x, y)) {
                std::fprintf(stderr, "%s: pixel (%d, %d) breaks the outline\n", name, x, y);
                return false;
            }
    return true;
}
}  // namespace

// The platform variable is set before QGuiApplication is constructed, because Qt reads it then.
// offscreen lets the tool run without a display.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt asks for a private runtime folder, which build machines often lack.
    const QTemporaryDir runtime;
    // runtime is declared before app, so the folder it names outlives the application object.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);
    // Checked after QGuiApplication, which may strip Qt's own options from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath creates any missing parents and succeeds if the folder already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // QFontInfo reports the family actually matched. A substitute only warns, and drawing goes on
    // with it.
    const QString family = QFontInfo(sansFont(12, true)).family();
    if (family != QLatin1String("Liberation Sans"))
        std::fprintf(stderr, "warning: Liberation Sans is missing, drawing with %s\n",
                     qPrintable(family));

    // Pictures are drawn and saved in this order. The first failure ends the run, and files
    // already written are kept.
    const Picture pictures[] = {
        {"form1", drawGameWindow, Kind::skinned},
        {"desistir", drawGiveUpButton, Kind::opaque},
        {"aguarde", drawWaitCaption, Kind::opaque},
        {"marker", drawSelectionMarker, Kind::opaque},
        {"solved", drawSolvedMark, Kind::opaque},
        {"ranking", drawRankingDialog, Kind::skinned},
        {"name", drawNameDialog, Kind::skinned},
        {"save", drawSaveDialog, Kind::skinned},
        {"load", drawLoadDialog, Kind::skinned},
        {"splash", drawSplash, Kind::opaque},
        {"arrow_down", drawDownArrow, Kind::opaque},
        {"arrows", drawDirectionArrows, Kind::opaque},
        {"hand", drawHandPointer, Kind::withAlpha},
        {"icon16", [] { return drawIcon(16); }, Kind::withAlpha},
        {"icon32", [] { return drawIcon(32); }, Kind::withAlpha},
        {"icon48", [] { return drawIcon(48); }, Kind::withAlpha},
        {"logo", drawAboutLogo, Kind::opaque},
        {"download", drawDownloadIcon, Kind::opaque},
    };
    for (const Picture& picture : pictures) {
        QImage image = picture.draw();
        const std::string_view name = picture.name;
        // The check runs on the freshly drawn image, before any format conversion.
        if (picture.kind == Kind::skinned && !outlineIsExact(picture.name, image))
            return 1;
        // The pointer's hot spot is its top-left pixel: the fingertip must be there.
        if (name == "hand" && image.pixel(0, 0) != qRgb(0, 0, 0)) {
            std::fprintf(stderr, "hand: the fingertip is not at (0, 0)\n");
            return 1;
        }
        // RGB888 discards alpha, so the opaque and skinned pictures carry none.
        image = image.convertToFormat(picture.kind == Kind::withAlpha ? QImage::Format_ARGB32
                                                                      : QImage::Format_RGB888);
        const QString file = folder.filePath(QString::fromLatin1(picture.name) + ".png");
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
