/*
 * Maps form-style controls onto Qt widgets. Control owns its widget, registers with its form,
 * converts between the container's units and pixels, and turns the widget's mouse, focus and key
 * events into Click, MouseDown, GotFocus and KeyPress callbacks. Label, TextBox, PictureBox,
 * CommandButton and Image keep their properties in fields so that copyFrom can clone a template.
 * PictureBox draws into an off-screen canvas, and Timer wraps a QTimer.
 */
#include "platform/controls.h"

#include "platform/dpi.h"
#include "platform/form.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace platform {

QFont toQFont(const FontSpec &spec)
{
    // The classic Windows sans faces are drawn with Liberation Sans, which
    // keeps their metrics, and the wide Verdana with DejaVu Sans, its
    // look-alike; sizes are points at the screen's DPI.
    const bool wide = spec.name.compare(QLatin1String("Verdana"), Qt::CaseInsensitive) == 0;
    // Any face name other than Verdana gets the same default face.
    QFont font(wide ? QStringLiteral("DejaVu Sans") : QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // The pixel size is points times DPI over 72, at least 1; 12 points at 96 DPI gives 16 pixels.
    font.setPixelSize(std::max(1, int(std::lround(spec.size * screenDpi() / 72.0))));
    font.setBold(spec.bold);
    return font;
}

namespace {

// Labels write their text from the top, text boxes centre it vertically.
Qt::Alignment toQtAlignment(Alignment alignment, Qt::Alignment vertical)
{
    switch (alignment) {
    case Alignment::Right:
        return Qt::AlignRight | vertical;
    case Alignment::Center:
        return Qt::AlignHCenter | vertical;
    case Alignment::Left:
        break;
    }
    // Left and any unlisted value align left.
    return Qt::AlignLeft | vertical;
}

// Left counts 1, right 2 and middle 4, so left and right held together give 3.
int toButtonSet(Qt::MouseButtons buttons)
{
    int set = 0;
    if (buttons & Qt::LeftButton)
        set |= 1;
    if (buttons & Qt::RightButton)
        set |= 2;
    if (buttons & Qt::MiddleButton)
        set |= 4;
    return set;
}

// Shift counts 1, Control 2 and Alt 4.
int toShiftSet(Qt::KeyboardModifiers modifiers)
{
    int set = 0;
    if (modifiers & Qt::ShiftModifier)
        set |= 1;
    if (modifiers & Qt::ControlModifier)
        set |= 2;
    if (modifiers & Qt::AltModifier)
        set |= 4;
    return set;
}

} // namespace

QString displayText(const QString &text)
{
    QString shown = text;
    // CR LF is replaced before lone CRs, otherwise it would become two line breaks; "a\r\nb\rc"
    // shows as "a\nb\nc".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// ---------------------------------------------------------------- Control

Control::Control(Container &container, QWidget *widget)
    : container_(&container), widget_(widget), form_(&container.form())
{
    // The form keeps a list of its controls; the destructor takes this control out of it again.
    form_->controls_.push_back(this);
    // Every control hears the pointer move over it, buttons held or not, and
    // its mouse events stop at it: the container under it hears nothing.
    widget->setMouseTracking(true);
    widget->setAttribute(Qt::WA_NoMousePropagation);
    // The filter sits on the control's own widget; eventFilter ignores every other object.
    widget->installEventFilter(this);
}

Control::~Control()
{
    if (form_) {
        // Searched from the back: the controls destroyed are mostly the
        // newest, the shadows and marks of a puzzle.
        std::vector<Control *> &controls = form_->controls_;
        const auto found = std::find(controls.rbegin(), controls.rend(), this);
        if (found != controls.rend())
            controls.erase(std::next(found).base());
    }
    delete widget_.data();
}

// Units are divided by the container's scale and rounded; 315 twips at 15 per pixel give 21
// pixels.
int Control::toPixels(double units) const
{
    return int(std::lround(units / container_->scale()));
}

double Control::toUnits(int pixels) const
{
    return pixels * container_->scale();
}

// When the scale is not 1, the result comes from twipsAsSet with the stored units, the pixels and
// the scale.
double Control::placed(double units, int pixels) const
{
    // Pixels are whole: in a container that counts in pixels the control
    // stands where its pixels are.
    const double scale = container_->scale();
    return scale == 1.0 ? toUnits(pixels) : twipsAsSet(units, pixels, scale);
}

double Control::Left() const { return placed(left_, widget_->x()); }
double Control::Top() const { return placed(top_, widget_->y()); }
double Control::Width() const { return placed(width_, widget_->width()); }
double Control::Height() const { return placed(height_, widget_->height()); }

// The exact units are stored and the widget moves to the rounded pixels, keeping its other
// coordinate.
void Control::setLeft(double left)
{
    left_ = left;
    widget_->move(toPixels(left), widget_->y());
}

void Control::setTop(double top)
{
    top_ = top;
    widget_->move(widget_->x(), toPixels(top));
}

void Control::setWidth(double width)
{
    width_ = width;
    // A negative width shows as 0 pixels, while the stored value keeps what was set.
    widget_->resize(std::max(0, toPixels(width)), widget_->height());
}

void Control::setHeight(double height)
{
    height_ = height;
    widget_->resize(widget_->width(), std::max(0, toPixels(height)));
}

void Control::move(double left, double top, double width, double height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    widget_->setGeometry(toPixels(left), toPixels(top), std::max(0, toPixels(width)),
                         std::max(0, toPixels(height)));
}

bool Control::Visible() const { return !widget_->isHidden(); }
void Control::setVisible(bool visible) { widget_->setVisible(visible); }
bool Control::Enabled() const { return widget_->isEnabled(); }
void Control::setEnabled(bool enabled) { widget_->setEnabled(enabled); }

// 0 brings the widget to the front of its siblings; any other value sends it to the back.
void Control::zOrder(int position)
{
    if (position == 0)
        widget_->raise();
    else
        widget_->lower();
}

// The pointer's hot spot is the picture's top-left corner, and a null picture restores the
// inherited cursor.
void Control::setMouseIcon(const Picture &icon)
{
    mouseIcon_ = icon;
    if (icon.isNull())
        widget_->unsetCursor();
    else
        widget_->setCursor(QCursor(QPixmap::fromImage(icon.image()), 0, 0));
}

void Control::setFocus() { widget_->setFocus(Qt::OtherFocusReason); }
bool Control::hasFocus() const { return widget_->hasFocus(); }

// Units and the pixel geometry are both copied, so the clone matches the template's rounding.
// Visibility is not copied.
void Control::copyFrom(const Control &source)
{
    left_ = source.left_;
    top_ = source.top_;
    width_ = source.width_;
    height_ = source.height_;
    widget_->setGeometry(source.widget_->geometry());
    widget_->setEnabled(source.widget_->isEnabled());
    setMouseIcon(source.mouseIcon_);
}

// Mouse and key events return false so the widget still handles them itself; only FocusIn is
// consumed here.
bool Control::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != widget_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick: {
        // Qt shows the mouse events of a disabled widget to its filters; a
        // disabled control raises none of them.
        if (!widget_->isEnabled())
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // noteMouseEvent gives the buttons held, which are converted to the 1/2/4 set.
        const int held = toButtonSet(container_->form().noteMouseEvent(*mouse));
        // Coordinates are the widget-local pixel position converted to the container's units.
        const double x = toUnits(int(mouse->position().x()));
        const double y = toUnits(int(mouse->position().y()));
        const int shift = toShiftSet(mouse->modifiers());
        // Handlers may destroy this control; keep what is needed on the stack.
        QPointer<QWidget> alive = widget_;
        if (event->type() == QEvent::MouseMove) {
            if (MouseMove)
                MouseMove(held, shift, x, y);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A Click needs a left press that began inside and a release inside: pressing,
            // dragging out and releasing raises MouseUp only.
            const bool click = mouse->button() == Qt::LeftButton && leftPressedInside_
                               && widget_->rect().contains(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton)
                leftPressedInside_ = false;
            if (MouseUp)
                MouseUp(toButtonSet(mouse->button()), shift, x, y);
            // The handlers above may have destroyed the control, so Click runs only while the
            // widget is still alive.
            if (click && alive && Click)
                Click();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // The second press of a double click raises only the double
            // click, and its release no click.
            leftPressedInside_ = false;
            if (DblClick)
                DblClick();
        } else {
            // Only the left button arms the click; right and middle presses raise MouseDown alone.
            if (mouse->button() == Qt::LeftButton)
                leftPressedInside_ = true;
            if (MouseDown)
                MouseDown(toButtonSet(mouse->button()), shift, x, y);
        }
        return false;
    }
    case QEvent::FocusIn: {
        // The widget takes the focus first (a text box starts its caret),
        // so that a handler moving the focus on takes it away cleanly: moved
        // before, the caret would go on blinking in a box without focus.
        QPointer<QWidget> alive = widget_;
        // The event is delivered to the widget directly and then reported as handled, so Qt does
        // not deliver it a second time.
        static_cast<QObject *>(widget_)->event(event);
        if (alive && GotFocus)
            GotFocus();
        return true;
    }
    case QEvent::KeyPress: {
        if (!widget_->isEnabled())
            return false;
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // KeyPress is raised only for printable text, so Backspace, Enter and the arrows do not
        // reach it.
        if (KeyPress && !text.isEmpty() && text.at(0).isPrint())
            KeyPress(text);
        return false;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------- Label

Label::Label(Container &container) : Control(container, new QLabel(container.area()))
{
    QLabel *l = label();
    // Plain text stops a caption from being read as rich text, and the zero margin and indent keep
    // the text at the label's edge.
    l->setTextFormat(Qt::PlainText);
    l->setMargin(0);
    l->setIndent(0);
    l->setFocusPolicy(Qt::NoFocus);
    setFont(font_);
    setAlignment(alignment_);
    setForeColor(foreColor_);
    setTransparent(false);
    l->show();
}

QLabel *Label::label() const { return static_cast<QLabel *>(widget()); }

QString Label::Caption() const { return caption_; }

void Label::setCaption(const QString &caption)
{
    caption_ = caption;
    // caption_ keeps the text as given, while the label shows it with line breaks normalised.
    label()->setText(displayText(caption));
    fitToText();
}

void Label::setForeColor(Color color)
{
    foreColor_ = color;
    QPalette p = label()->palette();
    p.setColor(QPalette::WindowText, toQColor(color));
    label()->setPalette(p);
}

// The colour is applied through setTransparent so that the transparency setting is kept.
void Label::setBackColor(Color color)
{
    backColor_ = color;
    setTransparent(transparent_);
}

void Label::setTransparent(bool transparent)
{
    transparent_ = transparent;
    QLabel *l = label();
    // Without auto-fill, the parent shows through; the back colour is still stored in the palette,
    // so it appears once the label stops being transparent.
    l->setAutoFillBackground(!transparent);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, toQColor(backColor_));
    l->setPalette(p);
}

void Label::setAlignment(Alignment alignment)
{
    alignment_ = alignment;
    label()->setAlignment(toQtAlignment(alignment, Qt::AlignTop));
}

void Label::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    fitToText();
}

void Label::setBorderStyle(int style)
{
    borderStyle_ = style;
    label()->setFrameStyle(style == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    label()->setLineWidth(1);
    fitToText();
}

void Label::setFont(const FontSpec &font)
{
    font_ = font;
    label()->setFont(toQFont(font));
    fitToText();
}

void Label::setFontBold(bool bold)
{
    FontSpec f = font_;
    f.bold = bold;
    setFont(f);
}

// The size is the text's bounding box plus 2 pixels for a border; a 40 by 15 text with a border
// gives 42 by 17.
void Label::fitToText()
{
    if (!autoSize_)
        return;
    QLabel *l = label();
    const int frame = borderStyle_ == 1 ? 2 : 0;
    // The box the label draws its lines in, line spacing and descenders of
    // the last line included.
    const QSize text = l->fontMetrics().boundingRect(QRect(), int(l->alignment()), l->text()).size();
    l->resize(text.width() + frame, text.height() + frame);
}

// Auto size is applied last, so the fit runs on the final font, border and caption; the caption is
// set directly and does not fit the label itself.
void Label::copyFrom(const Control &source)
{
    Control::copyFrom(source);
    const auto &s = static_cast<const Label &>(source);
    backColor_ = s.backColor_;
    setTransparent(s.transparent_);
    setForeColor(s.foreColor_);
    setAlignment(s.alignment_);
    setBorderStyle(s.borderStyle_);
    setFont(s.font_);
    caption_ = s.caption_;
    label()->setText(displayText(caption_));
    setAutoSize(s.autoSize_);
}

// ---------------------------------------------------------------- TextBox

namespace {

// A line edit with the flat one-pixel border of the game's cells, which can
// be kept to the keys typed into it.
class FlatEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // When set, text can only be typed key by key; drops, pastes and whole words are refused.
    bool typedKeysOnly = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The frame is drawn over Qt's painting, one pixel in from the right and bottom so that it
        // stays inside the widget.
        QLineEdit::paintEvent(event);
        QPainter p(this);
        p.setPen(QColor(0, 0, 0));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    bool event(QEvent *event) override
    {
        if (typedKeysOnly && bringsTextFromElsewhere(*event)) {
            // A refused drop shows as refused while it is dragged over; a
            // refused key goes no further either.
            const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove
                              || event->type() == QEvent::Drop;
            // A refused drag is marked unaccepted so the pointer shows the refusal, and other
            // refused events count as handled, so QLineEdit never sees any of them.
            event->setAccepted(!drag);
            return true;
        }
        if (event->type() == QEvent::InputMethod) {
            // A composed character (a dead key, then a letter) ends its
            // composition.  The input method forgets it only once the box has
            // taken the character, after the change it raises has run its
            // course; a change that yields or opens a modal window would find
            // the composition still pending, and the next key (a Shift) would
            // commit the character once more into whatever has the focus then.
            const auto &input = static_cast<const QInputMethodEvent &>(*event);
            // The reset happens only when a character is committed with no composition left.
            if (!input.commitString().isEmpty() && input.preeditString().isEmpty())
                QGuiApplication::inputMethod()->reset();
        }
        return QLineEdit::event(event);
    }

private:
    // A drop; the middle button, which pastes the X11 selection; a paste,
    // undo or redo key, or a key carrying a whole word; a word committed by
    // an input method; and any key sent while the box has no focus.
    bool bringsTextFromElsewhere(const QEvent &event) const
    {
        switch (event.type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return static_cast<const QMouseEvent &>(event).button() == Qt::MiddleButton;
        case QEvent::InputMethod:
            // One committed character passes, so a dead key followed by a letter still types.
            return static_cast<const QInputMethodEvent &>(event).commitString().size() > 1;
        case QEvent::KeyPress: {
            const auto &key = static_cast<const QKeyEvent &>(event);
            // Shift+Insert is checked separately because it pastes too.
            return !hasFocus() || key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Undo)
                   || key.matches(QKeySequence::Redo)
                   || (key.key() == Qt::Key_Insert && (key.modifiers() & Qt::ShiftModifier))
                   || key.text().size() > 1;
        }
        default:
            return false;
        }
    }
};

// Leaves out the control characters and the line and paragraph separators
// of a box's new text; the cursor keeps its place in what is left.
class PrintableText : public QValidator {
public:
    using QValidator::QValidator;

    // Removed characters before the cursor move it back; "A\tB" with the cursor at 3 becomes "AB"
    // with the cursor at 2. The result is always Acceptable.
    State validate(QString &input, int &pos) const override
    {
        const auto control = [](QChar c) {
            const QChar::Category category = c.category();
            return category == QChar::Other_Control || category == QChar::Separator_Line
                   || category == QChar::Separator_Paragraph;
        };
        qsizetype kept = 0;
        int cursor = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (!control(input[i]))
                input[kept++] = input[i];
            else if (i < pos)
                --cursor;
        }
        input.truncate(kept);
        pos = cursor;
        return Acceptable;
    }
};

} // namespace

