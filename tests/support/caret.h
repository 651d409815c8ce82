#pragma once
// Whether a text box shows a blinking caret: its picture changes within a
// few blinks.  The caller makes the caret blink fast (a short cursor flash
// time) before the box takes the focus.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QWidget>

inline bool caretBlinks(QWidget *box)
{
    const QImage first = box->grab().toImage();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 200) {
        QApplication::processEvents();
        QThread::msleep(5);
        if (box->grab().toImage() != first)
            return true;
    }
    return false;
}
