// The master-data window `TFAna`: the month's working file, teaching type,
// origins, load type, rates and their preview; the institution and its
// signatories; the budget month and year with its day list; tax brackets,
// stamp tax, holidays and exam weeks; and the lecturer register. Its controls
// are bound to the main window's master-data record (`anaveriler`); the
// register is its own table (`Hocalar`). Every rule it shows is the engine's
// (core/master_data_pages, pay_rates, holiday_file, signatories,
// working_files, lecturer_register). The class is one; its member functions
// live in one file per page: ana_window.cpp (creation, page switch, closing),
// ana_file_page.cpp, ana_institution_page.cpp, ana_budget_page.cpp,
// ana_tax_holiday_page.cpp and ana_register_page.cpp.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/master_data/pay_rates.h"
#include "store/table.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace ui {

class BoundEdit;
class TableGrid;
class TableModel;
class RecordBinder;

class TFAna : public QDialog {
  Q_OBJECT
 public:
  // What "VRÜBS den oku" opens once the clerk has agreed: the lecturer import
  // over the register table, shown modally over owner. The program sets it
  // when it starts; until then the button stops after its question.
  using LecturerImportOpener = std::function<void(store::Table& hocalar, const std::string& workFolder,
                                                  const std::string& budgetYear, QWidget* owner)>;
  static LecturerImportOpener& DefaultLecturerImportOpener();
  LecturerImportOpener openLecturerImport;

  // The switch onto another working file: the main window's, when there is
  // one; otherwise the engine's own on the shared tables.
  std::function<int()> switchWorkingFile;

  explicit TFAna(std::string programHome, QWidget* parent = nullptr);
  ~TFAna() override;

  // The window of the run: made at the first "-Ana veriler", shown modally
  // over owner at every press and kept when it closes.
  static void ShowModal(QWidget* owner, const std::string& programHome);
  static TFAna* Instance();

  // The register table (`Hocalar` of "hocalar.mdb"), open while the window shows.
  store::Table& Table1() { return hocalar_; }

  // Whether the clerk may change the register ("Veri girişi" is "Açık").
  bool DataEntryOpen() const;
  int ActivePage() const;
  void SetActivePage(int page);

 public slots:
  void BitBtn1Click();  // "Çık"
  void BitBtn3Click();  // "AÇ": open or create the working file of the combo
  void BitBtn4Click();  // "Arşivle"
  void DBEdit35Exit();  // the rate check and its preview
  void DBEdit36Change();
  void DBRadioGroup2Click();
  void DBEdit41Exit();  // stamp tax
  void DenetleClick();  // "Denetle-hata belirle"
  void SilClick();      // "Aktif satırı sil"
  void VrubsClick();    // "VRÜBS den oku"
  void YazdirClick();   // print the register
  void BulClick();      // "BUL"
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The frame (ana_window.cpp): creation, page switch, closing, and what the
  // pages share.
  void FormCreate();
  void FormShow();
  void FitToScreen();
  bool CloseQuery();
  QWidget* BuildAboutPage();
  BoundEdit* Edit(QWidget* parent, const char* name, const char* field, bool readOnly = false);
  void PageChanged(int page);
  void PageLeft(int page);
  void PageShown(int page);
  void PostMaster();
  void RefreshHeader();
  void RefreshControls();
  void ApplyErrorFlag();
  void ShowMessages(const std::vector<core::PayRateMessage>& messages);

  // The first page (ana_file_page.cpp).
  QWidget* BuildFirstPage();
  // The events the window watches on the controls of a page: a value when the
  // page answers the event (true: it goes no further), none when it goes on.
  std::optional<bool> FirstPageEvent(QObject* watched, QEvent* event);
  bool FileOpen() const;
  void ShowPreview(bool shown);
  void AfterOpening();
  void LoadTypeCheck();
  void TeachingTypeClicked(int item);
  void OriginClicked();

  // The institution page (ana_institution_page.cpp).
  QWidget* BuildInstitutionPage();
  void ApplyInstitutionPresets();
  void TermClicked();
  void TeachingYearClicked();
  void TeachingYearChanged();

  // The budget page (ana_budget_page.cpp).
  QWidget* BuildBudgetPage();
  void MonthStep(int position);
  void YearStep(int position);
  void RebuildDayList();
  void ShowClock();

