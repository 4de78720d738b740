// What the files of the computation window share and no other window sees:
// the paint of a lecturer's row and the small makers of its controls.
#pragma once

#include <QColor>

#include <optional>

#include "core/base/rgb.h"
#include "core/tables/panel_colours.h"
#include "store/table.h"

class QPushButton;
class QWidget;

namespace ui {

std::optional<QColor> ColourOf(const std::optional<core::Rgb>& c);
core::RowPaint PaintOfRow(const store::Table& table, int row, int accrualMonth);
QPushButton* Button(QWidget* parent, const char* name, const char* caption);

}  // namespace ui
