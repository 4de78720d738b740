// The panel in which the clerk picks, for the new row of a list, a lecturer of
// the register: the surname searched for, the register in surname order from
// the first lecturer whose surname begins with it, and "Ekle" and "Vazgeç".
// It floats over the list next to the new row and can be dragged away.
#pragma once

#include <QGroupBox>

#include <optional>
#include <string>

#include "core/base/record.h"

class QLabel;
class QPoint;

namespace store {
class Table;
}

namespace ui {

class TableGrid;
class TableModel;

class RegisterPickPanel : public QGroupBox {
  Q_OBJECT
 public:
  // hocalar is the register opened read only by surname; the origin column
  // carries originCaption.
  RegisterPickPanel(store::Table& hocalar, const std::string& originCaption, QWidget* host);

  // Shows the panel at `at` with the register on the first surname that
  // begins with text (Turkish capitals).
  void Search(const std::string& text, const QPoint& at);
  // The register row under the cursor; nothing when the register is empty.
  std::optional<core::Record> Picked() const;
  TableGrid* Grid() const { return grid_; }

 signals:
  void addClicked();     // "Ekle", Enter or a double click in the register
  void cancelClicked();  // "Vazgeç" or Esc

 private:
  store::Table& hocalar_;
  QLabel* searched_ = nullptr;
  TableModel* model_ = nullptr;
  TableGrid* grid_ = nullptr;
};

}  // namespace ui
