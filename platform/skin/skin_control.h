#pragma once
// The skin control: holds a skin package as its persisted state and, through
// its apply-skin method, skins the window a handle names. It shows nothing
// at its own place.

#include "skin_package.h"

#include <forms/activex.h>

#include <memory>

namespace skin {

class SkinControl : public forms::ActiveXControl, private automation::Dispatch {
public:
    static constexpr automation::DispId kApplySkin = 0x60020006;

    // Throws forms::CreationError when the state is not a valid skin package.
    explicit SkinControl(const forms::ActiveXSite& site);

    automation::Dispatch& dispatch() override { return *this; }
    const SkinPackage& package() const { return *package_; }

private:
    automation::InvokeResult invoke(automation::DispId id, automation::InvokeKind kind,
                                    std::span<const automation::Variant> args) override;
    automation::InvokeResult applySkin(std::span<const automation::Variant> args);

    QString name_;
    std::shared_ptr<const SkinPackage> package_;
};

}  // namespace skin
