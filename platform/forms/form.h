#pragma once
// A program window class. An instance exists without its window; showing it
// loads the window from its stored description (":/forms/<name>.frm" with
// its binary companion ".frx"), issues a fresh window handle and icon
// handle, raises Load, and only then shows it. Closing the window unloads
// it: the window and its controls are destroyed, the instance stays, and
// showing it again loads it afresh.

#include "controls.h"
#include "handles.h"

#include <automation/dispatch.h>

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;

namespace forms {

class FormWindow;
class Runtime;

using Handler = std::function<void()>;

// A MouseMove event: the buttons held (1 left, 2 right, 4 middle), the keys
// held (1 Shift, 2 Ctrl), and the place in twips.
struct MouseEventArgs {
    int button = 0;
    int shift = 0;
    int x = 0;
    int y = 0;
};
using MouseHandler = std::function<void(const MouseEventArgs&)>;

class Form {
public:
    Form(Runtime& runtime, QString name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Loads the window if it is not loaded, then shows it modeless, without
    // an owner. Throws DescriptionError when the stored description cannot
    // be read or built; nothing is then loaded.
    void show();
    // What closing the window does.
    void unload();
    bool isLoaded() const { return !window_.isNull(); }
    const QString& name() const { return name_; }

    // The loaded window's handles; reading them while it is not loaded is a
    // run-time error.
    Handle hWnd() const;
    Handle iconHandle() const;

    // Typed access to the loaded window's controls; an unknown name, a
    // control of another kind, or a window not loaded is a run-time error.
    ComboBox combo(const QString& controlName) const;
    automation::Dispatch& activeX(const QString& controlName) const;

    // The loaded window and its parts, nullptr when absent.
    QWidget* window() const;
    QWidget* control(const QString& controlName) const;
    QAction* menuItem(const QString& menuName) const;

protected:
    // Event handlers, set up once by the window class's constructor. Each is
    // run under the runtime's guard: an error it raises ends the program.
    void onLoad(Handler handler);
    // A control's or a menu's Click (for a menu that holds items: its opening).
    void onClick(const QString& controlName, Handler handler);
    void onMouseMove(MouseHandler handler);

    Runtime& runtime() const { return runtime_; }

private:
    void load();
    void connectClicks(FormWindow& window) const;
    void deliver(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);
    FormWindow& loadedWindow() const;
    void releaseWindow(bool deferred);

    Runtime& runtime_;
    QString name_;
    Handler load_;
    std::vector<std::pair<QString, Handler>> clicks_;
    MouseHandler mouseMove_;

    QPointer<FormWindow> window_;
    Handle hWnd_ = 0;
    Handle icon_ = 0;
    bool centreOnShow_ = false;
};

}  // namespace forms
