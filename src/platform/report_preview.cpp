/*
 * Shows recorded report pages one at a time inside a scroll area, and prints page ranges.
 * ReportPreview keeps the shared page set, the 1-based page number and the zoom percent. Every
 * change goes through Relayout, which sizes the inner PageView to the scaled page plus its desk
 * and asks it to repaint. PageView reads its owner's state directly and plays the current page on
 * a translated, scaled painter. PrintMetafilePages uses the same player, scaling each page from 96
 * units an inch to the printer's resolution.
 */
#include "platform/report_preview.h"

#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "platform/metafile_painter.h"

namespace platform {

namespace {

// One shared empty set lets Pages() return a reference even before any pages are set.
const MetafilePages& NoPages() {
  static const MetafilePages none;
  return none;
}

}  // namespace

// The page drawn at the preview's zoom on a grey desk.
class ReportPreview::PageView : public QWidget {
 public:
  explicit PageView(ReportPreview& owner) : QWidget(&owner), owner_(owner) {
    setAutoFillBackground(true);
    QPalette desk = palette();
    desk.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(desk);
  }

  static constexpr int kDesk = 10;  // grey border around the page
  // What the view holds beside the page: the desk on both sides and room for the page's shadow.
  static constexpr int kAround = 2 * kDesk + 4;

  // Empty when the page number is out of range, including 0 with no pages, so nothing is sized or
  // drawn for it.
  QSize PageSize() const {
    const auto& pages = owner_.Pages();
    if (owner_.page_ < 1 || owner_.page_ > static_cast<int>(pages.size())) return {};
    return MetafilePageSize(pages[static_cast<size_t>(owner_.page_ - 1)]);
  }
  // Zoom is a percent, rounded per side: a 794×1123 page at 50 becomes 397×562.
  QSize ScaledPage() const {
    const QSize page = PageSize();
    const double scale = owner_.zoom_ / 100.0;
    return QSize(static_cast<int>(std::lround(page.width() * scale)),
                 static_cast<int>(std::lround(page.height() * scale)));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QSize scaled = ScaledPage();
    // Also covers zoom 0 and no page; a non-empty size means the page index used below is in
    // range.
    if (scaled.isEmpty()) return;
    QPainter painter(this);
    const QRect paper(QPoint(kDesk, kDesk), scaled);
    // The shadow is the page moved 3 pixels right and down, drawn first so the white page covers
    // all but its edge; the 4 in kAround leaves room for it.
    painter.fillRect(paper.translated(3, 3), QColor(0x40, 0x40, 0x40));
    painter.fillRect(paper, Qt::white);
    // Records that reach past the page are kept off the desk.
    painter.setClipRect(paper);
    painter.translate(kDesk, kDesk);
    painter.scale(owner_.zoom_ / 100.0, owner_.zoom_ / 100.0);
    PlayMetafile(painter, owner_.Pages()[static_cast<size_t>(owner_.page_ - 1)]);
  }

 private:
  ReportPreview& owner_;
};

ReportPreview::ReportPreview(QWidget* parent) : QScrollArea(parent) {
  view_ = new PageView(*this);
  setWidget(view_);
  // The view keeps the size Relayout gives it, so a page larger than the viewport scrolls instead
  // of shrinking.
  setWidgetResizable(false);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setFocusPolicy(Qt::StrongFocus);
  Relayout();
}

ReportPreview::~ReportPreview() = default;

const MetafilePages& ReportPreview::Pages() const { return pages_ ? *pages_ : NoPages(); }

int ReportPreview::PageCount() const { return static_cast<int>(Pages().size()); }

void ReportPreview::SetPages(std::shared_ptr<const MetafilePages> pages) {
  pages_ = std::move(pages);
  const int previous = page_;
  // A page number the new set still has is kept; otherwise it is clamped. For example, page 7 with
  // 5 new pages becomes 5, and page 0 becomes 1 once there are pages.
  page_ = PageCount() == 0 ? 0 : std::clamp(page_, 1, PageCount());
  Relayout();
  if (page_ != previous) emit pageChanged(page_);
}

void ReportPreview::SetPageNumber(int page) {
  const int wanted = PageCount() == 0 ? 0 : std::clamp(page, 1, PageCount());
  if (wanted == page_) return;
  page_ = wanted;
  Relayout();
  // A newly chosen page is shown from its top.
  verticalScrollBar()->setValue(0);
  emit pageChanged(page_);
}

void ReportPreview::SetZoom(int percent) {
  // Zoom 0 is accepted and shows only the desk; ZoomToFit never goes below 1.
  const int wanted = std::clamp(percent, 0, kMaximumZoom);
  if (wanted == zoom_) return;
  zoom_ = wanted;
  Relayout();
  emit zoomChanged(zoom_);
}

void ReportPreview::ZoomToFit() {
  const QSize page = view_->PageSize();
  if (page.isEmpty()) return;
  // The room is the viewport less desk and shadow: 800×600 leaves 776×576, and a 794×1123 page
  // then fits at min(0.977, 0.513), zoom 51.
  const QSize room = viewport()->size() - QSize(PageView::kAround, PageView::kAround);
  const double fit =
      std::min(static_cast<double>(room.width()) / page.width(), static_cast<double>(room.height()) / page.height());
  SetZoom(std::max(1, static_cast<int>(std::floor(fit * 100))));
}

void ReportPreview::Relayout() {
  const QSize scaled = view_->ScaledPage();
  view_->resize(scaled.width() + PageView::kAround, scaled.height() + PageView::kAround);
  view_->update();
}

bool PrintMetafilePages(QPrinter& printer, const MetafilePages& pages, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, static_cast<int>(pages.size()));
  if (first > last) return false;
  // The page's margins are the report's own, measured from the paper's edge.
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  // Page units are 1/96 inch, so at 600 dpi each unit is 6.25 device dots.
  const double dotsPerUnit = printer.resolution() / 96.0;
  for (int p = first; p <= last; ++p) {
    // A new sheet is started before every page but the first; a printer that refuses one stops the
    // whole job.
    if (p > first && !printer.newPage()) return false;
    const auto& page = pages[static_cast<size_t>(p - 1)];
    const QSize size = MetafilePageSize(page);
    // A page without a header is skipped, although a sheet has already been started for it when it
    // is not the first.
    if (size.isEmpty()) continue;
    double scale = dotsPerUnit;
    // Only a page larger than the paper is shrunk, by the tighter of the two ratios, so it is
    // never cut; a smaller page keeps its true size and is not enlarged.
    if (size.width() * scale > paper.width() || size.height() * scale > paper.height()) {
      scale = std::min(paper.width() / size.width(), paper.height() / size.height());
    }
    painter.save();
    painter.scale(scale, scale);
    PlayMetafile(painter, page);
    painter.restore();
  }
  return painter.end();
}

}  // namespace platform
