#pragma once
// The top-level widget of a loaded form: a vertical layout holding the
// optional menu bar ("menuBar") and the client area ("clientArea", fixed at
// the stored client size), with the controls at their stored places inside.
// It owns the window's ActiveX controls and destroys them before its widgets.

#include "activex.h"
#include "handles.h"

#include <QKeySequence>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenuBar;

namespace forms {

class FormWindow : public QWidget {
    Q_OBJECT
public:
    FormWindow();
    ~FormWindow() override;

    QWidget* clientArea() const { return clientArea_; }

    // Filled by the builder.
    std::map<QString, QWidget*> controls;  // standard controls, and ActiveX controls that show a widget
    std::map<QString, std::unique_ptr<ActiveXControl>> activeXControls;
    std::map<QString, QAction*> menuItems;  // every menu and item; a menu with items is its menuAction()
    QWidget* firstInTabOrder = nullptr;

    // Set by the form.
    std::function<void()> closed;
    std::function<void(const WindowMessageEvent&)> messageReceived;

    // Centres the window, frame included, on its screen; once more when the
    // frame's size becomes known, as a window manager adds it only after
    // the window is shown.
    void centreOnScreen();

    // A window without a maximise button stays unmaximised, also when the
    // window manager offers maximising by other means (a double click on the
    // title bar, a keyboard binding).
    void refuseMaximising() { refuseMaximising_ = true; }

    // Destroys the ActiveX controls now, ahead of the window itself.
    void releaseActiveXControls();

    // Lets the window's menu shortcuts through while an editing widget has
    // the focus (a line edit otherwise claims Ctrl+E, Ctrl+K and the like).
    void passShortcutsThrough(std::vector<QKeySequence> shortcuts);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveFrameToCentre();

    QWidget* clientArea_ = nullptr;
    bool centrePending_ = false;
    bool refuseMaximising_ = false;
    std::vector<QKeySequence> shortcuts_;
};

}  // namespace forms
