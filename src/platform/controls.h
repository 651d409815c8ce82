#pragma once
// Thin wrappers over Qt widgets with the properties and events the game's
// windows use.  Positions and sizes are in the units of the container a
// control lies on: twips (twipsPerPixel() to the pixel) on a window, twips
// or pixels on a picture box, as that box's scale says.

#include "platform/dpi.h"
#include "platform/picture.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cmath>
#include <functional>

#include <QWidget>
class QLabel;
class QLineEdit;
class QTimer;

namespace platform {

// Font as the windows name it; the classic Windows faces are drawn with
// metric-compatible ones, sized in points at the screen's DPI.
struct FontSpec {
    QString name = QStringLiteral("MS Sans Serif");
    double size = 8.25;
    bool bold = false;
};
QFont toQFont(const FontSpec &spec);

enum class Alignment { Left = 0, Right = 1, Center = 2 };

// Text as shown: a carriage return alone, or with its line feed, breaks the
// line, as on Windows.
QString displayText(const QString &text);

// Mouse buttons as a set: 1 left, 2 right, 4 middle.  Shift keys: 1 shift,
// 2 control, 4 alt.
using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

class Form;

// A window or picture box that controls lie on.
class Container {
public:
    virtual ~Container() = default;
    virtual QWidget *area() const = 0;
    // Units of this container's coordinates per pixel.
    virtual double scale() const = 0;
    virtual Form &form() = 0;
};

class Control : public QObject {
public:
    ~Control() override;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    QWidget *widget() const { return widget_; }
    Container &container() const { return *container_; }

    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double left);
    void setTop(double top);
    void setWidth(double width);
    void setHeight(double height);
    void move(double left, double top, double width, double height);

    // The control's own flag: a hidden container does not change it.
    bool Visible() const;
    void setVisible(bool visible);
    bool Enabled() const;
    void setEnabled(bool enabled);

    // 0 brings the control to the front of its container, 1 sends it back.
    void zOrder(int position = 0);

    // The custom pointer shown over the control (hot spot at its top left).
    void setMouseIcon(const Picture &icon);
    const Picture &mouseIcon() const { return mouseIcon_; }

    void setFocus();
    bool hasFocus() const;

    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> GotFocus;
    MouseHandler MouseDown;
    MouseHandler MouseUp;
    MouseHandler MouseMove;
    // A key that types text (a letter, a digit, a sign), with that text.
    std::function<void(const QString &text)> KeyPress;

    // Takes every property of a template (control arrays load from one).
    virtual void copyFrom(const Control &source);

protected:
    Control(Container &container, QWidget *widget);
    bool eventFilter(QObject *watched, QEvent *event) override;
    int toPixels(double units) const;
    double toUnits(int pixels) const;
    // A placement in twips as it was set, while the widget still stands
    // where it put it; else the widget's own.
    double placed(double units, int pixels) const;

private:
    Container *container_;
    QPointer<QWidget> widget_;
    // The window whose list of controls holds this one.
    QPointer<Form> form_;
    // Left, top, width and height as last set, in the container's units:
    // twips that fall between pixels are kept.
    double left_ = std::nan("");
    double top_ = std::nan("");
    double width_ = std::nan("");
    double height_ = std::nan("");
    Picture mouseIcon_;
    bool leftPressedInside_ = false;
};

class Label : public Control {
public:
    explicit Label(Container &container);

    QString Caption() const;
    void setCaption(const QString &caption);
    Color ForeColor() const { return foreColor_; }
    void setForeColor(Color color);
    void setBackColor(Color color);
    // Transparent labels show what lies behind them.
    void setTransparent(bool transparent);
    void setAlignment(Alignment alignment);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    // 0 none, 1 fixed single.
    void setBorderStyle(int style);
    int BorderStyle() const { return borderStyle_; }
    const FontSpec &Font() const { return font_; }
    void setFont(const FontSpec &font);
    bool FontBold() const { return font_.bold; }
    void setFontBold(bool bold);

    void copyFrom(const Control &source) override;

private:
    QLabel *label() const;
    void fitToText();

    QString caption_;
    Color foreColor_ = 0;
    Color backColor_ = rgb(212, 208, 200);
    bool transparent_ = false;
    Alignment alignment_ = Alignment::Left;
    bool autoSize_ = false;
    int borderStyle_ = 0;
    FontSpec font_;
};

// A one-line text box.  Its Change runs synchronously, re-entrantly, on
// every change of its text, typed or written by the program, and never when
// the same text is written again.
class TextBox : public Control {
public:
    explicit TextBox(Container &container);