TextBox::TextBox(Container &container) : Control(container, new FlatEdit(container.area()))
{
    QLineEdit *e = edit();
    // FlatEdit paints its own border, so Qt's frame is turned off; the context menu is off so
    // nothing can be pasted from it.
    e->setFrame(false);
    e->setTextMargins(1, 0, 1, 0);
    e->setFocusPolicy(Qt::StrongFocus);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    // textChanged fires for setText as well as for typing, so Change is raised for program writes
    // too.
    connect(e, &QLineEdit::textChanged, this, [this] {
        if (Change)
            Change();
    });
    setFont(font_);
    applyColors();
    setAlignment(alignment_);
    e->show();
}

QLineEdit *TextBox::edit() const { return static_cast<QLineEdit *>(widget()); }

QString TextBox::Text() const { return edit()->text(); }
void TextBox::setText(const QString &text) { edit()->setText(text); }

void TextBox::setBackColor(Color color)
{
    // An unchanged colour skips the palette update.
    if (backColor_ == color)
        return;
    backColor_ = color;
    applyColors();
}

void TextBox::setForeColor(Color color)
{
    if (foreColor_ == color)
        return;
    foreColor_ = color;
    applyColors();
}

void TextBox::applyColors()
{
    QPalette p = edit()->palette();
    p.setColor(QPalette::Base, toQColor(backColor_));
    p.setColor(QPalette::Text, toQColor(foreColor_));
    edit()->setPalette(p);
}

