/*
 * Parses a skin package once, at construction, and applies it to windows through a single dispatch
 * method. invoke routes that method to applySkin, which checks the argument count, then the type,
 * then the handle, before passing the shared package on. Bad arguments come back as failure
 * results, while a bad persisted state throws from the constructor.
 */
#include "skin_control.h"

#include "skinned_window.h"

#include <forms/handles.h>

#include <QWidget>

namespace skin {

using automation::InvokeResult;

SkinControl::SkinControl(const forms::ActiveXSite& site) : name_(site.name)
{
    try {
        package_ = std::make_shared<const SkinPackage>(SkinPackage::parse(site.persistedState));
    } catch (const SkinFormatError& error) {
        throw forms::CreationError(site.name.toStdString() + ": the persisted state is not a usable skin: " +
                                   error.what());
    }
}

InvokeResult SkinControl::invoke(automation::DispId id, automation::InvokeKind kind,
                                 std::span<const automation::Variant> args)
{
    // Both must match: the same id used as a property access is an unknown member.
    if (id == kApplySkin && kind == automation::InvokeKind::Method)
        return applySkin(args);
    return InvokeResult::failure(automation::DISP_E_MEMBERNOTFOUND,
                                 "the skin control has no member with dispatch id " + std::to_string(id) +
                                     " of that kind");
}

InvokeResult SkinControl::applySkin(std::span<const automation::Variant> args)
{
    if (args.size() != 1)
        return InvokeResult::failure(automation::DISP_E_BADPARAMCOUNT,
                                     "the apply-skin method takes one argument, a window handle; it was given " +
                                         std::to_string(args.size()));
    // The type is settled before i4() reads the value; no other integer type is converted.
    if (args[0].type() != automation::VarType::I4)
        return InvokeResult::failure(automation::DISP_E_TYPEMISMATCH,
                                     "the apply-skin method's window handle must be a 32-bit integer (VT_I4)");
    const forms::Handle handle = args[0].i4();
    QWidget* window = forms::HandleTable::instance().window(handle);
    // isWindow() holds for top-level widgets only, so a child control's handle fails like an
    // unknown one.
    if (!window || !window->isWindow())
        return InvokeResult::failure(automation::DISP_E_EXCEPTION,
                                     "no window has the handle " + std::to_string(handle) + " to skin");
    SkinnedWindow::apply(window, package_);
    return InvokeResult::ok();
}

}  // namespace skin
