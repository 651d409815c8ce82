/*
 * Gives the skinned dialogs one look: the window with its caption, background picture and client
 * size, the white Arial Black title, the bold prompt, and the name box with its OK button, close
 * glyph and draggable title strip, placed from a NameBoxPlaces.
 */
#include "game/dialogs/dialog_style.h"

#include "game/dialogs/ranking_file.h"
#include "game/pictures.h"
#include "services/skinned_windows.h"

namespace game {

void setUpDialogWindow(platform::Form &dialog, const QString &picture, double width, double height)
{
    dialog.setCaption(QStringLiteral("Quelvaro Zq"));
    dialog.setPicture(loadPicture(picture));
    dialog.setClientSize(width, height);
}

void setUpDialogTitle(platform::Label &title, double left, double top, double width, const QString &text)
{
    title.move(left, top, width, 345);
    title.setTransparent(true);
    title.setForeColor(platform::rgb(255, 255, 255));
    title.setFont(platform::FontSpec{QStringLiteral("Arial Black"), 12, true});
    title.setAutoSize(true);
    title.setCaption(text);
}

void setUpDialogPrompt(platform::Label &prompt, double left, double top, const QString &text)
{
    prompt.move(left, top, 2940, 315);
    prompt.setTransparent(true);
    prompt.setFont(platform::FontSpec{QStringLiteral("Arial"), 9.75, true});
    prompt.setCaption(text);
}

void setUpNameBox(platform::Form &dialog, const NameBoxPlaces &places, platform::TextBox &box,
                  platform::CommandButton &ok, platform::Image &close, platform::Image &strip)
{
    box.move(places.boxLeft, places.boxTop, 3120, 360);
    // TamanhoNome caps the name's length, and printable-only input keeps line breaks out of the
    // name.
    box.setMaxLength(TamanhoNome);
    // A name is one line of a profile file.
    box.setPrintableOnly(true);

    ok.move(places.okLeft, places.okTop, places.okWidth, 360);
    ok.setCaption(QStringLiteral("OK"));

    close.move(places.closeLeft, places.closeTop, 345, 315);
    strip.move(places.stripLeft, places.stripTop, places.stripWidth, places.stripHeight);

    // Both handlers keep a reference to dialog, so they are valid only while that dialog exists;
    // the close glyph unloads it without running OK's handler.
    close.Click = [&dialog] { dialog.unload(); };
    strip.MouseMove = [&dialog](int button, int, double, double) { services::DragByTitleStrip(dialog, button); };
}

} // namespace game
