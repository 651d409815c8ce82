#pragma once
// An indexed set of controls.  Element 0 is a hidden template made with the
// set; every other element is loaded from it at run time, taking all its
// properties, hidden, stacked just in front of the template.  Events of any
// element reach the set's handlers with the element's index.

#include "platform/controls.h"

#include <QWidget>

#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {

// Raised on the use of an element that is not loaded, or on loading one twice.
class ControlArrayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class ControlArray {
public:
    explicit ControlArray(Container &container) : container_(container)
    {
        auto first = std::make_unique<T>(container);
        first->setVisible(false);
        wire(*first, 0);
        elements_.push_back(std::move(first));
    }

    T &operator[](int index) const
    {
        if (!exists(index))
            throw ControlArrayError("control array element " + std::to_string(index) + " does not exist");
        return *elements_[std::size_t(index)];
    }

    bool exists(int index) const
    {
        return index >= 0 && std::size_t(index) < elements_.size() && elements_[std::size_t(index)];
    }

    T &load(int index)
    {
        if (exists(index) || index < 0 || index > 32767)
            throw ControlArrayError("control array element " + std::to_string(index) + " cannot be loaded");
        const T &model = (*this)[0];
        auto element = std::make_unique<T>(container_);
        element->copyFrom(model);
        element->setVisible(false);
        // Directly in front of the template.
        element->widget()->stackUnder(model.widget());
        model.widget()->stackUnder(element->widget());
        wire(*element, index);
        if (std::size_t(index) >= elements_.size())
            elements_.resize(std::size_t(index) + 1);
        elements_[std::size_t(index)] = std::move(element);
        return *elements_[std::size_t(index)];
    }

    void unload(int index)
    {
        if (index == 0 || !exists(index))
            throw ControlArrayError("control array element " + std::to_string(index) + " cannot be unloaded");
        elements_[std::size_t(index)].reset();
    }

    std::function<void(int index)> Click;
    std::function<void(int index)> DblClick;
    std::function<void(int index)> GotFocus;
    std::function<void(int index)> Change;
    std::function<void(int index, int button, int shift, double x, double y)> MouseDown;
    std::function<void(int index, int button, int shift, double x, double y)> MouseUp;
    std::function<void(int index, int button, int shift, double x, double y)> MouseMove;

private:
    void wire(T &element, int index)
    {
        element.Click = [this, index] { if (Click) Click(index); };
        element.DblClick = [this, index] { if (DblClick) DblClick(index); };
        element.GotFocus = [this, index] { if (GotFocus) GotFocus(index); };
        element.MouseDown = [this, index](int b, int s, double x, double y) { if (MouseDown) MouseDown(index, b, s, x, y); };
        element.MouseUp = [this, index](int b, int s, double x, double y) { if (MouseUp) MouseUp(index, b, s, x, y); };
        element.MouseMove = [this, index](int b, int s, double x, double y) { if (MouseMove) MouseMove(index, b, s, x, y); };
        if constexpr (requires { element.Change; })
            element.Change = [this, index] { if (Change) Change(index); };
    }

    Container &container_;
    // Indexed by element number; unloaded numbers hold nothing.
    std::vector<std::unique_ptr<T>> elements_;
};

} // namespace platform
