/*
 * Shows the check list for duty, leave, make-up, sick-report and other records, with five kind
 * counters in a row. The first window constructed becomes the one Instance returns until it is
 * destroyed, and a clicked key is turned into an ordering key and passed to the locateRecord
 * callback.
 */
#include "ui/hata_uyari.h"

#include <QLabel>

#include <iterator>
#include <utility>

namespace ui {

namespace {
TfHataUyari* gInstance = nullptr;
}

TfHataUyari::TfHataUyari(QWidget* parent) : CheckListWindow("Sıra-Sicil", kHeading, kDashes, parent) {
  setObjectName(QStringLiteral("fHataUyari"));
  const std::pair<const char*, const char*> kinds[] = {
      {"Görev:", "Label2"}, {"İzin:", "Label4"}, {"Telafi:", "Label6"}, {"Rapor:", "Label8"}, {"Başka:", "Label10"}};
  int x = 6;
  for (std::size_t i = 0; i < std::size(kindCounters_); ++i) {
    kindCounters_[i] = AddCounter(kinds[i].first, kinds[i].second, x, 26, 3);
    // Each counter starts 6 pixels right of the previous one's right edge.
    x = kindCounters_[i]->geometry().right() + 6;
  }
  move(40, 40);
  if (!gInstance) gInstance = this;
}

TfHataUyari::~TfHataUyari() {
  if (gInstance == this) gInstance = nullptr;
}

TfHataUyari* TfHataUyari::Instance() { return gInstance; }

void TfHataUyari::SetKindCounts(int duty, int leave, int makeUp, int sickReport, int other) {
  const int counts[5] = {duty, leave, makeUp, sickReport, other};
  for (int i = 0; i < 5; ++i) kindCounters_[i]->setText(QString::number(counts[i]));
}

void TfHataUyari::LocateKey(const std::string& key) {
  const std::string orderKey = core::OrderKeyOfKey(key);
  // Does nothing when the key yields no ordering key or no callback is set.
  if (!orderKey.empty() && locateRecord) locateRecord(orderKey);
}

void TfHataUyari::showEvent(QShowEvent* event) {
  // Each showing places the window here, overriding the constructor's position.
  move(5, 370);
  CheckListWindow::showEvent(event);
}

}  // namespace ui