void TextBox::setAlignment(Alignment alignment)
{
    alignment_ = alignment;
    edit()->setAlignment(toQtAlignment(alignment, Qt::AlignVCenter));
}

void TextBox::setMaxLength(int length)
{
    maxLength_ = length;
    // Zero or less means no limit and becomes 32767.
    edit()->setMaxLength(length > 0 ? length : 32767);
}

void TextBox::setFont(const FontSpec &font)
{
    font_ = font;
    edit()->setFont(toQFont(font));
}

void TextBox::setTypedKeysOnly(bool only)
{
    static_cast<FlatEdit *>(edit())->typedKeysOnly = only;
    // Drops are also refused by the widget itself.
    edit()->setAcceptDrops(!only);
}

bool TextBox::TypedKeysOnly() const { return static_cast<const FlatEdit *>(edit())->typedKeysOnly; }

void TextBox::setPrintableOnly(bool only)
{
    // PrintableOnly means the box has any validator at all.
    if (only == PrintableOnly())
        return;
    const QValidator *previous = edit()->validator();
    edit()->setValidator(only ? new PrintableText(edit()) : nullptr);
    // The old validator is deleted only after it has been replaced, so the editor never points at
    // a deleted one.
    delete previous;
}

bool TextBox::PrintableOnly() const { return edit()->validator() != nullptr; }