    QString Text() const;
    void setText(const QString &text);
    Color BackColor() const { return backColor_; }
    void setBackColor(Color color);
    Color ForeColor() const { return foreColor_; }
    void setForeColor(Color color);
    void setAlignment(Alignment alignment);
    void setMaxLength(int length);
    const FontSpec &Font() const { return font_; }
    void setFont(const FontSpec &font);
    // Selection and cursor, in characters.
    void setSelStart(int start);
    void setSelLength(int length);
    // A box that takes text only from the keys typed into it while it has
    // the keyboard focus, one character a key: no paste (by shortcut, by the
    // middle button or by a menu), no drop and no undo.
    void setTypedKeysOnly(bool only);
    bool TypedKeysOnly() const;
    // A box that holds one line of printable text: the line breaks and
    // other control characters of whatever comes into it (typed, pasted,
    // dropped, committed by an input method or written by the program) are
    // left out, and the rest of that text is kept.
    void setPrintableOnly(bool only);
    bool PrintableOnly() const;

    std::function<void()> Change;

    void copyFrom(const Control &source) override;

private:
    QLineEdit *edit() const;
    void applyColors();

    Color backColor_ = rgb(255, 255, 255);
    Color foreColor_ = 0;
    Alignment alignment_ = Alignment::Left;
    int maxLength_ = 0;
    FontSpec font_;
};

// A picture box: a container of other controls, a picture, and a drawing
// surface that keeps what is drawn on it.  It takes the keyboard focus only
// from the program, never by a click or the Tab key.
class PictureBox : public Control, public Container {
public:
    enum class Scale { Twips, Pixels };
    enum class DrawMode { NotXorPen = 10, CopyPen = 13 };

    PictureBox(Container &container, Scale scale = Scale::Twips);
    // A box inside another box (not a copy: controls are never copied).
    PictureBox(PictureBox &container, Scale scale = Scale::Twips)
        : PictureBox(static_cast<Container &>(container), scale) {}

    QWidget *area() const override;
    double scale() const override;
    Form &form() override;
    Scale ScaleMode() const { return scaleUnit_; }

    Color BackColor() const { return backColor_; }
    // Setting the background colour clears the drawing.
    void setBackColor(Color color);
    Color ForeColor() const { return foreColor_; }
    void setForeColor(Color color);
    const Picture &picture() const { return picture_; }
    void setPicture(const Picture &picture);
    // A box that sizes itself to its picture.
    void setAutoSize(bool autoSize);
    // 0 none, 1 fixed single.
    void setBorderStyle(int style);
    const FontSpec &Font() const { return font_; }
    void setFont(const FontSpec &font);

    // Drawing, in the box's own units.
    double ScaleWidth() const;
    double ScaleHeight() const;
    void setDrawMode(DrawMode mode) { drawMode_ = mode; }
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }
    // Writes text at the current point in the fore colour.
    void print(const QString &text);
    // Fills the rectangle between two corners, as a filled box line.
    void fillBox(double x1, double y1, double x2, double y2, Color color);
    void cls();
    void refresh();
    // What the box shows, for checks.
    QImage snapshot() const;

    void copyFrom(const Control &source) override;

private:
    friend class PictureSurface;
    void resetCanvas();
    double unitsToPixels(double value) const { return value / scale(); }

    Scale scaleUnit_;
    Color backColor_ = rgb(212, 208, 200);
    Color foreColor_ = 0;
    Picture picture_;
    bool autoSize_ = false;
    int borderStyle_ = 0;
    FontSpec font_;
    DrawMode drawMode_ = DrawMode::CopyPen;
    double currentX_ = 0;
    double currentY_ = 0;
    QImage canvas_;
};

// A push button with a caption.
class CommandButton : public Control {
public:
    explicit CommandButton(Container &container);
    QString Caption() const;
    void setCaption(const QString &caption);
    const FontSpec &Font() const { return font_; }
    void setFont(const FontSpec &font);

    void copyFrom(const Control &source) override;

private:
    FontSpec font_;
};

// An image control: a picture, stretched or at its own size, or nothing at
// all (a transparent area that still takes the mouse).
class Image : public Control {
public:
    explicit Image(Container &container);

    const Picture &picture() const { return picture_; }
    void setPicture(const Picture &picture);
    bool Stretch() const { return stretch_; }
    void setStretch(bool stretch);

    void copyFrom(const Control &source) override;

private:
    friend class ImageSurface;
    Picture picture_;
    bool stretch_ = false;
};

// A timer of a window: ticks every Interval milliseconds while enabled.
class Timer {
public:
    Timer();
    ~Timer();
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    int Interval() const { return interval_; }
    void setInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    // Enabling (again) starts a full interval.
    void setEnabled(bool enabled);
    // The tick of an enabled timer now, as if its interval had run out; the
    // next interval starts afresh.  Tests step the program's time with it.
    void elapse();

    std::function<void()> OnTimer;

private:
    void restart();
    QTimer *timer_;
    int interval_ = 0;
    bool enabled_ = false;
};

} // namespace platform
