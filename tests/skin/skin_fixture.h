/*
 * Builds a window in the state a loaded form would have. The window comes from a spec, its
 * placeholders become the skin control or skinned labels, and the finished window gets a handle
 * from the shared table. Tests then apply the skin by passing that handle through the automation
 * dispatch, not by a direct C++ call.
 */
#pragma once
// What the skin tests share: the built skin package, controls made from
// sites as the forms runtime makes them, and a skinned window.

#include <doubles/contract_window.h>

#include <forms/handles.h>
#include <skin/label_state.h>
#include <skin/skin_control.h>
#include <skin/skin_label.h>

#include <QFile>
#include <QTest>

#include <memory>
#include <vector>

namespace skin_tests {

inline QByteArray packageBytes()
{
    QFile file(NAVORETH_SKIN_PACKAGE);
    // Stops the whole run, since an empty package would only show up later as confusing skin
    // failures.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the skin package %s was not built", NAVORETH_SKIN_PACKAGE);
    return file.readAll();
}

inline skin::LabelState labelState(const QString& caption, std::uint32_t setting1 = 1, std::uint32_t setting2 = 1)
{
    // 825 is the font size in hundredths of a point, so 8.25 pt, and 400 is the normal weight.
    return {caption, {"MS Sans Serif", 825, 178, 400, false, false, false}, setting1, setting2};
}

inline forms::ActiveXSite site(const QString& name, QWidget* container, QRect place, QByteArray state)
{
    return {name, container, place, std::move(state), {}};
}

// A contract-shaped window with its skin control and skinned labels, as a
// loaded form holds them.
struct LoadedWindow {
    // Declared first and so destroyed last, after the controls whose widgets sit inside it.
    std::unique_ptr<QWidget> window;
    std::unique_ptr<skin::SkinControl> skin;
    std::vector<std::unique_ptr<skin::SkinLabelControl>> labels;
    forms::Handle handle = 0;

    explicit LoadedWindow(const doubles::WindowSpec& spec) : window(doubles::buildContractWindow(spec))
    {
        for (const auto& c : spec.controls) {
            if (c.kind != doubles::Kind::Place)
                continue;
            QWidget* container = window->findChild<QWidget*>(QString::fromUtf8(c.container));
            const QString name = QString::fromUtf8(c.name);
            if (name == "Skin1") {
                skin = std::make_unique<skin::SkinControl>(site(name, container, c.place, packageBytes()));
            } else {
                // In Form2 only SkinLabel1 gets 1; SkinLabel2, for example, gets 0 and keeps its
                // container's text colour. The label colour test relies on this split.
                const std::uint32_t first = (spec.name == QStringLiteral("Form2") && name != "SkinLabel1") ? 0 : 1;
                labels.push_back(std::make_unique<skin::SkinLabelControl>(
                    site(name, container, c.place, skin::encodeLabelState(labelState(QString::fromUtf8(c.text), first)))));
            }
        }
        handle = forms::HandleTable::instance().issueWindow(window.get());
    }

    ~LoadedWindow()
    {
        // The form's controls go before its widgets.
        labels.clear();
        skin.reset();
    }

    // Needs a spec with a "Skin1" placeholder, as the skin pointer stays null without one.
    automation::InvokeResult applySkin()
    {
        const automation::Variant args[] = {automation::Variant::fromI4(handle)};
        return skin->dispatch().invoke(skin::SkinControl::kApplySkin, automation::InvokeKind::Method, args);
    }

    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return window->findChild<T*>(QString::fromUtf8(name));
    }
};

}  // namespace skin_tests
