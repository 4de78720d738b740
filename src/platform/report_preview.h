// The report preview and report printing: one recorded page at a time on screen, zoomed from 0
// to 500 percent, and the pages sent to a printer, scaled from the page's 96 units an inch to
// the printer's resolution (and down to fit when the printer holds other paper: a page is never
// cut).
#pragma once

#include <QScrollArea>

#include <cstdint>
#include <memory>
#include <vector>

class QPrinter;

namespace platform {

using MetafilePages = std::vector<std::vector<uint8_t>>;

class ReportPreview : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int kMaximumZoom = 500;

  explicit ReportPreview(QWidget* parent = nullptr);
  ~ReportPreview() override;

  // The pages to show; the page number stays where it was when the new set still has it.
  void SetPages(std::shared_ptr<const MetafilePages> pages);
  const MetafilePages& Pages() const;
  int PageCount() const;

  // 1-based; 0 when there is no page. Out-of-range numbers are brought within 1 .. count.
  int PageNumber() const { return page_; }
  void SetPageNumber(int page);
  void NextPage() { SetPageNumber(page_ + 1); }
  void PreviousPage() { SetPageNumber(page_ - 1); }
  void FirstPage() { SetPageNumber(1); }
  void LastPage() { SetPageNumber(PageCount()); }

  // Percent of the page's own size, 0 .. 500.
  int Zoom() const { return zoom_; }
  void SetZoom(int percent);
  // The whole page in the visible area.
  void ZoomToFit();

 signals:
  void pageChanged(int page);
  void zoomChanged(int percent);

 private:
  class PageView;
  void Relayout();

  std::shared_ptr<const MetafilePages> pages_;
  PageView* view_ = nullptr;
  int page_ = 0;
  int zoom_ = 100;
};

// Prints pages first .. last (1-based, both included) as one document on the printer. Each page
// is scaled from 96 units an inch to the printer's resolution, or further down so that it fits
// the paper the printer holds. False when the printer could not be started.
bool PrintMetafilePages(QPrinter& printer, const MetafilePages& pages, int first, int last);

}  // namespace platform
