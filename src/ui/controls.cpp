/*
 * Small widget helpers shared by the windows: event filters that answer keys in lists, drag
 * panels, route key presses and run a surname search, plus builders for buttons, labels, problem
 * tables, scrolling content and progress bars. Each filter is made a child of the object it
 * watches and is installed on it, so it lives and dies with that object. A wrapping label caches
 * its heights per width, and one application-wide filter lays out every pending layout before a
 * window is drawn. The window helpers shrink and move a window into the screen's free area, or
 * keep it minimised while a task runs.
 */
#include "ui/controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QSplitter>
#include <QVBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <utility>

#include "core/base/message_box.h"
#include "core/base/text_routines.h"

namespace ui {

namespace {

// Answers a key that would type into a list that takes no typing.
class WhereToType : public QObject {
 public:
  WhereToType(QObject* list, std::string said) : QObject(list), said_(std::move(said)) {}

 protected:
  // Only a key press that would type or paste is answered; arrows, Enter and the like pass on to
  // the list. Returning true eats the key, so the list never sees it.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!TypesText(*key) && !key->matches(QKeySequence::Paste)) return false;
    core::TurkishMessageBox(said_, "UYARI:", "TamamUyarı1");
    return true;
  }

 private:
  std::string said_;
};

// Drags its panel while the left button is held on it.
class PanelDragger : public QObject {
 public:
  explicit PanelDragger(QWidget* panel) : QObject(panel), panel_(panel) {}

 protected:
  // offset_ is where the press fell, in the panel's own coordinates; on each move the cursor minus
  // that offset, mapped to the parent, is the panel's new place. Pressed at (10, 5) and moved to
  // (30, 5), the panel goes 20 pixels right, so the grabbed point stays under the cursor.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        dragging_ = true;
        offset_ = mouse->position().toPoint();
        panel_->raise();
        return true;
      }
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A move without the left button held, or without a press this filter took, goes on to the
        // panel.
        if (!dragging_ || !(mouse->buttons() & Qt::LeftButton)) return false;
        panel_->move(panel_->mapToParent(mouse->position().toPoint() - offset_));
        return true;
      }
      case QEvent::MouseButtonRelease:
        // A release is eaten only when the press before it was.
        if (!dragging_) return false;
        dragging_ = false;
        return true;
      default: return false;
    }
  }

 private:
  QWidget* panel_;
  bool dragging_ = false;
  QPoint offset_;
};

class KeyHandler : public QObject {
 public:
  KeyHandler(QObject* target, std::function<bool(QKeyEvent&)> handler)
      : QObject(target), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The handler sees only key presses and decides alone: true eats the key, false lets the
    // target have it.
    return event->type() == QEvent::KeyPress && handler_(*static_cast<QKeyEvent*>(event));
  }

 private:
  std::function<bool(QKeyEvent&)> handler_;
};

class SurnameSearch : public QObject {
 public:
  SurnameSearch(QLineEdit* edit, std::function<void()> find, bool findAsTyped)
      : QObject(edit), edit_(edit), find_(std::move(find)), findAsTyped_(findAsTyped) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter and Return search at once and are eaten, so they never reach the window's default
        // button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
          find_();
          return true;
        }
        const QString text = key->text();
        // Keys with no text (Shift, arrows) and control characters such as Backspace go on to the
        // edit.
        if (text.isEmpty() || !text.at(0).isPrint()) return false;
        // A printable key is inserted by the filter itself, upper-cased through
        // core::TurkishUpCaseChar, so the edit never takes the key as it was typed.
        edit_->insert(QText(core::TurkishUpCaseChar(StdText(text))));
        if (findAsTyped_) find_();
        return true;
      }
      case QEvent::MouseButtonDblClick: find_(); return true;
      // The text is left selected after a click, so the next key typed replaces the whole search;
      // returning false lets the edit handle the release as well.
      case QEvent::MouseButtonRelease: edit_->selectAll(); return false;
      default: return false;
    }
  }

 private:
  QLineEdit* edit_;
  std::function<void()> find_;
  bool findAsTyped_;
};

}  // namespace

void MakeDraggable(QWidget* panel) { panel->installEventFilter(new PanelDragger(panel)); }

QSplitter* MakeListBesidePanel(QWidget* list, QWidget* panel, const char* name) {
  // The splitter takes the list's parent, and the list gets stretch 1, so any width the splitter
  // gains goes to the list; the panel starts hidden.
  auto* splitter = new QSplitter(Qt::Horizontal, list->parentWidget());
  splitter->setObjectName(QString::fromUtf8(name));
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(list);
  splitter->addWidget(panel);
  splitter->setStretchFactor(0, 1);
  panel->hide();
  return splitter;
}

