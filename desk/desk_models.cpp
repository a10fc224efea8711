/*
 * Gives the desk's grid models the caption of each detail page, in table order.
 */
#include "desk/desk_models.h"

#include "desk/detail_page_table.h"

namespace lingchuan {

DeskModels::DeskModels() : DeskGridModels(DetailPageCaptions()) {}

}  // namespace lingchuan
