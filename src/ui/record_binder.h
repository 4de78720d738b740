// The controls of a record that are no line edits: tick boxes, radio groups
// and combos, each showing a field of the table's current row. It only shows;
// the window that owns the controls writes their clicks through the engine's
// rules and then shows the row again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/table.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace ui {

class RecordBinder {
 public:
  explicit RecordBinder(store::Table& table);
  void Check(QCheckBox* box, std::string field) { checks_.push_back({box, std::move(field)}); }
  // Button id i shows values[i].
  void Choice(QButtonGroup* group, std::string field, std::vector<std::string> values) {
    choices_.push_back({group, std::move(field), std::move(values)});
  }
  void Combo(QComboBox* combo, std::string field) { combos_.push_back({combo, std::move(field)}); }

  void Show();

 private:
  struct ChoiceBinding {
    QButtonGroup* group;
    std::string field;
    std::vector<std::string> values;
  };
  store::Table& table_;
  std::vector<std::pair<QCheckBox*, std::string>> checks_;
  std::vector<ChoiceBinding> choices_;
  std::vector<std::pair<QComboBox*, std::string>> combos_;
  std::vector<store::Listening> listening_;
};

}  // namespace ui
