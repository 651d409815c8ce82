/*
 * Wraps a frameless QWidget as a game window and turns its Qt events into the form's overridable
 * handlers. FormWindow paints the form's picture, and the Form, as the widget's event filter,
 * sends activation, close, key and mouse events on to Form_Activate, unload, Form_KeyDown,
 * Form_MouseMove and Form_Click. The shared activeForm pointer is set by activated and cleared by
 * hide and the destructor, so Form_Activate runs once per change of active form.
 * activationReportDue_ drops the window system's late report of an activation that show already
 * ran, and showModal runs a nested event loop that hide, unload and the destructor end.
 */
#include "platform/form.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace platform {
namespace {

// The form of the program that is active now, so that Form_Activate runs
// once per change of active form, whether the window system reports the
// activation during show or later.
Form *activeForm = nullptr;

// The form's widget: it draws the picture unscaled at its top left, and the Form's event filter
// handles everything else.
class FormWindow : public QWidget {
public:
    explicit FormWindow(Form &form) : form_(form) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Picture &picture = form_.picture();
        if (picture.isNull())
            return;
        QPainter p(this);
        p.drawImage(0, 0, picture.image());
    }

private:
    Form &form_;
};

Qt::WindowFlags flagsFor(Form::Style style)
{
    switch (style) {
    case Form::Style::Splash:
        return Qt::SplashScreen | Qt::FramelessWindowHint;
    case Form::Style::Dialog:
        return Qt::Dialog | Qt::FramelessWindowHint;
    case Form::Style::Skinned:
        break;
    }
    // Skinned falls through to here: every style is frameless, and only Splash and Dialog change
    // the window type.
    return Qt::Window | Qt::FramelessWindowHint;
}

} // namespace

int vbKeyCode(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    // Printable ASCII keys give their own code, letters upper-cased, so Qt::Key_A gives 65; arrows
    // and other keys give 0.
    if (event.key() >= Qt::Key_Space && event.key() <= Qt::Key_AsciiTilde)
        return int(QChar(event.key()).toUpper().unicode());
    return 0;
}

double screenWidthTwips()
{
    // Only the primary screen is measured, converted at the current twips per pixel.
    return QGuiApplication::primaryScreen()->geometry().width() * twipsPerPixel();
}

double screenHeightTwips()
{
    return QGuiApplication::primaryScreen()->geometry().height() * twipsPerPixel();
}

Form::Form(Style style) : window_(new FormWindow(*this))
{
    window_->setWindowFlags(flagsFor(style));
    // Closing must not delete the widget, because window_ stays in use until the destructor
    // deletes it.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->installEventFilter(this);
    // Without tracking, Qt sends MouseMove only while a button is held, and Form_MouseMove would
    // miss plain pointer moves.
    window_->setMouseTracking(true);
    QPalette p = window_->palette();
    p.setColor(QPalette::Window, QColor(212, 208, 200));
    window_->setPalette(p);
}

Form::~Form()
{
    if (activeForm == this)
        activeForm = nullptr;
    // Ends a showModal that is still waiting, so its exec returns.
    if (modalLoop_)
        modalLoop_->quit();
    delete window_;
}

QWidget *Form::area() const { return window_; }

double Form::Left() const { return window_->x() * twipsPerPixel(); }
double Form::Top() const { return window_->y() * twipsPerPixel(); }
double Form::Width() const { return twipsAsSet(width_, window_->width(), twipsPerPixel()); }
double Form::Height() const { return twipsAsSet(height_, window_->height(), twipsPerPixel()); }

void Form::setLeft(double left)
{
    // Twips become whole pixels by rounding: 1500 twips at 15 a pixel give 100.
    window_->move(int(std::lround(left / twipsPerPixel())), window_->y());
}

void Form::setTop(double top)
{
    window_->move(window_->x(), int(std::lround(top / twipsPerPixel())));
}

void Form::setClientSize(double width, double height)
{
    width_ = width;
    // Kept so that Width and Height give back these exact twips while the pixel size holds.
    height_ = height;
    // A fixed size, so the user cannot resize the window; 4500 twips at 15 a pixel give 300
    // pixels.
    window_->setFixedSize(int(std::lround(width / twipsPerPixel())),
                          int(std::lround(height / twipsPerPixel())));
}

void Form::setCaption(const QString &caption) { window_->setWindowTitle(caption); }
void Form::setIcon(const QIcon &icon) { window_->setWindowIcon(icon); }

void Form::setPicture(const Picture &picture)
{
    picture_ = picture;
    window_->update();
}

void Form::load()
{
    if (loaded_)
        return;
    // Set before Form_Load runs, so a Form_Load that calls load or show does not run itself again.
    loaded_ = true;
    Form_Load();
}

void Form::show()
{
    load();
    window_->show();
    window_->raise();
    window_->activateWindow();
    // Form_Activate runs here, before show returns, only when this form was not already active;
    // the flag makes the event filter ignore the WindowActivate that follows.
    if (activeForm != this) {
        activationReportDue_ = true;
        activated();
    }
}

