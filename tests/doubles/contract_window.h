/*
 * Builds a QWidget tree from plain data: a WindowSpec describes the window and lists its controls,
 * and buildContractWindow walks that list once, front to back, placing each control in the client
 * area or in a frame made earlier. The spec's names become object names, by which the widgets can
 * be found. The caller owns the returned window, which owns the rest through Qt's parent links.
 * The buttons and menu actions are connected to nothing.
 */
#pragma once
// A window shaped as the forms runtime builds one, for testing what acts on
// loaded windows without the runtime: a top-level widget whose vertical
// layout holds an optional menu bar "menuBar" and the fixed-size
// "clientArea", with plain Qt controls at absolute places inside it. The
// two layouts are the program's main window and About window.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

namespace doubles {

enum class Kind { Frame, Button, Combo, Picture, Place };

// The strings are borrowed, not copied, so they must outlive the spec, as literals do. The place
// is measured from the container's top left corner: Command5 at (248, 16) in Frame2 at (8, 216)
// lies at (256, 232) in the client area. The text reaches a widget for Button and Combo only.
struct ControlSpec {
    const char* name;
    Kind kind;
    const char* container;  // "clientArea" or a frame's name
    QRect place;            // Place: a spot for an ActiveX control (label or skin)
    const char* text = "";
};

// clientSize leaves out the menu bar, which takes its own height above. The order of controls
// matters: a frame must stand before the controls inside it.
struct WindowSpec {
    const char* name;
    const char* title;
    QSize clientSize;
    bool menuBar;
    std::vector<ControlSpec> controls;
};

inline WindowSpec mainWindowSpec()
{
    return {"Form1", "Navoreth", {321, 273}, true,
            {{"Frame2", Kind::Frame, "clientArea", {8, 216, 305, 49}},
             {"Command5", Kind::Button, "Frame2", {248, 16, 49, 25}, "نبذة"},
             {"Command4", Kind::Button, "Frame2", {192, 16, 49, 25}, "الرسمي"},
             {"Command7", Kind::Button, "Frame2", {136, 16, 49, 25}, "المكتبة"},
             {"Command8", Kind::Button, "Frame2", {80, 16, 49, 25}, "الحوزة"},
             {"Command6", Kind::Button, "Frame2", {8, 16, 41, 25}, "خروج"},
             {"Frame1", Kind::Frame, "clientArea", {8, 0, 305, 217}},
             {"SkinLabel2", Kind::Place, "Frame1", {8, 16, 281, 17}, "يحتوي على مجموعة كبيرة من Navoreth على الإنترنت"},
             {"Command3", Kind::Button, "Frame1", {48, 104, 65, 25}, "إيقاف"},
             {"Command2", Kind::Button, "Frame1", {120, 104, 65, 25}, "إيقاف مؤقت"},
             {"Command1", Kind::Button, "Frame1", {192, 104, 65, 25}, "تشغيل"},
             {"Skin1", Kind::Place, "Frame1", {0, 40, 0, 0}},
             {"Combo1", Kind::Combo, "Frame1", {16, 72, 273, 21}, "   أخي المؤمن: من هنا اختر الدعاء أو الزيارة التي تريد"},
             {"RealAudio1", Kind::Picture, "Frame1", {8, 136, 289, 65}},
             {"SkinLabel1", Kind::Place, "Frame1", {72, 48, 169, 17}, "حدد الدعاء ثم اختر تشغيل"}}};
}

inline WindowSpec aboutWindowSpec()
{
    return {"Form2", "حول البرنامج", {265, 169}, false,
            {{"Skin1", Kind::Place, "clientArea", {0, 0, 0, 0}},
             {"Pictuer1", Kind::Picture, "clientArea", {8, 8, 105, 153}},
             {"Frame2", Kind::Frame, "clientArea", {120, 0, 137, 161}},
             {"SkinLabel8", Kind::Place, "Frame2", {8, 144, 121, 17}, "contact@navoreth.invalid"},
             {"SkinLabel7", Kind::Place, "Frame2", {8, 128, 121, 17}, "راسلنا على العنوان التالي"},
             {"SkinLabel6", Kind::Place, "Frame2", {8, 104, 121, 17}, "الموافق: 18/يناير/2008م"},
             {"SkinLabel5", Kind::Place, "Frame2", {16, 88, 113, 17}, "انتاج: 9/محرم/1429هج"},
             {"SkinLabel4", Kind::Place, "Frame2", {32, 72, 81, 17}, "Ostravel"},
             {"SkinLabel3", Kind::Place, "Frame2", {24, 56, 105, 17}, "الشيخ Odrimel Kelvarin"},
             {"SkinLabel2", Kind::Place, "Frame2", {40, 40, 65, 17}, "برمجة وإعداد"},
             {"SkinLabel1", Kind::Place, "Frame2", {8, 16, 121, 17}, "برنامج: Navoreth"}}};
}

// The window, not shown; Place entries make nothing.
inline std::unique_ptr<QWidget> buildContractWindow(const WindowSpec& spec)
{
    // CustomizeWindowHint turns off the default title bar parts, so just the ones listed are asked
    // for; a maximize button is not among them.
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                                         Qt::WindowCloseButtonHint);
    window->setObjectName(spec.name);
    window->setWindowTitle(QString::fromUtf8(spec.title));
    auto* layout = new QVBoxLayout(window.get());
    // Without spacing or margins the client area meets the window's left edge and sits directly
    // under the menu bar, or at the top when there is none.
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    if (spec.menuBar) {
        auto* bar = new QMenuBar(window.get());
        bar->setObjectName("menuBar");
        QMenu* file = bar->addMenu(QStringLiteral("ملف"));
        file->setObjectName("mnFile");
        file->addAction(QStringLiteral("خروج"))->setShortcut(QKeySequence("Ctrl+E"));
        QMenu* help = bar->addMenu(QStringLiteral("نبذة"));
        help->setObjectName("mnHelp");
        help->addAction(QStringLiteral("حول البرنامج"))->setShortcut(QKeySequence("Ctrl+H"));
        layout->addWidget(bar);
    }
    auto* client = new QWidget(window.get());
    client->setObjectName("clientArea");
    client->setFixedSize(spec.clientSize);
    layout->addWidget(client, 0, Qt::AlignLeft | Qt::AlignTop);
    // The stretch takes up spare height when the window is taller than its content, so the client
    // area stays at the top.
    layout->addStretch();

