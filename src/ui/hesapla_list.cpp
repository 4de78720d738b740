// The computation window's list: the lecturers' grid over the engine's table,
// each row painted by its verdict and pay, with its print button beside it,
// and the moves of its current row.
#include "ui/hesapla_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>

#include "core/pay/hesapla_texts.h"
#include "core/tables/lecturer_fields.h"
#include "core/tables/panel_colours.h"
#include "ui/hesapla_window_p.h"
#include "ui/table_model.h"

namespace ui {

// The paint of a row of the lecturer list, from the four fields it depends on.
core::RowPaint PaintOfRow(const store::Table& table, int row, int accrualMonth) {
  return core::RowPaintOf(table.RowText(row, "Kontrol"), table.RowText(row, "Matrahi"), table.RowText(row, "Ucret"),
                          table.RowText(row, "Ucretzamli"), accrualMonth);
}

QWidget* TFHesapla::BuildList(QWidget* content) {
  const int accrualMonth = options_.calendar.AccrualMonth;
  model_ = new TableModel(engine_->LecturerTable(), core::LecturerGridColumns(options_.calendar), this);
  model_->SetPainter([this, accrualMonth](const store::Table& table, int row, int column) {
    const std::string& field = model_->Columns()[static_cast<std::size_t>(column)].field;
    return core::LecturerCellColours(field, PaintOfRow(table, row, accrualMonth), options_.calendar);
  });
  model_->SetHint([](const store::Table& table, int row, int column) {
    return column == 4 ? core::VerdictHint(table.RowText(row, "Kontrol")) : std::string();  // the check field
  });
  auto* listSide = new QWidget(content);
  auto* gridRow = new QHBoxLayout(listSide);
  gridRow->setContentsMargins(0, 0, 0, 0);
  grid_ = new TableGrid(model_, listSide);
  grid_->setObjectName(QStringLiteral("DBCtrlGrid1"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->whereToType = [](int) { return std::string(core::kComputationTakesNoTyping); };
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Day captions stand on two lines: the day and its weekday.
  grid_->horizontalHeader()->setMinimumHeight(2 * grid_->fontMetrics().height() + 8);
  grid_->SetMinimumRows(8);
  // A lecturer's staff number and name stay beside his days and totals as they scroll.
  grid_->KeepColumnsInSight(model_->ColumnOf("Soyadi") + 1);
  connect(model_, &TableModel::currentRowChanged, this, [this] { ShowCurrent(); });
  grid_->installEventFilter(this);
  gridRow->addWidget(grid_, 1);
  auto* printTable = Button(listSide, "BitBtn11", "Yazdır");
  printTable->setToolTip(QString::fromUtf8("Yazdır"));
  connect(printTable, &QPushButton::clicked, this, &TFHesapla::BitBtn11Click);
  gridRow->addWidget(printTable, 0, Qt::AlignTop);
  return listSide;
}

int TFHesapla::CurrentRow() const { return model_->CurrentRow(); }

void TFHesapla::GoToRow(int row) {
  if (row >= 0 && row < model_->rowCount()) model_->MoveTo(row);
  ShowCurrent();
}

}  // namespace ui
