#pragma once
// A game played on the virtual screen: a word file of the test's own, in
// which every word is made of one letter alone, plain or accented (so that
// any cell of any puzzle is answered by typing that letter), and waits for
// the game window and for its cells.

#include "screen_cells.h"
#include "xvfb_session.h"

#include "game/pictures.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace end_to_end {

// 76-byte records, Windows-1252: words of 3 to 8 letters, each letter plain
// or accented by the bits of a pattern, the clue naming the letter.
inline QByteArray wordFileOfOneLetter(char plain, char accented, const QByteArray &clueLetter)
{
    QByteArray bytes;
    for (int length = 3; length <= 8; ++length) {
        for (int pattern = 0; pattern < std::min(1 << length, 12); ++pattern) {
            QByteArray word;
            for (int k = 0; k < length; ++k)
                word += (pattern >> k) & 1 ? accented : plain;
            bytes += word.leftJustified(15, ' ');
            bytes += ("Letras " + clueLetter + ", " + QByteArray::number(length)).leftJustified(60, ' ');
            bytes += ' ';
        }
    }
    return bytes;
}

class PlaySession : public XvfbSession {
protected:
    // Installs the game with this word file in place of its own.
    void useWordFile(const QByteArray &bytes)
    {
        QFile words(work.filePath(QStringLiteral("Perguntas.tes")));
        ASSERT_TRUE(words.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(words.write(bytes), bytes.size());
    }

    // Waits until the cells on the screen pass the check; the last cells
    // seen, with the screenshot kept for a failure report.
    std::vector<Cell> waitForCells(const char *what, const std::function<bool(const std::vector<Cell> &)> &check)
    {
        std::vector<Cell> cells;
        bool ok = false;
        lastShot = waitForScreen(kPatienceMs, [&](const QImage &shot) {
            cells = cellsOnScreen(shot, window);
            ok = check(cells);
            return ok;
        });
        if (!ok) {
            const QString saved = QDir::temp().filePath(
                QStringLiteral("%1_failure.png")
                    .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                             .replace(QLatin1Char('/'), QLatin1Char('_'))));
            lastShot.save(saved);
            ADD_FAILURE() << "the screen never showed " << what << " (screenshot: " << saved.toStdString() << ")";
        }
        return cells;
    }

    // Starts the game and waits for its window, centred on the screen; false
    // (with the failure reported) when it never showed.
    bool startAndWaitForGameWindow()
    {
        const QImage windowPicture =
            game::loadPicture(QStringLiteral("form1")).image().convertToFormat(QImage::Format_RGB32);
        startGame();
        const QPoint windowAt((kScreenWidth - 652) / 2, (kScreenHeight - 499) / 2);
        std::optional<QPoint> found;
        waitForScreen(kPatienceMs, [&](const QImage &screen) {
            found = findPicture(screen, windowPicture, windowAt, 0.97,
                                [](int x, int y) { return Viewport.contains(x, y) || (y >= 448 && y < 495); });
            return found.has_value();
        });
        if (!found) {
            ADD_FAILURE() << "the game window never showed; the game said: " << game.readAll().toStdString();
            return false;
        }
        window = *found;
        return true;
    }

    QPoint window;
    QImage lastShot;
};

} // namespace end_to_end
