/*
 * Builds a floating, draggable group box over a read-only register grid. Search moves the
 * register's cursor to the typed surname and shows the panel at a given point. Enter, a double
 * click or "Ekle" emit addClicked, while Esc or "Vazgeç" emit cancelClicked. The owner then reads
 * Picked, which is the row under the register's cursor.
 */
#include "ui/register_pick_panel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <exception>
#include <string>

#include "core/lists/initial_load_list.h"
#include "store/table.h"
#include "ui/controls.h"
#include "ui/table_model.h"

namespace ui {

RegisterPickPanel::RegisterPickPanel(store::Table& hocalar, const std::string& originCaption, QWidget* host)
    : QGroupBox(QString::fromUtf8(" Öğretim elemanı bilgileri "), host), hocalar_(hocalar) {
  setObjectName(QStringLiteral("GroupBox2"));
  setAutoFillBackground(true);  // it floats over the list
  MakeDraggable(this);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("Aranan:"), this), 0, 0);
  searched_ = MakeLabel(this, "LabelAranan");
  layout->addWidget(searched_, 0, 1);
  layout->addWidget(new QLabel(QString::fromUtf8("Gri pencereyi sürükleyebilirsiniz"), this), 0, 2, 1, 2);
  model_ = new TableModel(hocalar_, core::RegisterPickColumns(originCaption), this);
  grid_ = new TableGrid(model_, this);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->whereToType = [](int) { return std::string(core::kPickBySurname); };
  connect(grid_, &QTableView::doubleClicked, this, &RegisterPickPanel::addClicked);
  // Return and Enter act as "Ekle" and Esc as "Vazgeç". Any other key returns false and goes on to
  // the grid.
  OnKeyPress(grid_, [this](QKeyEvent& key) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
      emit addClicked();
      return true;
    }
    if (key.key() == Qt::Key_Escape) {
      emit cancelClicked();
      return true;
    }
    return false;
  });
  layout->addWidget(grid_, 1, 0, 1, 4);
  auto* add = MakeButton(this, "BitBtn9", QString::fromUtf8("Ekle"), QString::fromUtf8("Seçili kişi listeye eklenir"));
  auto* cancel =
      MakeButton(this, "BitBtn10", QString::fromUtf8("Vazgeç"), QString::fromUtf8("Yeni satırdan vazgeçilir"));
  connect(add, &QPushButton::clicked, this, &RegisterPickPanel::addClicked);
  connect(cancel, &QPushButton::clicked, this, &RegisterPickPanel::cancelClicked);
  layout->addWidget(add, 2, 0, 1, 2);
  layout->addWidget(cancel, 2, 2, 1, 2);
  resize(640, 300);
  hide();
}

void RegisterPickPanel::Search(const std::string& text, const QPoint& at) {
  try {
    // Nothing is located when the register is closed or the text is empty. A store failure is
    // shown in a box, and the panel still opens at `at` with the searched text.
    if (hocalar_.Active() && !text.empty()) hocalar_.Locate("Soyadi", text, {true, false});
  } catch (const std::exception& failure) {
    ShowStoreFailure(failure);
  }
  searched_->setText(QText(text));
  move(at);
  show();
  raise();
  // Next to the new row, low in the window, it may reach past the bottom
  // edge of a small screen: the window scrolls to show it whole, its "Ekle"
  // and "Vazgeç" with it.
  for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
    // Only the nearest scroll area up the parent chain scrolls, with no horizontal margin and 8
    // pixels vertically.
    if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
      scroll->ensureWidgetVisible(this, 0, 8);
      break;
    }
  }
}

std::optional<core::Record> RegisterPickPanel::Picked() const {
  // Otherwise the row is read wherever the cursor stands, as Search or the clerk's moves in the
  // grid left it.
  if (!hocalar_.Active() || hocalar_.IsEmpty()) return std::nullopt;
  return core::Record::FromTable(hocalar_);
}

}  // namespace ui
