#pragma once
// A text box of several lines with a vertical scroll bar, for reading: it
// shows plain text, wraps it at words and can be selected but not edited.

#include "platform/controls.h"

class QPlainTextEdit;

namespace about {

class TextArea : public platform::Control {
public:
    explicit TextArea(platform::Container &container);

    QString Text() const;
    void setText(const QString &text);

private:
    QPlainTextEdit *edit() const;
};

} // namespace about
