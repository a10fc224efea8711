#pragma once
// The tables of the member dialogs, one function per dialog (the catalog
// maps kinds to them).
#include "core/dialogs/dialog_spec.h"

namespace lingchuan {

}  // namespace lingchuan
