#include "form1.h"

#include "catalogue.h"
#include "playback_commands.h"

Form1::Form1(forms::Runtime& runtime) : forms::Form(runtime, QStringLiteral("Form1"))
{
    onLoad([this] { Form_Load(); });
    onClick(QStringLiteral("Command1"), [this] { Command1_Click(); });
    onClick(QStringLiteral("Command2"), [this] { Command2_Click(); });
    onClick(QStringLiteral("Command3"), [this] { Command3_Click(); });
}

void Form1::Form_Load()
{
    // Start-up: the notification-area icon and the skin come here, before
    // the list is filled.
    forms::ComboBox combo1 = combo(QStringLiteral("Combo1"));
    for (const catalogue::Entry& entry : catalogue::entries())
        combo1.addItem(QString::fromStdU16String(std::u16string(entry.title)));
}

void Form1::Command1_Click()
{
    playback::play(activeX(QStringLiteral("RealAudio1")), combo(QStringLiteral("Combo1")).text().toStdU16String());
}

void Form1::Command2_Click() { playback::pause(activeX(QStringLiteral("RealAudio1"))); }

void Form1::Command3_Click() { playback::stop(activeX(QStringLiteral("RealAudio1"))); }