void Form::showModal()
{
    window_->setWindowModality(Qt::ApplicationModal);
    // Taken before show changes activeForm; the QPointer becomes null if the opener's widget is
    // deleted during the wait.
    Form *previous = activeForm == this ? nullptr : activeForm;
    QPointer<QWidget> previousWindow = previous ? previous->window_ : nullptr;
    show();
    // A Form_Load or Form_Activate that hid the window leaves nothing to wait for.
    if (!window_->isVisible())
        return;
    QEventLoop loop;
    modalLoop_ = &loop;
    // Blocks until hide, unload or the destructor quits this loop.
    loop.exec();
    modalLoop_ = nullptr;
    // The window that opened the dialog becomes the active one again, also
    // where no window manager hands the activation back.
    if (previousWindow && previousWindow->isVisible()) {
        previousWindow->raise();
        previousWindow->activateWindow();
        // The handler runs only if the window system has not already reported the activation back.
        if (activeForm != previous)
            previous->activated();
    }
}

void Form::centerOver(const Form &other)
{
    const QRect owner = other.window_->geometry();
    // A 200x100 window over an owner centred at (400,300) moves to (300,250).
    window_->move(owner.center() - QPoint(window_->width() / 2, window_->height() / 2));
}

void Form::doEventsUntilPainted(int timeoutMs)
{
    // A negative timeout gives a deadline that never expires.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const QWindow *handle = window_->windowHandle();
        // A window that was hidden or has no native window is left unpainted.
        if (!window_->isVisible() || !handle)
            return;
        if (handle->isExposed())
            break;
        if (deadline.hasExpired())
            return;
        // A short sleep keeps the wait from spinning at full speed between event rounds.
        QThread::msleep(5);
    }
    // Painted now, and on the screen once the window system has taken it.
    window_->repaint();
    // repaint paints at once instead of queueing, and sync flushes the result to the window
    // system.
    QGuiApplication::sync();
}

void Form::hide()
{
    window_->hide();
    if (activeForm == this)
        activeForm = nullptr;
    if (modalLoop_)
        modalLoop_->quit();
}

void Form::unload()
{
    // Form_Unload runs only for a loaded form, but the window is hidden either way.
    if (loaded_) {
        loaded_ = false;
        Form_Unload();
    }
    hide();
}

bool Form::Visible() const { return window_->isVisible(); }

void Form::setWindowRegion(const Region &region)
{
    region_ = region;
    // An empty region removes the mask and gives back the full rectangle.
    if (region.isNull())
        window_->clearMask();
    else
        window_->setMask(region.qRegion());
}

Qt::MouseButtons Form::noteMouseEvent(const QMouseEvent &event)
{
    lastGlobal_ = event.globalPosition().toPoint();
    // A real press or release of the left button shows that Qt's button state is current again.
    if (event.button() == Qt::LeftButton
        && (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonRelease))
        leftHeldStale_ = false;
    if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton) {
        pressGlobal_ = lastGlobal_;
        windowAtPress_ = window_->pos();
    }
    // While stale, Qt still reports the left button down after a system move, so it is masked out.
    return leftHeldStale_ ? event.buttons() & ~Qt::MouseButtons(Qt::LeftButton) : event.buttons();
}

void Form::dragByCaption()
{
    // The window system's own move when it offers one; otherwise the window
    // follows the pointer from where the button went down.
    QWindow *handle = window_->windowHandle();
    // When the window system takes the move, the release never reaches Qt, so the left button is
    // marked stale.
    if (handle && handle->startSystemMove()) {
        leftHeldStale_ = true;
        return;
    }
    // The window moves by the pointer's offset since the press: pressed at (100,100) with the
    // window at (50,50), a pointer at (120,110) puts it at (70,60).
    window_->move(windowAtPress_ + (lastGlobal_ - pressGlobal_));
}

void Form::activated()
{
    // Set before the handler runs, so a nested show inside Form_Activate sees this form as active.
    activeForm = this;
    Form_Activate();
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window_)
        return false;
    if (event->type() == QEvent::WindowActivate) {
        // The report of an activation that show() already ran is no new one,
        // even when it comes after another form was shown or this one hidden.
        if (activationReportDue_)
            activationReportDue_ = false;
        else if (loaded_ && activeForm != this && window_->isVisible())
            activated();
    } else if (event->type() == QEvent::Close) {
        // Consumed, so Qt runs no close of its own; unload hides the window instead.
        unload();
        return true;
    } else if (!window_->isEnabled()) {
        // A disabled window raises no key or mouse event.
    } else if (event->type() == QEvent::KeyPress) {
        // Keys without a code reach the handler as 0.
        Form_KeyDown(vbKeyCode(*static_cast<QKeyEvent *>(event)));
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
               || event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        noteMouseEvent(*mouse);
        if (event->type() == QEvent::MouseMove)
            Form_MouseMove();
        else if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            Form_Click();
    }
    // Every event except Close still goes on to the widget.
    return false;
}

} // namespace platform
