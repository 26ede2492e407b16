#pragma once
// The button pane under the name the toolkit core gave it first.

#include "lib/qv-managednsview/view/qv_button_pane.h"

namespace brivane {

using QVManagedStackView = QVButtonPane;

}  // namespace brivane
