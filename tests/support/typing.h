#pragma once
// Typing into a widget as the player does, one key at a time.  QTest's own
// key mapping aborts the test program on letters such as ç, ã or é, so any
// character outside printable ASCII goes as a key event that only carries
// its text, which is all a line edit reads.

#include <QString>
#include <QTest>
#include <QWidget>

inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