    for (const ControlSpec& c : spec.controls) {
        // Comparing with a QString compares the text, not the pointers. A frame's name is looked
        // up among the widgets made so far; for a frame listed later findChild would give null,
        // and the control would be made without a parent.
        QWidget* container = c.container == QStringLiteral("clientArea")
                                 ? client
                                 : client->findChild<QWidget*>(QString::fromUtf8(c.container));
        QWidget* made = nullptr;
        switch (c.kind) {
        case Kind::Frame:
            made = new QGroupBox(container);
            break;
        case Kind::Button:
            made = new QPushButton(QString::fromUtf8(c.text), container);
            break;
        case Kind::Combo: {
            auto* combo = new QComboBox(container);
            combo->setEditable(true);
            combo->setLayoutDirection(Qt::RightToLeft);
            for (int i = 1; i <= 48; ++i)
                combo->addItem(QStringLiteral("دعاء رقم %1").arg(i));
            // Set after the items, because the first item added to an empty box becomes current
            // and would replace the prompt.
            combo->setEditText(QString::fromUtf8(c.text));
            made = combo;
            break;
        }
        case Kind::Picture: {
            auto* picture = new QLabel(container);
            picture->setFrameShape(QFrame::StyledPanel);
            made = picture;
            break;
        }
        case Kind::Place:
            // Goes on with the for loop, past the naming below, where made would still be null.
            continue;
        }
        made->setObjectName(QString::fromUtf8(c.name));
        made->setGeometry(c.place);
    }
    return window;
}

}  // namespace doubles