  // The tax and holiday page (ana_tax_holiday_page.cpp).
  QWidget* BuildTaxHolidayPage();
  void CheckHolidayPeriods(bool beep);
  // The bracket check, once the focus left the table from the box left.
  void CheckBracketTable(QWidget* left);

  // The register page (ana_register_page.cpp).
  QWidget* BuildLecturerPage();
  std::optional<bool> LecturerPageEvent(QObject* watched, QEvent* event);
  void SetDataEntry(bool open);
  void SetOrder(bool byStaffNumber);
  void OpenRegister();
  void LecturerPageShown();
  bool RegisterKey(QKeyEvent* event);
  void RegisterColumnChanged(int previousColumn, int column);
  void RegisterMenu(int column, const QPoint& at);
  void BeforeRegisterPost();
  void ShowRecordCount();

  std::string programHome_;
  store::Table& anaveriler_;
  store::Table hocalar_;
  std::vector<store::Listening> listening_;
  core::PayParameterChecks checks_;
  bool dataEntryOpened_ = false;
  bool closing_ = false;
  bool fitted_ = false;
  // The bracket boxes are checked as one table, once the focus leaves it,
  // and never again while their own message is showing.
  QWidget* bracketTable_ = nullptr;
  bool checkingBrackets_ = false;
  int currentPage_ = 0;
  int teachingTypeItem_ = -1;

  std::vector<BoundEdit*> boundEdits_;
  std::unique_ptr<RecordBinder> binder_;

  QScrollArea* scroll_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QLabel* header_ = nullptr;
  QTimer* clock_ = nullptr;

  // first page
  QComboBox* fileCombo_ = nullptr;
  QWidget* preview_ = nullptr;
  QLabel* previewCaption_ = nullptr;
  QLabel* previewCount_ = nullptr;
  TableModel* previewModel_ = nullptr;
  TableGrid* previewGrid_ = nullptr;
  QButtonGroup* teachingType_ = nullptr;
  std::array<QCheckBox*, 5> origins_{};
  QButtonGroup* loadType_ = nullptr;
  QPushButton* coefficientButton_ = nullptr;
  QPushButton* outsideCityButton_ = nullptr;
  QPushButton* secondTeachingButton_ = nullptr;
  QPushButton* summerSchoolButton_ = nullptr;
  QPushButton* teachingTypeButton_ = nullptr;
  QPushButton* surchargeButton_ = nullptr;
  std::array<QLineEdit*, core::kPreviewRateCount> preview20_{};

  // institution page
  QComboBox* faculty_ = nullptr;
  QComboBox* term_ = nullptr;
  QComboBox* teachingYear_ = nullptr;
  std::array<QComboBox*, 3> signatories_{};
  QLabel* yearWarning_ = nullptr;
  QLabel* termWarning_ = nullptr;

  // budget page
  BoundEdit* monthEdit_ = nullptr;
  BoundEdit* yearEdit_ = nullptr;
  QSpinBox* monthUpDown_ = nullptr;
  QSpinBox* yearUpDown_ = nullptr;
  QLineEdit* firstDay_ = nullptr;
  QLineEdit* lastDay_ = nullptr;
  QLabel* monthLabel_ = nullptr;
  QLabel* titleLabel_ = nullptr;
  QLabel* monthWarning_ = nullptr;
  QLabel* yearDiffers_ = nullptr;
  QListWidget* dayList_ = nullptr;
  std::array<QLabel*, 6> clockLabels_{};

  // tax/holiday page
  BoundEdit* stampTax_ = nullptr;
  QPushButton* stampTaxButton_ = nullptr;
  std::array<QLabel*, 7> periodLabels_{};
  std::array<QPushButton*, 7> periodMarkers_{};
  BoundEdit* firstRamazanDate_ = nullptr;

  // lecturer page
  QButtonGroup* dataEntry_ = nullptr;
  QButtonGroup* order_ = nullptr;
  QButtonGroup* insertAt_ = nullptr;
  BoundEdit* search_ = nullptr;
  QLabel* recordCount_ = nullptr;
  QProgressBar* progress_ = nullptr;
  TableModel* registerModel_ = nullptr;
  TableGrid* registerGrid_ = nullptr;
  QMenu* titleMenu_ = nullptr;
  QMenu* originMenu_ = nullptr;
  int registerColumn_ = 0;
};

}  // namespace ui
