/*
 * Takes a window through its life: reads its description from the program's resources, has it
 * built, connects the registered handlers, and tears it down on closing or destruction. A null
 * window_ means not loaded, and the accessors check it before anything else. Handlers belong to
 * the form rather than the window, so showing again after an unload builds a fresh window with the
 * same handlers. Click handlers are connected once, during load, and must be registered before it.
 * Handlers run through runtime_.guard.
 */
#include "form.h"

#include "description.h"
#include "description_error.h"
#include "form_builder.h"
#include "form_window.h"
#include "runtime.h"
#include "twips.h"

#include <automation/runtime_error.h>

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QMenu>

namespace forms {

namespace {

constexpr std::uint32_t kMouseMove = 0x200;

// A missing optional file reads as empty bytes, so a window without a .frx companion still loads;
// a missing required one throws.
QByteArray readResource(const QString& path, bool required, const QString& source)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (required)
            throw DescriptionError(source, 0, QStringLiteral("no stored description at %1").arg(path));
        return {};
    }
    return file.readAll();
}

}  // namespace

Form::Form(Runtime& runtime, QString name) : runtime_(runtime), name_(std::move(name)) {}

Form::~Form() { releaseWindow(false); }

void Form::onLoad(Handler handler) { load_ = std::move(handler); }

// Adds to the list instead of replacing, so two handlers for one control are both connected.
void Form::onClick(const QString& controlName, Handler handler) { clicks_.emplace_back(controlName, std::move(handler)); }

void Form::onMouseMove(MouseHandler handler) { mouseMove_ = std::move(handler); }

