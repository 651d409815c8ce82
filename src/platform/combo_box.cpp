/*
 * Wraps a QComboBox as a Control. setFont keeps the spec, applies the font and fixes the height to
 * the widget's size hint, so the height follows the font.
 */
#include "platform/combo_box.h"

#include <QComboBox>

namespace platform {

ComboBox::ComboBox(Container &container) : Control(container, new QComboBox(container.area()))
{
    combo()->setFocusPolicy(Qt::StrongFocus);
    // The default font is applied at once, so the height is fixed from the start.
    setFont(font_);
    combo()->show();
}

QComboBox *ComboBox::combo() const { return static_cast<QComboBox *>(widget()); }

void ComboBox::AddItem(const QString &item) { combo()->addItem(item); }

QString ComboBox::Text() const { return combo()->currentText(); }

void ComboBox::setFont(const FontSpec &font)
{
    font_ = font;
    combo()->setFont(toQFont(font));
    combo()->setFixedHeight(combo()->sizeHint().height());
}

} // namespace platform
