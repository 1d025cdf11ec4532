#pragma once

class QWidget;

// A container with an Enabled flag of its own: switching it switches the
// controls inside while the container itself stays live (it keeps getting
// mouse and paint events and draws its caption embossed when off).
class TOwnEnabled
{
public:
    virtual ~TOwnEnabled() = default;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool value) = 0;
};

enum class EnablingOrder { ChildrenFirst, ControlFirst };

// Gives every control inside the container the value. A child with an
// Enabled of its own takes it through its SetEnabled and handles its
// children itself; any other child is switched and descended into, its
// children before it (ChildrenFirst) or after it (ControlFirst).
void SwitchChildrenEnabled(QWidget *container, bool value, EnablingOrder order);

// The own flag of a container, or Qt's for any other control.
bool ControlEnabled(const QWidget *control);