void ShowBesideList(QSplitter* splitter, QWidget* panel, bool shown) {
  // Asking for the state the panel is already in does nothing, so a width the clerk dragged is
  // kept.
  if (shown == !panel->isHidden()) return;
  panel->setVisible(shown);
  if (!shown) return;
  // The panel gets a third of the width, at least its minimum. A 900-pixel splitter with a
  // 200-pixel minimum gives {600, 300}; a 450-pixel one is taken as 600 wide and gives {400, 200}.
  const int width = std::max(splitter->width(), 3 * panel->minimumSizeHint().width());
  const int side = std::max(width / 3, panel->minimumSizeHint().width());
  splitter->setSizes({width - side, side});
}

void OnKeyPress(QWidget* target, std::function<bool(QKeyEvent&)> handler) {
  target->installEventFilter(new KeyHandler(target, std::move(handler)));
}

void MakeSurnameSearch(QLineEdit* edit, std::function<void()> find, bool findAsTyped) {
  edit->installEventFilter(new SurnameSearch(edit, std::move(find), findAsTyped));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setAutoDefault(false);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

namespace {

class WrappingLabel : public QLabel {
 public:
  WrappingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

  int heightForWidth(int width) const override {
    const Measured now{text(), margin(), indent(), alignment()};
    // The cache is dropped when text, margin, indent or alignment differ from those last measured;
    // changeEvent drops it on font, style, contents-rect or direction changes.
    if (now != measured_) {
      heights_.clear();
      measured_ = now;
    }
    for (const auto& [known, height] : heights_) {
      if (known == width) return height;
    }
    // A layout tries a handful of widths; more than that is a window being
    // resized, where the oldest width is the least likely to come back.
    constexpr std::size_t kWidthsKept = 8;
    // New widths are appended, so the front entry is the oldest and goes first once eight widths
    // are kept.
    if (heights_.size() == kWidthsKept) heights_.erase(heights_.begin());
    const int height = QLabel::heightForWidth(width);
    heights_.emplace_back(width, height);
    return height;
  }

 protected:
  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    switch (event->type()) {
      case QEvent::FontChange:
      case QEvent::StyleChange:
      case QEvent::ContentsRectChange:
      case QEvent::LayoutDirectionChange: heights_.clear(); break;
      default: break;
    }
  }

 private:
  // What the heights depend on that changes without an event.
  struct Measured {
    QString text;
    int margin = 0;
    int indent = -1;
    Qt::Alignment alignment;
    bool operator==(const Measured&) const = default;
  };
  mutable Measured measured_;
  mutable std::vector<std::pair<int, int>> heights_;
};

}  // namespace

QLabel* MakeWrappingLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new WrappingLabel(text, parent);
  label->setObjectName(QString::fromUtf8(name));
  return label;
}

QVBoxLayout* MakeScrollingContent(QDialog* window, QScrollArea*& scroll, const char* scrollName) {
  auto* outer = new QVBoxLayout(window);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll = new QScrollArea(window);
  scroll->setObjectName(QString::fromUtf8(scrollName));
  // The content is resized with the scroll area, so it widens to the viewport and scrolls only
  // vertically once taller; the caller fills the returned layout.
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("Content"));
  auto* layout = new QVBoxLayout(content);
  scroll->setWidget(content);
  return layout;
}

QProgressBar* MakeProgressBar(QWidget* parent) {
  auto* progress = new QProgressBar(parent);
  progress->setObjectName(QStringLiteral("ProgressBar1"));
  progress->setTextVisible(false);
  progress->hide();
  return progress;
}

core::RecalculationProgress PacedProgress(core::RecalculationProgress progress) {
  constexpr qint64 kRepaintMs = 50;
  auto since = std::make_shared<QElapsedTimer>();
  core::RecalculationProgress paced;
  // begin invalidates the shared timer, so the first step after it always gets through.
  paced.begin = [since, begin = std::move(progress.begin)](int maximum) {
    since->invalidate();
    if (begin) begin(maximum);
  };
  // A step is passed on at most once per 50 ms. Steps at 0, 10 and 60 ms: the first passes and
  // starts the timer, 10 is dropped, 60 passes. Missing begin or step callbacks are tolerated.
  paced.step = [since, step = std::move(progress.step)](int position) {
    if (since->isValid() && since->elapsed() < kRepaintMs) return;
    since->start();
    if (step) step(position);
  };
  paced.end = std::move(progress.end);
  return paced;
}

QTableWidget* MakeProblemTable(QWidget* parent, const char* keyTitle, const char* messageTitle, int keyWidth) {
  auto* table = new QTableWidget(0, 2, parent);
  table->setObjectName(QStringLiteral("ValueListEditor1"));
  table->setHorizontalHeaderLabels({QString::fromUtf8(keyTitle), QString::fromUtf8(messageTitle)});
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->horizontalHeader()->setStretchLastSection(true);
  table->setColumnWidth(0, keyWidth);
  return table;
}

