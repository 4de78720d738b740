// The computation window's current-row panel: every field of the current
// lecturer in a box of its own under its caption, coloured as the list paints
// the row, with the lecturer's name and origin.
#include "ui/hesapla_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/pay/hesapla_texts.h"
#include "core/tables/lecturer_fields.h"
#include "core/tables/panel_colours.h"
#include "ui/controls.h"
#include "ui/hesapla_window_p.h"

namespace ui {

QWidget* TFHesapla::BuildCurrentRowPanel() {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("DBCtrlGrid1Panel"));
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(1);
  grid->setVerticalSpacing(1);
  personLabel_ = MakeLabel(box, "LabelKisi");
  grid->addWidget(personLabel_, 0, 0, 1, 16);
  loadColumnLabel_ = MakeLabel(box, "LabelYukBasligi");
  grid->addWidget(loadColumnLabel_, 0, 16, 1, 16);
  store::Table& table = engine_->LecturerTable();
  const QFontMetrics metrics = fontMetrics();
  for (int i = 0; i < 78; ++i) {
    const std::string& field = core::BoundFields()[static_cast<std::size_t>(i)];
    auto* edit = new BoundEdit(table, field, box);
    edit->setObjectName(QStringLiteral("DBEdit%1").arg(i));
    edit->setReadOnly(true);
    edit->setProperty("tag", i);
    edit->setToolTip(QText(core::FieldCaption(field)));
    dbEdits_[static_cast<std::size_t>(i)] = edit;
  }
  // Whole values, never cut: the 11 digits of an identity number, the 26
  // characters of an IBAN, and names and titles of their full width.
  const auto wide = [&](int index, int characters) {
    dbEdits_[static_cast<std::size_t>(index)]->setMinimumWidth(
        metrics.horizontalAdvance(QString(characters, QLatin1Char('W'))) / 2 +
        metrics.horizontalAdvance(QString(characters, QLatin1Char('0'))) / 2 + 16);
  };
  const auto digits = [&](int index, int characters) {
    dbEdits_[static_cast<std::size_t>(index)]->setMinimumWidth(
        metrics.horizontalAdvance(QStringLiteral("TR") + QString(characters, QLatin1Char('0'))) + 16);
  };
  digits(77, 11);  // VergiKimlikNo
  digits(76, 24);  // Banno: "TR" and 24 digits
  digits(5, 12);   // Bankano
  for (int index : {2, 3, 4}) wide(index, 14);
  wide(1, 5);
  digits(6, 8);  // Matrahi
  // Each box under its caption: identity and bank on the first line, the days
  // of both loads under their day numbers, the totals and amounts last.
  const auto caption = [box](int index) {
    return MakeLabel(box, "", QText(core::FieldCaption(core::BoundFields()[static_cast<std::size_t>(index)])));
  };
  auto* identity = new QGridLayout;
  identity->setHorizontalSpacing(2);
  identity->setVerticalSpacing(1);
  const int head[] = {1, 2, 3, 4, 0, 5, 6, 76, 77};
  for (int k = 0; k < 9; ++k) {
    const int index = head[k];
    identity->addWidget(caption(index), 0, k);
    identity->addWidget(dbEdits_[static_cast<std::size_t>(index)], 1, k);
  }
  identity->setColumnStretch(4, 1);  // the check message takes what is left
  grid->addLayout(identity, 1, 0, 2, 32);
  grid->addWidget(MakeLabel(box, "LabelTeorik", QString::fromUtf8("Teorik")), 4, 0);
  grid->addWidget(MakeLabel(box, "LabelDiger", QString::fromUtf8("Diğer")), 5, 0);
  // A day holds "2+1" at most, or a record's letter and its load.
  const int dayWidth = metrics.horizontalAdvance(QStringLiteral("2+1")) + 10;
  for (int d = 1; d <= 31; ++d) {
    for (int i : {6 + d, 37 + d}) dbEdits_[static_cast<std::size_t>(i)]->setMinimumWidth(dayWidth);
    grid->addWidget(MakeLabel(box, "", QString::number(d)), 3, d, Qt::AlignCenter);
    grid->addWidget(dbEdits_[static_cast<std::size_t>(6 + d)], 4, d);
    grid->addWidget(dbEdits_[static_cast<std::size_t>(37 + d)], 5, d);
  }
  for (int k = 0; k < 7; ++k) {
    const int index = 69 + k;
    grid->addWidget(caption(index), 6, 1 + k * 4, 1, 4);
    grid->addWidget(dbEdits_[static_cast<std::size_t>(index)], 7, 1 + k * 4, 1, 4);
  }
  return box;
}

void TFHesapla::ShowCurrent() {
  const store::Table& table = engine_->LecturerTable();
  const int row = table.Active() ? table.CurrentRow() : -1;
  if (row < 0) {
    personLabel_->clear();
    return;
  }
  const core::RowPaint paint = PaintOfRow(table, row, options_.calendar.AccrualMonth);
  for (int i = 0; i < 78; ++i) {
    SetColours(dbEdits_[static_cast<std::size_t>(i)],
               {{QPalette::Text, ui::ColourOf(core::FontOfControl(i, paint))},
                {QPalette::Base, ColourOf(core::BaseOfControl(i, options_.calendar)).value_or(QColor(255, 255, 255))}});
  }
  const std::string kontrol = table.Text("Kontrol");
  dbEdits_[0]->setToolTip(kontrol != ">" ? QText(kontrol) : QText(core::FieldCaption("Kontrol")));
  personLabel_->setText(QText(core::CurrentPersonText(table.Text("Unvani"), table.Text("Adi"), table.Text("Soyadi"))));
  SetColours(personLabel_, {{QPalette::WindowText, ui::ColourOf(core::RgbOf(paint.header))}});
  const auto origin = core::OriginItemOf(table.Text("NeredenGeliyor"));
  for (std::size_t i = 0; i < originItems_.size(); ++i) {
    originItems_[i]->setChecked(origin && static_cast<std::size_t>(*origin) == i);
  }
}

}  // namespace ui
