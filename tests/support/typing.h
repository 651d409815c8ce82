#pragma once
// Typing into a widget as the player does, one key at a time.  QTest's own
// key mapping aborts the test program on letters such as ç, ã or é, so any
// character outside printable ASCII goes as a key event that only carries
// its text, which is all a line edit reads.  Text dropped from another
// program arrives as a drag entering the widget and its drop.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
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

inline void dropText(QWidget *widget, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(3, 3);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}
