// The small pieces every window is built from: buttons and labels carrying
// their component names, scrolling content, progress bars, problem lists and
// the panel beside a list, panels the clerk drags, key handlers, the surname
// search and a list that says where to type. A window including this header
// also has the bound controls, the entry rule and the text and colour
// conversions (ui/bound_controls.h, ui/qt_text.h).
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/check_list.h"
#include "core/base/progress.h"
#include "ui/bound_controls.h"

class QAbstractItemView;
class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace ui {

// A button that never presses itself on Enter: a dialog's default button
// would start a recalculation or close the window behind the clerk's back.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = {});
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {});
// A label whose text wraps at its width. Qt lays a wrapped text out afresh at
// every height a layout asks of it for a width, and a window's layouts ask a
// few hundred times as it first opens; the answers are kept until the text,
// font or style changes.
QLabel* MakeWrappingLabel(QWidget* parent, const char* name, const QString& text);

// The whole window scrolls when the screen is smaller than the window: the
// content under the scroll area, laid out top to bottom.
QVBoxLayout* MakeScrollingContent(QDialog* window, QScrollArea*& scroll, const char* scrollName = "ScrollBox");

// The progress bar of a long walk over a table ("ProgressBar1"), hidden until
// a walk shows it.
QProgressBar* MakeProgressBar(QWidget* parent);
// The progress of a long walk as its bars show it: a step moves them, and
// lets the window's events run, at most once in 50 ms. A bar moved at every
// row repaints at every row, and a walk over thousands of rows would spend
// its time drawing the bar.
core::RecalculationProgress PacedProgress(core::RecalculationProgress progress);

// A list the clerk cannot type into (a sheet shown as it was read): a key
// that would type, or paste, is answered with where to type instead of
// being dropped unseen or moving the list to a line that begins with it.
void SayWhereToType(QAbstractItemView* list, std::string said);

// The problem list a window floats over its own list ("ValueListEditor1"):
// a line a record, its key and its message, chosen a whole line at a time.
QTableWidget* MakeProblemTable(QWidget* parent, const char* keyTitle, const char* messageTitle, int keyWidth);
// The lines into the list, each with its hint under the mouse.
void FillProblemTable(QTableWidget* table, const std::vector<core::CheckListLine>& lines, std::string_view hintGap);
// Every label under root keeps the height of its tallest letters: a window
// shorter than its rows would otherwise squeeze a label to its font's bare
// height and cut the dots off "Ö", "Ü" and "İ".
void KeepLabelsWhole(QWidget* root);

// From now on every window of the program is laid out whole before it is
// drawn, never drawn half laid out and then again.
void LayOutBeforeDrawing();

// Gives the widget's palette these colours. A widget that shows them already
// is left alone: a palette set anew is worked out again for the widget and
// all it holds, and a current row's panel is coloured at every move.
void SetColours(QWidget* widget, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colours);

// Minimises the window while another in front of it runs, and brings it back
// after. Minimised it is not drawn, as the desktop shows nothing of it; it is
// drawn whole once it is back.
void MinimisedWhile(QWidget* window, const std::function<void()>& run);

// Moves a top-level window (already given its size) so that it lies inside
// the screen's work area with room for the desktop's title bar; a window
// taller or wider than the area is made to fit it first.
void KeepOnScreen(QWidget* window);

// A floating panel (a pick list) that the clerk moves with the left mouse
// button held on its frame.
void MakeDraggable(QWidget* panel);

// A list with, beside it, the panel of its check (the problems found): the
// panel takes the list's right side while it shows, never its rows, and the
// clerk moves the border between them. The splitter goes where the list was
// to go in its window's layout.
QSplitter* MakeListBesidePanel(QWidget* list, QWidget* panel, const char* name);
// Shows or hides the panel beside its list; shown, it takes a third of the
// width, or what its contents need.
void ShowBesideList(QSplitter* splitter, QWidget* panel, bool shown);

// Hands every key pressed in target to handler first; a key it answers true
// for goes no further.
void OnKeyPress(QWidget* target, std::function<bool(QKeyEvent& key)> handler);

// The surname search edit of a list window: what is typed becomes Turkish
// capitals, Enter and a double click run find, and with findAsTyped every key
// runs it too; a click selects the whole text.
void MakeSurnameSearch(QLineEdit* edit, std::function<void()> find, bool findAsTyped);

}  // namespace ui
