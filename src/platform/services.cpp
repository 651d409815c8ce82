#include "platform/services.h"

#include "platform/controls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSoundEffect>
#include <QThread>
#include <QDateTime>
#include <QUrl>

#include <cstdlib>
#include <random>

namespace platform {
namespace {

QString &titleStorage()
{
    static QString title;
    return title;
}

std::function<void()> &endHandler()
{
    static std::function<void()> handler;
    return handler;
}

// Seconds since the midnight that began the day the program started: the
// count runs on past the next midnight instead of starting again, so that a
// game played across midnight never gets a negative time.
double systemClock()
{
    static const QDate firstDay = QDate::currentDate();
    const QDateTime now = QDateTime::currentDateTime();
    return firstDay.daysTo(now.date()) * 86400.0 + now.time().msecsSinceStartOfDay() / 1000.0;
}

std::function<double()> &clockStorage()
{
    static std::function<double()> clock = systemClock;
    return clock;
}

// Keeps one loaded effect per file, so a sound starts at once the second time.
class SoundPlayer {
public:
    void play(const QString &path)
    {
        if (!QFileInfo::exists(path)) {
            QApplication::beep();
            return;
        }
        if (current_)
            current_->stop();
        QSoundEffect *&effect = effects_[path];
        if (!effect) {
            effect = new QSoundEffect(qApp);
            effect->setSource(QUrl::fromLocalFile(path));
        }
        effect->play();
        current_ = effect;
    }

private:
    QHash<QString, QSoundEffect *> effects_;
    QSoundEffect *current_ = nullptr;
};

void systemSound(const QString &path)
{
    static SoundPlayer player;
    player.play(path);
}

std::function<void(const QString &)> &soundStorage()
{
    static std::function<void(const QString &)> player = systemSound;
    return player;
}

class MixingRandomSource : public RandomSource {
public:
    explicit MixingRandomSource(unsigned long long seed) : engine_(seed) {}

    // Like the classic "randomize from the timer": the seed changes the
    // sequence without restarting it, so two reseeds within the same clock
    // tick still give different draws.
    void reseed(double seed) override
    {
        const auto bits = static_cast<unsigned long long>(seed * 1000.0);
        engine_.seed(engine_() ^ (bits * 0x9E3779B97F4A7C15ull));
    }

    double next() override
    {
        return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
    }

private:
    std::mt19937_64 engine_;
};

class SeededRandomSource : public RandomSource {
public:
    explicit SeededRandomSource(unsigned long long seed) : engine_(seed) {}
    void reseed(double) override {}
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

private:
    std::mt19937_64 engine_;
};

std::unique_ptr<RandomSource> &randomStorage()
{
    static std::unique_ptr<RandomSource> source;
    return source;
}

QMessageBox::Icon toQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

MsgAnswer systemMsgBox(const QString &text, MsgButtons buttons, MsgIcon icon)
{
    QMessageBox box;
    box.setIcon(toQtIcon(icon));
    box.setWindowTitle(appTitle());
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    QAbstractButton *ok = nullptr, *cancel = nullptr, *yes = nullptr, *no = nullptr;
    switch (buttons) {
    case MsgButtons::OK:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    case MsgButtons::YesNo:
        yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
        box.setEscapeButton(no);
        break;
    case MsgButtons::OKCancel:
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
        break;
    }
    QPointer<QWidget> previous = QApplication::activeWindow();
    box.exec();
    // The window that was active takes the keyboard back, also where no
    // window manager hands the activation back.
    if (previous && previous->isVisible())
        previous->activateWindow();
    QAbstractButton *pressed = box.clickedButton();
    if (pressed && pressed == yes)
        return MsgAnswer::Yes;
    if (pressed && pressed == no)
        return MsgAnswer::No;
    if (pressed && pressed == ok)
        return MsgAnswer::OK;
    if (buttons == MsgButtons::OK)
        return MsgAnswer::OK;
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
}

std::function<MsgAnswer(const QString &, MsgButtons, MsgIcon)> &msgBoxStorage()
{
    static std::function<MsgAnswer(const QString &, MsgButtons, MsgIcon)> handler = systemMsgBox;
    return handler;
}

} // namespace

QString appTitle() { return titleStorage(); }
void setAppTitle(const QString &title)
{
    titleStorage() = title;
    QCoreApplication::setApplicationName(title);
}

void doEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void sleepMs(int milliseconds)
{
    QThread::msleep(milliseconds);
}

void endProgram()
{
    if (endHandler())
        endHandler()();
    std::_Exit(0);
}

void setEndProgramHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}

double secondsSinceMidnight() { return clockStorage()(); }
void setClock(std::function<double()> clock)
{
    clockStorage() = clock ? std::move(clock) : systemClock;
}

void playSound(const QString &path) { soundStorage()(path); }
void setSoundPlayer(std::function<void(const QString &)> player)
{
    soundStorage() = player ? std::move(player) : systemSound;
}

RandomSource &randomSource()
{
    auto &source = randomStorage();
    if (!source)
        source = std::make_unique<MixingRandomSource>(std::random_device{}());
    return *source;
}

void setRandomSource(std::unique_ptr<RandomSource> source)
{
    randomStorage() = std::move(source);
}

std::unique_ptr<RandomSource> makeSeededRandomSource(unsigned long long seed)
{
    return std::make_unique<SeededRandomSource>(seed);
}

MsgAnswer msgBox(const QString &text, MsgButtons buttons, MsgIcon icon)
{
    return msgBoxStorage()(text, buttons, icon);
}

void setMessageBoxHandler(std::function<MsgAnswer(const QString &, MsgButtons, MsgIcon)> handler)
{
    msgBoxStorage() = handler ? std::move(handler) : systemMsgBox;
}

} // namespace platform
