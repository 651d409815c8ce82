#pragma once
// What the game's skinned dialogs share: their window, their white title and
// their prompt line.

#include "platform/controls.h"
#include "platform/form.h"

namespace game {

// A dialog window with the program's caption and its background picture,
// its client area in twips.
void setUpDialogWindow(platform::Form &dialog, const QString &picture, double width, double height);

// The white title on the dialog's band, sized to its text.
void setUpDialogTitle(platform::Label &title, double left, double top, double width, const QString &text);

// The bold prompt above a text box.
void setUpDialogPrompt(platform::Label &prompt, double left, double top, const QString &text);

// Where the controls of a dialog that asks a name stand, in twips.
struct NameBoxPlaces {
    double boxLeft, boxTop;
    double okLeft, okTop, okWidth;
    double closeLeft, closeTop;
    double stripLeft, stripTop, stripWidth, stripHeight;
};

// The name box of up to 14 printable characters with its OK button, the close
// glyph that closes the dialog and the title strip that drags it. What OK does
// is the dialog's own.
void setUpNameBox(platform::Form &dialog, const NameBoxPlaces &places, platform::TextBox &box,
                  platform::CommandButton &ok, platform::Image &close, platform::Image &strip);

} // namespace game
