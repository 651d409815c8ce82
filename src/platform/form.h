#pragma once
// A window of the game.  A form is loaded once (its Form_Load runs), shown
// modeless or modal, raises Form_Activate when it becomes the active window
// of the program, and is unloaded when it closes.  Its client area measures
// in twips.

#include "platform/controls.h"

#include <QIcon>
#include <QPoint>

#include <vector>

class QEventLoop;
class QKeyEvent;
class QMouseEvent;

namespace platform {

class Form : public QObject, public Container {
public:
    enum class Style {
        Skinned,   // borderless, shown in the taskbar
        Splash,    // borderless, no taskbar button
        Dialog     // borderless modal dialog, no taskbar button
    };

    explicit Form(Style style = Style::Skinned);
    ~Form() override;

    QWidget *area() const override;
    double scale() const override { return twipsPerPixel(); }
    Form &form() override { return *this; }

    // Position and size on the screen, in twips.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double left);
    void setTop(double top);
    void setClientSize(double width, double height);

    void setCaption(const QString &caption);
    void setIcon(const QIcon &icon);
    // The background picture, drawn at the top left of the client area.
    const Picture &picture() const { return picture_; }
    void setPicture(const Picture &picture);

    bool isLoaded() const { return loaded_; }
    // Runs Form_Load once.
    void load();
    // Loads when needed, shows the window and activates it: Form_Activate
    // runs before show returns when the window was not the active one.
    void show();
    // As show, then waits in a nested event loop until the form is hidden
    // or unloaded.
    void showModal();
    void hide();
    // Lets pending events run until the shown window stands on the screen
    // with its face painted there, or for timeoutMs at most: a window manager
    // maps a window, and asks for its painting, a while after show.
    void doEventsUntilPainted(int timeoutMs);
    // Runs Form_Unload, hides the window and leaves any modal wait.
    void unload();
    bool Visible() const;

    // The outline of the window; an empty region gives the full rectangle.
    void setWindowRegion(const Region &region);
    Region windowRegion() const { return region_; }

    // Places the window centred over another one.
    void centerOver(const Form &other);

    // Moves the window with the mouse as if its caption were dragged, for as
    // long as the left button stays down.
    void dragByCaption();

    // Mouse events seen by the form or any of its controls (used by the
    // drag); returns the buttons that are really held.
    Qt::MouseButtons noteMouseEvent(const QMouseEvent &event);

    // The window's controls, those on its picture boxes too, in the order
    // they were made.
    const std::vector<Control *> &Controls() const { return controls_; }

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload() {}
    // A key pressed while the window is active, as its key code (13 Enter,
    // 27 Esc, capitals for letters), before and after its controls see it.
    virtual void Form_KeyDown(int /*KeyCode*/) {}
    // A left click on the window's own background.
    virtual void Form_Click() {}
    // The pointer moves over the window's own background.
    virtual void Form_MouseMove() {}

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activated();

    QWidget *window_;
    Picture picture_;
    Region region_;
    bool loaded_ = false;
    // show() ran Form_Activate; the window system's report of it is pending.
    bool activationReportDue_ = false;
    QEventLoop *modalLoop_ = nullptr;
    QPoint pressGlobal_;
    QPoint windowAtPress_;
    QPoint lastGlobal_;
    // The client size as last set, in twips: twips that fall between
    // pixels are kept.
    double width_ = 0;
    double height_ = 0;
    friend class Control;
    std::vector<Control *> controls_;
    // The window system moved the window: it took the release of the left
    // button, and Qt reports that button held until it is pressed again.
    bool leftHeldStale_ = false;
};

// The key code of a key event: 13 Enter, 27 Esc, 8 Backspace, capitals for
// letters, 0 for keys without one.
int vbKeyCode(const QKeyEvent &event);

// The screen's size in twips.
double screenWidthTwips();
double screenHeightTwips();

} // namespace platform
