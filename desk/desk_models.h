#pragma once
// The models the main window shows (core/desk_grid_models.h), with the
// detail pages of the desk's detail page table.
#include "core/session/desk_grid_models.h"

namespace lingchuan {

struct DeskModels : DeskGridModels {
    DeskModels();
};

}  // namespace lingchuan
