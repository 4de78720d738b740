// The document's own dictionaries seen through small wrappers (information, catalog), and the
// outline tree with its destinations.
#pragma once

#include <string>
#include <string_view>

#include "pdf/pdf_objects.h"

namespace pdf {

class TPdfInfo : public TPdfDictionaryWrapper {
 public:
  std::string Text(std::string_view key) const;
  void SetText(std::string_view key, std::string_view utf8);
  // 0 when absent or unreadable.
  double Date(std::string_view key) const;
  void SetDate(std::string_view key, double dateTime);
  double CreationDate() const { return Date("CreationDate"); }
  double ModDate() const { return Date("ModDate"); }
  void SetCreationDate(double dateTime) { SetDate("CreationDate", dateTime); }
  void SetModDate(double dateTime) { SetDate("ModDate", dateTime); }
};

class TPdfDestination;

class TPdfCatalog : public TPdfDictionaryWrapper {
 public:
  // "SinglePage", "OneColumn", "TwoColumnLeft", "TwoColumnRight".
  void SetPageLayout(std::string_view layout);
  // Sets "Pages" only for a page tree node.
  void SetPages(TPdfDictionary* pages);
  void SetOpenAction(TPdfDestination* destination) { openAction = destination; }
  // Writes or removes "OpenAction" before saving.
  void PrepareSave();
  TPdfDestination* openAction = nullptr;
};

// Where a bookmark or outline entry leads: a page and a view of it.
class TPdfDestination {
 public:
  TPdfDestination(TPdfDocument* document, TPdfPage* page, int kind = 0);
  void SetZoom(double zoom);
  // [page /XYZ left top zoom] and the other views.
  std::unique_ptr<TPdfArray> Value() const;

  TPdfDocument* document;
  // The page by its object number: a page written into the file early has left memory.
  int pageNumber = 0;
  int pageGeneration = 0;
  int kind;  // 0 XYZ, 1 Fit, 2 FitH, 3 FitV, 4 FitR, 5 FitB, 6 FitBH, 7 FitBV
  double left = -1, top = -1, right = -1, bottom = -1;
  double zoom = 1;
};

class TPdfOutlineEntry : public TPdfDictionaryWrapper {
 public:
  TPdfOutlineEntry(TPdfDocument* document, TPdfOutlineEntry* parent, std::string_view title, int level);
  // Writes the links of the tree into the dictionary, children first.
  virtual void Save();
  // Adds a child at the end.
  TPdfOutlineEntry* AddChild(std::string_view title, int level, TPdfDestination* destination);

  TPdfDocument* document;
  TPdfOutlineEntry* parent = nullptr;
  TPdfOutlineEntry* next = nullptr;
  TPdfOutlineEntry* previous = nullptr;
  TPdfOutlineEntry* first = nullptr;
  TPdfOutlineEntry* last = nullptr;
  TPdfDestination* destination = nullptr;
  std::string title;
  int level = 0;
  bool opened = true;
  int count = 0;  // descendants
};

class TPdfOutlineRoot : public TPdfOutlineEntry {
 public:
  explicit TPdfOutlineRoot(TPdfDocument* document);
  void Save() override;
};

}  // namespace pdf
