#pragma once
// A drop-down list.  Its height follows its font: the program cannot set it.

#include "platform/controls.h"

class QComboBox;

namespace platform {

class ComboBox : public Control {
public:
    explicit ComboBox(Container &container);

    void AddItem(const QString &item);
    QString Text() const;
    const FontSpec &Font() const { return font_; }
    void setFont(const FontSpec &font);

private:
    QComboBox *combo() const;
    FontSpec font_;
};

} // namespace platform
