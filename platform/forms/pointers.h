#pragma once
// The mouse pointers a description can name. The arrow with a question mark
// and the slashed circle are drawn here rather than taken from the cursor
// theme, so that they look the same on every machine.

#include "description.h"

#include <QCursor>
#include <QPixmap>

namespace forms {

QPixmap drawHelpPointer();  // the arrow with a question mark; hot spot at the arrow's tip
QPixmap drawNoPointer();    // the slashed circle; hot spot at its centre

// The drawn pointers, made once a QGuiApplication exists.
class Pointers {
public:
    Pointers();
    // Default: the widget's usual pointer (nullopt).
    std::optional<QCursor> cursor(MousePointer pointer) const;

private:
    QCursor help_;
    QCursor no_;
};

}  // namespace forms
