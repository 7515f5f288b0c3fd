#pragma once
// Builds a form's window and all its controls from its description, in
// stored order. Any fault throws before the window is returned, so no
// half-built window is ever shown.

#include "activex.h"
#include "description.h"
#include "form_window.h"
#include "pointers.h"

#include <memory>

namespace forms {

std::unique_ptr<FormWindow> buildWindow(const FormDescription& description, const QString& source,
                                        const ActiveXRegistry& registry, const Pointers& pointers);

}  // namespace forms