void Form::show()
{
    if (!window_)
        load();
    if (!window_)
        return;  // Load closed its own window
    // Centres only on the first show after a load; hiding and showing again leaves the window
    // where it was.
    if (centreOnShow_) {
        window_->centreOnScreen();
        centreOnShow_ = false;
    }
    // Skipped for a window already on screen, so calling show again does not pull the focus from
    // where the user put it.
    if (window_->firstInTabOrder && !window_->isVisible())
        window_->firstInTabOrder->setFocus();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

// Everything that can refuse the description comes before window_ is set, so a failure there
// leaves the form unloaded and the unique_ptr destroys the half-prepared window.
void Form::load()
{
    const QString source = name_ + QStringLiteral(".frm");
    const QString base = QStringLiteral(":/forms/") + name_;
    const FormDescription description = readStoredForm(readResource(base + QStringLiteral(".frm"), true, source),
                                                       readResource(base + QStringLiteral(".frx"), false, source),
                                                       source);
    if (description.name != name_)
        throw DescriptionError(source, 0, QStringLiteral("the description is of %1, not %2").arg(description.name, name_));
    std::unique_ptr<FormWindow> window = buildWindow(description, source, runtime_.controls(), runtime_.pointers());
    // Every Click handler must name a control or menu item that exists; connectClicks relies on
    // this when it looks names up with at().
    for (const auto& [controlName, handler] : clicks_)
        if (!window->controls.contains(controlName) && !window->menuItems.contains(controlName))
            throw DescriptionError(source, 0, QStringLiteral("%1 has no control %2 for its Click handler").arg(name_, controlName));
    connectClicks(*window);
    window->closed = [this] { unload(); };
    window->messageReceived = [this](const WindowMessageEvent& event) {
        deliver(event.message, event.wParam, event.lParam);
    };

    // From here releaseWindow is responsible for deleting the window.
    window_ = window.release();
    hWnd_ = HandleTable::instance().issueWindow(window_);
    icon_ = HandleTable::instance().issueIcon(window_->windowIcon());
    centreOnShow_ = description.startUpPosition == StartUpPosition::CenterScreen;
    runtime_.formLoaded(*this);
    // Runs last because the handler may use the handles or even unload the form, so nothing after
    // it may touch window_.
    if (load_)
        runtime_.guard(load_);
}

void Form::connectClicks(FormWindow& window) const
{
    for (const auto& [controlName, handler] : clicks_) {
        const auto guarded = [this, handler = handler] { runtime_.guard(handler); };
        // Menu items are looked up first, so a name shared with a control goes to the menu. An
        // item with a submenu runs its handler as the submenu opens, the others when chosen.
        if (const auto item = window.menuItems.find(controlName); item != window.menuItems.end()) {
            if (QMenu* menu = item->second->menu())
                QObject::connect(menu, &QMenu::aboutToShow, &window, guarded);
            else
                QObject::connect(item->second, &QAction::triggered, &window, guarded);
            continue;
        }
        QWidget* widget = window.controls.at(controlName);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QObject::connect(button, &QAbstractButton::clicked, &window, guarded);
        else if (auto* picture = qobject_cast<PictureBox*>(widget))
            QObject::connect(picture, &PictureBox::clicked, &window, guarded);
    }
}

void Form::deliver(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam)
{
    // Of the window messages posted to a form, mouse movement is its
    // MouseMove event; the others mean nothing to a form.
    if (message != kMouseMove || !mouseMove_)
        return;
    MouseEventArgs args;
    // The middle button moves from bit 0x10 to 4, the other two keep their values: wParam 0x11
    // gives 1 | 4 = 5.
    args.button = ((wParam & 0x1) ? 1 : 0) | ((wParam & 0x2) ? 2 : 0) | ((wParam & 0x10) ? 4 : 0);
    args.shift = ((wParam & 0x4) ? 1 : 0) | ((wParam & 0x8) ? 2 : 0);
    // Each half of lParam is a signed 16-bit pixel position, so 0xFFFF means -1, as when the
    // pointer is left of the window or above it. With lParam 0x000A0014, x is 20 pixels and y is
    // 10 before conversion to twips.
    args.x = std::int16_t(lParam & 0xFFFF) * kTwipsPerPixel;
    args.y = std::int16_t((lParam >> 16) & 0xFFFF) * kTwipsPerPixel;
    runtime_.guard([this, args] { mouseMove_(args); });
}

void Form::unload() { releaseWindow(true); }

// Does nothing when no window is loaded, so unloading twice, or destroying an unloaded form, is
// harmless.
void Form::releaseWindow(bool deferred)
{
    if (!window_)
        return;
    FormWindow* window = window_;
    // Cleared before the teardown, so a nested call during it returns at the check above.
    window_ = nullptr;
    HandleTable::instance().releaseIcon(icon_);
    hWnd_ = 0;
    icon_ = 0;
    // Without these resets, hiding or deleting the window could call back into the form.
    window->closed = nullptr;
    window->messageReceived = nullptr;
    // Done now in both cases, not left to the later deletion.
    window->releaseActiveXControls();
    if (deferred) {
        // Closing comes from inside the window's own event handling.
        window->hide();
        window->deleteLater();
    } else {
        delete window;
    }
    // Comes last, when the form already reports itself as unloaded.
    runtime_.formUnloaded(*this);
}

FormWindow& Form::loadedWindow() const
{
    if (!window_)
        throw automation::RuntimeError(automation::E_FAIL, name_.toStdString(), "the window is not loaded");
    return *window_;
}

Handle Form::hWnd() const
{
    // Called only for its check, which throws when no window is loaded.
    loadedWindow();
    return hWnd_;
}

Handle Form::iconHandle() const
{
    loadedWindow();
    return icon_;
}

ComboBox Form::combo(const QString& controlName) const
{
    const FormWindow& window = loadedWindow();
    const auto found = window.controls.find(controlName);
    // A missing control and one that is not a combo box end in the same error.
    auto* box = found == window.controls.end() ? nullptr : qobject_cast<QComboBox*>(found->second);
    if (!box)
        throw automation::RuntimeError(automation::DISP_E_MEMBERNOTFOUND, name_.toStdString(),
                                       "no combo box named " + controlName.toStdString());
    return ComboBox(box, controlName);
}

automation::Dispatch& Form::activeX(const QString& controlName) const
{
    const FormWindow& window = loadedWindow();
    const auto found = window.activeXControls.find(controlName);
    if (found == window.activeXControls.end())
        throw automation::RuntimeError(automation::DISP_E_MEMBERNOTFOUND, name_.toStdString(),
                                       "no ActiveX control named " + controlName.toStdString());
    return found->second->dispatch();
}

QWidget* Form::window() const { return window_; }

// Unlike combo and activeX, answers null instead of throwing, both for an unknown name and for an
// unloaded window.
QWidget* Form::control(const QString& controlName) const
{
    if (!window_)
        return nullptr;
    const auto found = window_->controls.find(controlName);
    return found == window_->controls.end() ? nullptr : found->second;
}

QAction* Form::menuItem(const QString& menuName) const
{
    if (!window_)
        return nullptr;
    const auto found = window_->menuItems.find(menuName);
    return found == window_->menuItems.end() ? nullptr : found->second;
}

}  // namespace forms