void FillProblemTable(QTableWidget* table, const std::vector<core::CheckListLine>& lines, std::string_view hintGap) {
  // Each cell gets a new item, replacing any from an earlier fill; key and message of a line carry
  // the same hint.
  table->setRowCount(static_cast<int>(lines.size()));
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const core::CheckListLine& line = lines[static_cast<std::size_t>(i)];
    const QString hint = QText(core::CheckListHint(line, hintGap));
    for (int column = 0; column < 2; ++column) {
      auto* item = new QTableWidgetItem(QText(column == 0 ? line.key : line.message));
      item->setToolTip(hint);
      table->setItem(i, column, item);
    }
  }
}

void SayWhereToType(QAbstractItemView* list, std::string said) {
  list->installEventFilter(new WhereToType(list, std::move(said)));
}

void KeepLabelsWhole(QWidget* root) {
  // findChildren searches the whole tree, so labels nested in groups and pages get a minimum
  // height too.
  for (QLabel* label : root->findChildren<QLabel*>()) label->setMinimumHeight(label->fontMetrics().height() + 4);
}

namespace {

// Counts the layout requests the application delivers while it is installed.
class LayoutRequestCount : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++count;
    return false;
  }
};

// Every layout waiting to be laid out, laid out. A layout laid out asks the
// one around it to follow, a round of the event loop later.
void LayOutNow() {
  // The counting filter lives on the stack and is removed before returning.
  LayoutRequestCount delivered;
  qApp->installEventFilter(&delivered);
  // Each round delivers the posted layout requests, which may post requests for the layouts around
  // them; it stops after a round that delivered none, or after 32 rounds at most.
  for (int round = 0; round < 32; ++round) {
    const int before = delivered.count;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (delivered.count == before) break;
  }
  qApp->removeEventFilter(&delivered);
}

// A window is drawn once what it holds is laid out. Its layouts are nested in
// widgets of their own (the scrolling content, the pages of a tab, a group),
// each laid out a round after the one inside it; a window drawn between two
// rounds would be drawn again, whole, after the last.
class LaidOutBeforeDrawing : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Any expose, or an update request of a top-level widget, lays out first; returning false lets
  // the drawing go on.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool drawn =
        event->type() == QEvent::Expose || (event->type() == QEvent::UpdateRequest && watched->isWidgetType() &&
                                            static_cast<QWidget*>(watched)->isWindow());
    if (drawn) LayOutNow();
    return false;
  }
};

}  // namespace

void LayOutBeforeDrawing() {
  const QString name = QStringLiteral("LaidOutBeforeDrawing");
  // Repeated calls install nothing: the filter is found by its name among the application's direct
  // children. Without an application nothing is installed.
  if (qApp == nullptr || qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  auto* filter = new LaidOutBeforeDrawing(qApp);
  filter->setObjectName(name);
  qApp->installEventFilter(filter);
}

void SetColours(QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours) {
  QPalette palette = widget->palette();
  for (const auto& [role, colour] : colours) palette.setColor(role, colour);
  // The palette is set only when a colour actually changed, sparing the widget a palette change
  // and repaint.
  if (palette != widget->palette()) widget->setPalette(palette);
}

void MinimisedWhile(QWidget* window, const std::function<void()>& run) {
  struct Back {
    QWidget* window;
    // The destructor brings the window back even when run throws, since it runs while the stack
    // unwinds.
    ~Back() {
      window->showNormal();
      window->setUpdatesEnabled(true);
    }
  };
  // Updates stay off while the window is minimised, so run's changes are not drawn until the
  // window is restored.
  window->setUpdatesEnabled(false);
  window->showMinimized();
  const Back back{window};
  run();
}

void KeepOnScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // Before the window is first shown its frame is not known; the title bar is
  // what a desktop adds above it.
  const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const QSize room = area.size() - QSize(0, titleBar);
  // The window is shrunk first, so the clamps below always have room. bounded to the area less the
  // title bar.
  if (window->width() > room.width() || window->height() > room.height())
    window->resize(window->size().boundedTo(room));
  // Clamped into the area. With an area of 1366 by 768, a 30-pixel title bar and a 400 by 300
  // window at (1200, 600), the window moves to (966, 438).
  const int x = std::clamp(window->x(), area.left(), area.right() + 1 - window->width());
  const int y = std::clamp(window->y(), area.top(), area.bottom() + 1 - window->height() - titleBar);
  // A window that fills the area has one place only; left to the desktop,
  // it may be put lower and lose its bottom edge.
  const bool fills = window->width() >= room.width() || window->height() >= room.height();
  // A window that fills the area is moved even when already at its clamped place.
  if (x != window->x() || y != window->y() || fills) window->move(x, y);
}

}  // namespace ui
