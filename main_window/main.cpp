/*
 * Registers the player and skin controls with the runtime before Form1 is built, then runs the
 * program, showing Form1.
 */
#include "form1.h"

#include <forms/runtime.h>
#include <player/register.h>
#include <skin/register.h>

int main(int argc, char** argv)
{
    forms::Runtime runtime(argc, argv, QStringLiteral("Navoreth"));
    player::registerControl(runtime.controls());
    skin::registerControls(runtime.controls());
    Form1 form1(runtime);
    return runtime.run([&] { form1.show(); });
}
