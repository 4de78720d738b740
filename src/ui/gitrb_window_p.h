// What the files of the duty/leave window share and no other window sees:
// the indexes of the current-row panel's boxes.
#pragma once

namespace ui {

constexpr int kSurnameEdit = 3;
constexpr int kFirstLoadEdit = 5;

}  // namespace ui
