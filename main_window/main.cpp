#include "form1.h"

#include <forms/runtime.h>

#ifdef NAVORETH_HAS_PLAYER
#include <player/register.h>
#endif
#ifdef NAVORETH_HAS_SKIN
#include <skin/register.h>
#endif

int main(int argc, char** argv)
{
    forms::Runtime runtime(argc, argv, QStringLiteral("Navoreth"));
#ifdef NAVORETH_HAS_PLAYER
    player::registerControl(runtime.controls());
#endif
#ifdef NAVORETH_HAS_SKIN
    skin::registerControls(runtime.controls());
#endif
    Form1 form1(runtime);
    return runtime.run([&] { form1.show(); });
}