void TextBox::setSelStart(int start) { edit()->setCursorPosition(start); }

// The selection starts at the cursor, so setSelStart should come first.
void TextBox::setSelLength(int length)
{
    const int start = edit()->cursorPosition();
    edit()->setSelection(start, length);
}

void TextBox::copyFrom(const Control &source)
{
    Control::copyFrom(source);
    const auto &s = static_cast<const TextBox &>(source);
    backColor_ = s.backColor_;
    foreColor_ = s.foreColor_;
    applyColors();
    setAlignment(s.alignment_);
    setMaxLength(s.maxLength_);
    setTypedKeysOnly(s.TypedKeysOnly());
    setPrintableOnly(s.PrintableOnly());
    setFont(s.font_);
    // The template's text is copied without raising the new box's change.
    const QSignalBlocker blocker(edit());
    edit()->setText(s.Text());
}

// ---------------------------------------------------------------- PictureBox

class PictureSurface : public QWidget {
public:
    // The surface paints its box's canvas, one pixel in when there is a border.
    PictureSurface(QWidget *parent, PictureBox &box) : QWidget(parent), box_(box) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const int b = box_.borderStyle_ == 1 ? 1 : 0;
        p.drawImage(b, b, box_.canvas_);
        if (b) {
            p.setPen(QColor(0, 0, 0));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    // A resize rebuilds the canvas, which discards whatever was drawn on it.
    void resizeEvent(QResizeEvent *) override { box_.resetCanvas(); }

private:
    PictureBox &box_;
};

PictureBox::PictureBox(Container &container, Scale scale)
    : Control(container, new PictureSurface(container.area(), *this)), scaleUnit_(scale)
{
    // A box holds the keyboard focus only when the program gives it: a
    // click on it or the Tab key leaves the focus where it is.
    widget()->setFocusPolicy(Qt::NoFocus);
    resetCanvas();
    widget()->show();
}

QWidget *PictureBox::area() const { return widget(); }
// A twips box scales by twipsPerPixel; a pixel box by 1.
double PictureBox::scale() const { return scaleUnit_ == Scale::Twips ? twipsPerPixel() : 1.0; }
Form &PictureBox::form() { return container().form(); }

void PictureBox::resetCanvas()
{
    // The canvas is the widget minus a 2-pixel border, filled with the back colour and with the
    // picture at its top-left. Changing the colour or the border redraws it this way, so earlier
    // printing is lost.
    const int b = borderStyle_ == 1 ? 2 : 0;
    const QSize size(std::max(0, widget()->width() - b), std::max(0, widget()->height() - b));
    canvas_ = QImage(size, QImage::Format_RGB32);
    canvas_.fill(toQColor(backColor_));
    if (!picture_.isNull()) {
        QPainter p(&canvas_);
        p.drawImage(0, 0, picture_.image());
    }
    widget()->update();
}

void PictureBox::setBackColor(Color color)
{
    backColor_ = color;
    resetCanvas();
}

void PictureBox::setForeColor(Color color) { foreColor_ = color; }

void PictureBox::setPicture(const Picture &picture)
{
    picture_ = picture;
    if (autoSize_ && !picture.isNull()) {
        const int b = borderStyle_ == 1 ? 2 : 0;
        // With auto size on, the widget becomes the picture plus the border.
        widget()->resize(picture.width() + b, picture.height() + b);
    }
    resetCanvas();
}

void PictureBox::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (autoSize && !picture_.isNull())
        setPicture(picture_);
}

