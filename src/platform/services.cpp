#include "platform/services.h"

#include "platform/controls.h"
#include "platform/wave_file.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QDateTime>

#include <cstdlib>
#include <cstring>
#include <optional>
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

// Reads a decoded sound and then half a second of silence.  The output
// stream is closed once its data runs out, and closing a stream makes the
// sound server drop whatever it has not played yet; the silence carries the
// end of the sound through the server's buffer first.  The server takes the
// data only as fast as it plays it, so the stream lasts as long as the sound
// takes to be heard, however late the server starts it.
class SoundFeed : public QIODevice {
public:
    SoundFeed(const WaveSound &sound, QObject *parent)
        : QIODevice(parent), samples_(sound.samples),
          silence_(sound.format.bytesForDuration(500'000)),
          silenceByte_(sound.format.sampleFormat() == QAudioFormat::UInt8 ? '\x80' : '\0')
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    qint64 size() const override { return samples_.size() + silence_; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 at = pos();
        const qint64 count = qBound<qint64>(0, size() - at, maxSize);
        const qint64 fromSamples = qBound<qint64>(0, samples_.size() - at, count);
        std::memcpy(data, samples_.constData() + at, size_t(fromSamples));
        std::memset(data + fromSamples, silenceByte_, size_t(count - fromSamples));
        return count;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray samples_;
    qint64 silence_;
    char silenceByte_;
};

// Plays every sound on an output stream of its own, closed once the sound
// has played or once the next sound cuts it off.  (Qt's sound effects will
// not do on PulseAudio: an effect played again reopens its stream asking for
// the smaller buffer the server granted the last time, until the stream never
// starts; and an effect closes its stream as soon as its data is written, so
// the end of every sound is dropped, and most of a short one.)  The decoded
// files are kept, so that a sound starts at once.
class SoundPlayer : public QObject {
public:
    using QObject::QObject;

    void play(const QString &path)
    {
        const QFileInfo file(path);
        if (!file.exists()) {
            QApplication::beep();
            return;
        }
        cutOff();
        // Without an output device nothing can sound, and every stream would
        // print a warning of it.
        if (QMediaDevices::audioOutputs().isEmpty())
            return;
        const WaveSound *sound = decoded(file);
        if (!sound)
            return;
        auto *sink = new QAudioSink(sound->format, this);
        auto *feed = new SoundFeed(*sound, sink);
        connect(sink, &QAudioSink::stateChanged, this, [sink, feed](QAudio::State state) {
            // Idle also reports a stream that ran short of data for a moment.
            if (state == QAudio::StoppedState || (state == QAudio::IdleState && feed->atEnd()))
                sink->deleteLater();
        });
        sink->start(feed);
        current_ = sink;
    }

private:
    struct Decoded {
        QDateTime modified;
        qint64 size = -1;
        std::optional<WaveSound> sound;
    };

    // Read again only when the file has changed.
    const WaveSound *decoded(const QFileInfo &file)
    {
        Decoded &entry = decoded_[file.absoluteFilePath()];
        if (entry.modified != file.lastModified() || entry.size != file.size()) {
            entry.modified = file.lastModified();
            entry.size = file.size();
            entry.sound = file.isFile() ? readWaveFile(file.absoluteFilePath()) : std::nullopt;
        }
        return entry.sound ? &*entry.sound : nullptr;
    }

    void cutOff()
    {
        if (QAudioSink *sink = current_.data()) {
            sink->disconnect(this);
            sink->stop();
            sink->deleteLater();
        }
    }

    QHash<QString, Decoded> decoded_;
    QPointer<QAudioSink> current_;
};

void systemSound(const QString &path)
{
    static QPointer<SoundPlayer> player;
    if (!player)
        player = new SoundPlayer(qApp);
    player->play(path);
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
