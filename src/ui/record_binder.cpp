/*
 * Copies the table's current row into the bound tick boxes, radio groups and combos each time the
 * row changes. Each control's signals are blocked while its value is set, so showing a row never
 * reads as a click.
 */
#include "ui/record_binder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include "ui/controls.h"

namespace ui {

RecordBinder::RecordBinder(store::Table& table) : table_(table) {
  listening_ = FollowCurrentRow(table_, [this] { Show(); });
}

void RecordBinder::Show() {
  // A closed or empty table leaves every control showing what it showed before.
  if (!table_.Active() || table_.IsEmpty()) return;
  for (const auto& [box, field] : checks_) {
    const QSignalBlocker quiet(box);
    box->setChecked(table_.AsBoolean(field));
  }
  for (const auto& choice : choices_) {
    const std::string value = table_.Text(choice.field);
    const QSignalBlocker quiet(choice.group);
    bool found = false;
    for (std::size_t i = 0; i < choice.values.size(); ++i) {
      if (choice.values[i] != value) continue;
      choice.group->button(static_cast<int>(i))->setChecked(true);
      found = true;
    }
    if (!found) {
      // Nothing chosen shows as nothing chosen, as the checks expect it.
      choice.group->setExclusive(false);
      for (QAbstractButton* button : choice.group->buttons()) button->setChecked(false);
      choice.group->setExclusive(true);
    }
  }
  for (const auto& [combo, field] : combos_) {
    const QSignalBlocker quiet(combo);
    const QString text = QText(table_.Text(field));
    // A value not in the combo's list still shows when the combo is editable. Otherwise nothing is
    // selected (index -1) rather than a wrong entry.
    const int index = combo->findText(text);
    if (index >= 0) {
      combo->setCurrentIndex(index);
    } else if (combo->isEditable()) {
      combo->setEditText(text);
    } else {
      combo->setCurrentIndex(-1);
    }
  }
}

}  // namespace ui