void PictureBox::setBorderStyle(int style)
{
    borderStyle_ = style;
    resetCanvas();
}

void PictureBox::setFont(const FontSpec &font) { font_ = font; }

double PictureBox::ScaleWidth() const { return canvas_.width() * scale(); }
double PictureBox::ScaleHeight() const { return canvas_.height() * scale(); }

double PictureBox::TextWidth(const QString &text) const
{
    // The pixel width is turned into the box's units; 40 pixels in a twips box at 15 per pixel
    // give 600.
    return QFontMetrics(toQFont(font_)).horizontalAdvance(text) * scale();
}

double PictureBox::TextHeight(const QString &) const
{
    return QFontMetrics(toQFont(font_)).height() * scale();
}

void PictureBox::print(const QString &text)
{
    QPainter p(&canvas_);
    // Unsmoothed, like the classic bitmap fonts: under the not-XOR pen a
    // blended edge pixel would turn into a stray colour, not the inverse.
    QFont font = toQFont(font_);
    // Under the not-XOR pen, printing the same text twice restores the pixels under it.
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(toQColor(foreColor_));
    if (drawMode_ == DrawMode::NotXorPen)
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    const QFontMetrics fm(p.font());
    const QPointF at(unitsToPixels(currentX_), unitsToPixels(currentY_));
    p.drawText(QRectF(at, QSizeF(fm.horizontalAdvance(text) + 1, fm.height())),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    // Only X advances, by the text's width; Y stays where it was.
    currentX_ += TextWidth(text);
}

void PictureBox::fillBox(double x1, double y1, double x2, double y2, Color color)
{
    QPainter p(&canvas_);
    if (drawMode_ == DrawMode::NotXorPen)
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    // The corners may come in any order; the right and bottom edges are exclusive, so 0 to 10
    // pixels fills columns 0 to 9.
    const QRect r(QPoint(int(std::lround(unitsToPixels(std::min(x1, x2)))),
                         int(std::lround(unitsToPixels(std::min(y1, y2))))),
                  QPoint(int(std::lround(unitsToPixels(std::max(x1, x2)))) - 1,
                         int(std::lround(unitsToPixels(std::max(y1, y2)))) - 1));
    p.fillRect(r, toQColor(color));
}

void PictureBox::cls()
{
    // Clearing also returns the print position to the top-left.
    currentX_ = currentY_ = 0;
    resetCanvas();
}

// Unlike update, repaint draws at once.
void PictureBox::refresh() { widget()->repaint(); }

QImage PictureBox::snapshot() const { return canvas_.copy(); }

// All properties are copied before a single canvas rebuild; the template's drawing is not copied.
void PictureBox::copyFrom(const Control &source)
{
    Control::copyFrom(source);
    const auto &s = static_cast<const PictureBox &>(source);
    scaleUnit_ = s.scaleUnit_;
    foreColor_ = s.foreColor_;
    font_ = s.font_;
    borderStyle_ = s.borderStyle_;
    autoSize_ = s.autoSize_;
    picture_ = s.picture_;
    backColor_ = s.backColor_;
    resetCanvas();
}

// ---------------------------------------------------------------- CommandButton

CommandButton::CommandButton(Container &container)
    : Control(container, new QPushButton(container.area()))
{
    // Buttons take the focus from both the keyboard and clicks.
    auto *button = static_cast<QPushButton *>(widget());
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFont(toQFont(font_));
    button->show();
}

QString CommandButton::Caption() const { return static_cast<QPushButton *>(widget())->text(); }

void CommandButton::setCaption(const QString &caption)
{
    static_cast<QPushButton *>(widget())->setText(caption);
}

void CommandButton::setFont(const FontSpec &font)
{
    font_ = font;
    widget()->setFont(toQFont(font));
}

void CommandButton::copyFrom(const Control &source)
{
    Control::copyFrom(source);
    const auto &s = static_cast<const CommandButton &>(source);
    setCaption(s.Caption());
    setFont(s.font_);
}

// ---------------------------------------------------------------- Image

class ImageSurface : public QWidget {
public:
    ImageSurface(QWidget *parent, Image &image) : QWidget(parent), image_(image) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (image_.picture_.isNull())
            return;
        QPainter p(this);
        // A stretched picture fills the widget; otherwise it is drawn at its own size from the
        // top-left.
        if (image_.stretch_)
            p.drawImage(rect(), image_.picture_.image());
        else
            p.drawImage(0, 0, image_.picture_.image());
    }

private:
    Image &image_;
};

