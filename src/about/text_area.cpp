/*
 * Wraps a read-only, selectable QPlainTextEdit as a platform control; edit() recovers the editor
 * from the widget the constructor created.
 */
#include "about/text_area.h"

#include <QPlainTextEdit>

namespace about {

TextArea::TextArea(platform::Container &container)
    : platform::Control(container, new QPlainTextEdit(container.area()))
{
    QPlainTextEdit *e = edit();
    e->setReadOnly(true);
    e->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    e->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    e->setFocusPolicy(Qt::StrongFocus);
    e->show();
}

// The cast holds because the constructor always gives the base a QPlainTextEdit.
QPlainTextEdit *TextArea::edit() const { return static_cast<QPlainTextEdit *>(widget()); }

QString TextArea::Text() const { return edit()->toPlainText(); }

void TextArea::setText(const QString &text)
{
    edit()->setPlainText(platform::displayText(text));
    // Puts the view back at the top, so a long text opens at its beginning.
    edit()->moveCursor(QTextCursor::Start);
}

} // namespace about
