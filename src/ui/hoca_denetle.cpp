/*
 * Registers the first lecturer check list as the one Instance returns, and turns a clicked line's
 * key into a register lookup and, while the import window shows, a selection in the import grid.
 */
#include "ui/hoca_denetle.h"

namespace ui {

namespace {
TFHocaDenetle* gInstance = nullptr;
}

TFHocaDenetle::TFHocaDenetle(QWidget* parent) : CheckListWindow("Sicil no", kHeading, kDashes, parent) {
  setObjectName(QStringLiteral("FHocaDenetle"));
  move(40, 450);
  // Later windows never replace the first; the destructor clears it only for that one.
  if (!gInstance) gInstance = this;
}

TFHocaDenetle::~TFHocaDenetle() {
  if (gInstance == this) gInstance = nullptr;
}

TFHocaDenetle* TFHocaDenetle::Instance() { return gInstance; }

void TFHocaDenetle::LocateKey(const std::string& key) {
  const std::string staffNumber = core::StaffNumberOfKey(key);
  if (!staffNumber.empty() && locateLecturer) locateLecturer(staffNumber);
  if (importWindowShowing && importWindowShowing()) {
    if (const auto row = core::ImportRowOfKey(key); row && selectImportRow) selectImportRow(*row);
  }
}

}  // namespace ui
