#pragma once
// Hosting of ActiveX-style controls on a form: each control kind, named by
// its programmatic id, is made by a factory from the control's place on the
// form and its persisted state, and is then called late-bound.

#include <automation/dispatch.h>

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace forms {

struct ActiveXSite {
    QString name;           // the control's name on its form, e.g. "RealAudio1"
    QWidget* container;     // the window's client area or the frame that holds it
    QRect place;            // device-independent pixels within `container`; empty size when none is stored
    QByteArray persistedState;
    QString toolTip;        // empty when none is stored
};

class ActiveXControl {
public:
    virtual ~ActiveXControl() = default;
    virtual automation::Dispatch& dispatch() = 0;
    // The control's visible part, a child of the site's container, or nullptr
    // for a control that shows nothing at run time.
    virtual QWidget* widget() { return nullptr; }
};

// A factory throws this when the persisted state is not its own; the form
// then fails to load.
class CreationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using ActiveXFactory = std::function<std::unique_ptr<ActiveXControl>(const ActiveXSite&)>;

// The control kinds a runtime can create, filled by the entry point.
class ActiveXRegistry {
public:
    void add(std::string progId, ActiveXFactory factory) { factories_[std::move(progId)] = std::move(factory); }
    const ActiveXFactory* find(const std::string& progId) const
    {
        const auto found = factories_.find(progId);
        return found == factories_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, ActiveXFactory> factories_;
};

}  // namespace forms
