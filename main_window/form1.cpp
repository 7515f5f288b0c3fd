/*
 * Connects the main window's buttons and menu items to what they do. Loading the form puts its
 * icon in the tray, applies the skin and fills Combo1 from the catalogue. The click handlers then
 * pass the player control or the window handle on to the playback and site functions, and hold no
 * playback state themselves.
 */
#include "form1.h"

#include "apply_skin.h"
#include "catalogue.h"
#include "playback_commands.h"
#include "site_links.h"

#include <forms/message_box.h>
#include <forms/runtime.h>
#include <module1.h>

using namespace std::literals;

Form1::Form1(forms::Runtime& runtime) : forms::Form(runtime, QStringLiteral("Form1"))
{
    onLoad([this] { Form_Load(); });
    onClick(QStringLiteral("Command1"), [this] { Command1_Click(); });
    onClick(QStringLiteral("Command2"), [this] { Command2_Click(); });
    onClick(QStringLiteral("Command3"), [this] { Command3_Click(); });
    onClick(QStringLiteral("Command4"), [this] { Command4_Click(); });
    onClick(QStringLiteral("Command7"), [this] { Command7_Click(); });
    onClick(QStringLiteral("Command8"), [this] { Command8_Click(); });
    onClick(QStringLiteral("Command5"), [this] { aboutCommand(); });
    onClick(QStringLiteral("mnAbout"), [this] { aboutCommand(); });
    onClick(QStringLiteral("Command6"), [this] { exitCommand(); });
    onClick(QStringLiteral("mnExit"), [this] { exitCommand(); });
}

void Form1::Form_Load()
{
    auto& tray = Module1::trayRecord;
    // Six four-byte fields and a 64-byte tip make 24 + 64 = 88, the size of the ANSI record with
    // 32-bit handles.
    tray.cbSize = 88;
    tray.hWnd = hWnd();
    tray.uID = 1;
    // Tells the shell which of the fields set below are filled in: callback message, icon and tip.
    tray.uFlags = Module1::NIF_MESSAGE | Module1::NIF_ICON | Module1::NIF_TIP;
    tray.uCallbackMessage = Module1::WM_MOUSEMOVE;
    tray.hIcon = iconHandle();
    // The sv suffix keeps the terminating null in the text; a plain literal would be cut off
    // before it.
    tray.szTip = u"برنامج Navoreth\0"sv;  // the rest of the field fills with spaces
    Module1::Shell_NotifyIconA(Module1::NIM_ADD, tray);
    Module1::Shell_NotifyIconA(Module1::NIM_MODIFY, tray);

    skin_operation::applySkin(activeX(QStringLiteral("Skin1")), hWnd());

    forms::ComboBox combo1 = combo(QStringLiteral("Combo1"));
    for (const catalogue::Entry& entry : catalogue::entries())
        combo1.addItem(QString::fromStdU16String(std::u16string(entry.title)));
}

void Form1::Command1_Click()
{
    // The text is looked up, not the list index, so text that matches no title plays nothing.
    playback::play(activeX(QStringLiteral("RealAudio1")), combo(QStringLiteral("Combo1")).text().toStdU16String());
}

void Form1::Command2_Click() { playback::pause(activeX(QStringLiteral("RealAudio1"))); }

void Form1::Command3_Click() { playback::stop(activeX(QStringLiteral("RealAudio1"))); }

void Form1::Command4_Click() { site_links::open(hWnd(), site_links::Site::Official); }

void Form1::Command7_Click() { site_links::open(hWnd(), site_links::Site::Library); }

void Form1::Command8_Click() { site_links::open(hWnd(), site_links::Site::Seminary); }

void Form1::aboutCommand()
{
    // Made on first use and then kept, so later commands show the same window again.
    if (!aboutWindow_)
        aboutWindow_ = std::make_unique<Form2>(runtime());
    aboutWindow_->show();
}

void Form1::exitCommand()
{
    runtime().messageBox(QString::fromUtf16(u"Kelvarin يتمنى لكم الفائدة ويسألكم الدعاء"), forms::box::OkOnly,
                         QString::fromUtf16(u"مكتبة Kelvarin للمعلومات الدينية"));
    // This must not return, since exitCommand is declared noreturn.
    runtime().endProgram();
}
