#pragma once
// The system services the game calls: the application title, the yield to the
// event loop, the blocking pause, the end of the program, the clock, sounds,
// chance draws and message boxes.  Each service a test must control has one
// seam (a set...Handler function) through which a test substitutes it; the
// game never knows.

#include <QString>

#include <functional>
#include <memory>

namespace platform {

// The application title: the caption of every message box.
QString appTitle();
void setAppTitle(const QString &title);

// Lets every pending event run (painting, input, timers) and returns.
void doEvents();

// Blocks the thread; nothing is painted or handled meanwhile.
void sleepMs(int milliseconds);

// Ends the process at once: nothing is asked, saved or closed.
[[noreturn]] void endProgram();
// Test seam: the handler runs instead of ending the process and must not
// return normally (tests throw from it).
void setEndProgramHandler(std::function<void()> handler);

// The time of day in seconds since midnight, with fractions; past the
// midnight after the program started it goes on counting (86400 and up).
double secondsSinceMidnight();
void setClock(std::function<double()> clock);

// Plays a sound file asynchronously; a new sound cuts off the one playing.
// A missing file beeps instead.
void playSound(const QString &path);
void setSoundPlayer(std::function<void(const QString &path)> player);

// The one source of every chance draw of the program.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Mixes a new seed (the clock) into the generator.
    virtual void reseed(double seed) = 0;
    // A uniform draw in [0, 1).
    virtual double next() = 0;
};
RandomSource &randomSource();
// Test seam; nullptr restores the default source.
void setRandomSource(std::unique_ptr<RandomSource> source);
// A generator seeded with a fixed value, for tests and benchmarks.
std::unique_ptr<RandomSource> makeSeededRandomSource(unsigned long long seed);

// Message boxes: the buttons offered, the icon shown beside the text and the
// answers given.
enum class MsgButtons { OK, YesNo, OKCancel };
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgAnswer { OK = 1, Cancel = 2, Yes = 6, No = 7 };
// Shows text (always as plain text) with the application title as caption and
// Portuguese buttons; returns the button pressed.
MsgAnswer msgBox(const QString &text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None);
void setMessageBoxHandler(std::function<MsgAnswer(const QString &text, MsgButtons buttons, MsgIcon icon)> handler);

} // namespace platform
