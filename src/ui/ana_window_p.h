// What the files of the master-data window share and no other window sees:
// the page numbers and the small makers of the pages' controls.
#pragma once

#include "core/master_data/master_data_pages.h"
#include "core/master_data/pay_rates.h"
#include "core/base/record.h"
#include "store/table.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLayout;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ui {

constexpr int kFirst = static_cast<int>(core::MasterDataPage::First);
constexpr int kInstitution = static_cast<int>(core::MasterDataPage::Institution);
constexpr int kBudget = static_cast<int>(core::MasterDataPage::Budget);
constexpr int kTaxHoliday = static_cast<int>(core::MasterDataPage::TaxHoliday);
constexpr int kLecturers = static_cast<int>(core::MasterDataPage::Lecturers);

void Say(const core::PayRateMessage& message);
void ShowWarningButton(QPushButton* button, const core::WarningButton& state);
// A warning button: hidden until a check puts its message on it.
QPushButton* WarningButton(QWidget* parent, const char* name);
QGroupBox* Group(QWidget* parent, const char* name, const char* caption);
QRadioButton* Radio(QGroupBox* box, QButtonGroup* group, QLayout* layout, const char* caption, int id);
QComboBox* Combo(QWidget* parent, const char* name);
// The master-data record of the working file; empty while none is open.
core::Record MasterRecord(const store::Table& anaveriler);

}  // namespace ui
