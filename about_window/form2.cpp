/*
 * Applies the skin when the About window loads and opens the official site from its picture,
 * through handlers wired in the constructor.
 */
#include "form2.h"

#include <apply_skin.h>
#include <site_links.h>

Form2::Form2(forms::Runtime& runtime) : forms::Form(runtime, QStringLiteral("Form2"))
{
    onLoad([this] { Form_Load(); });
    onClick(QStringLiteral("Pictuer1"), [this] { Pictuer1_Click(); });
}

void Form2::Form_Load() { skin_operation::applySkin(activeX(QStringLiteral("Skin1")), hWnd()); }

void Form2::Pictuer1_Click() { site_links::open(hWnd(), site_links::Site::Official); }