Image::Image(Container &container) : Control(container, new ImageSurface(container.area(), *this))
{
    widget()->setFocusPolicy(Qt::NoFocus);
    widget()->show();
}

void Image::setPicture(const Picture &picture)
{
    picture_ = picture;
    // An unstretched picture resizes the widget to its own size.
    if (!stretch_ && !picture.isNull())
        widget()->resize(picture.width(), picture.height());
    widget()->update();
}

void Image::setStretch(bool stretch)
{
    stretch_ = stretch;
    widget()->update();
}

void Image::copyFrom(const Control &source)
{
    const auto &s = static_cast<const Image &>(source);
    stretch_ = s.stretch_;
    picture_ = s.picture_;
    // The template's geometry is copied after the picture, so the clone keeps the template's size.
    Control::copyFrom(source);
    widget()->update();
}

// ---------------------------------------------------------------- Timer

Timer::Timer() : timer_(new QTimer)
{
    // The QTimer has no parent; the destructor deletes it.
    QObject::connect(timer_, &QTimer::timeout, [this] {
        if (OnTimer)
            OnTimer();
    });
}

Timer::~Timer() { delete timer_; }

void Timer::setInterval(int milliseconds)
{
    // Changing the interval or switching the timer on starts the count again from zero.
    interval_ = milliseconds;
    restart();
}

void Timer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    restart();
}

// Fires the handler now, as if the interval had passed, after restarting the count; a disabled
// timer or an interval of zero or less does nothing.
void Timer::elapse()
{
    if (!enabled_ || interval_ <= 0)
        return;
    restart();
    if (OnTimer)
        OnTimer();
}

void Timer::restart()
{
    timer_->stop();
    // The timer runs only when it is enabled and its interval is positive.
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
}

} // namespace platform
