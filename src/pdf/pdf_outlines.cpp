/*
 * Implements the document's information and catalog wrappers, page destinations and the outline
 * tree. TPdfInfo and TPdfCatalog only read and write entries of a dictionary set through SetData,
 * so that must happen before any setter. Each outline entry registers its own dictionary with the
 * cross-reference table when it is built. AddChild links entries into sibling lists and keeps
 * descendant counts, and Save later turns those links into dictionary entries. Destinations keep
 * only a page number and become arrays when they are written.
 */
#include "pdf/pdf_outlines.h"

#include "pdf/pdf_canvas.h"

namespace pdf {

// Empty when there is no dictionary, the key is missing or the value is not a TPdfText; a name
// value also passes the cast, since TPdfName derives from TPdfText.
std::string TPdfInfo::Text(std::string_view key) const {
  auto* text = dynamic_cast<TPdfText*>(data_ ? data_->ValueByName(key) : nullptr);
  return text ? text->value : std::string();
}

void TPdfInfo::SetText(std::string_view key, std::string_view utf8) { data_->AddItemText(key, utf8); }

// Empty text fails ParseDateText's 16-character check, so a missing key gives 0 like a malformed
// one.
double TPdfInfo::Date(std::string_view key) const {
  double value = 0;
  if (!ParseDateText(Text(key), value)) return 0;
  return value;
}

void TPdfInfo::SetDate(std::string_view key, double dateTime) { data_->AddItemText(key, DateText(dateTime)); }

void TPdfCatalog::SetPageLayout(std::string_view layout) { data_->AddItemName("PageLayout", layout); }

// A null pointer or a dictionary whose Type is not "Pages" leaves the catalog unchanged.
void TPdfCatalog::SetPages(TPdfDictionary* pages) {
  if (pages && pages->TypeOf() == "Pages") data_->AddItem("Pages", pages);
}

// Value builds a fresh array each time and AddItem replaces the old key, so repeated calls do not
// pile up entries; Value throws for a destination without a page.
void TPdfCatalog::PrepareSave() {
  if (openAction)
    data_->AddItem("OpenAction", openAction->Value());
  else
    data_->RemoveItem("OpenAction");
}

// The document is required because Value takes the cross-reference table from it; without a page,
// pageNumber stays 0 and Value throws later.
TPdfDestination::TPdfDestination(TPdfDocument* doc, TPdfPage* destinationPage, int destinationKind)
    : document(doc), kind(destinationKind) {
  if (!document) throw EPdfInvalidOperation("TPdfDestination");
  if (destinationPage) {
    pageNumber = destinationPage->ObjectNumber();
    pageGeneration = destinationPage->Generation();
  }
}

void TPdfDestination::SetZoom(double value) {
  if (value < 0) throw EPdfInvalidValue("Zoom<0");
  if (value > 10) throw EPdfInvalidValue("Zoom>10");
  zoom = value;
}

// Kinds outside 0..7 take the name "XYZ" from the table. Example: kind 2 with top 500 gives [n g R
// /FitH 500].
std::unique_ptr<TPdfArray> TPdfDestination::Value() const {
  static const char* const kinds[] = {"XYZ", "Fit", "FitH", "FitV", "FitR", "FitB", "FitBH", "FitBV"};
  auto array = std::make_unique<TPdfArray>(document->Xref());
  if (pageNumber <= 0) throw EPdfInvalidValue("AddItem");
  array->AddItem(std::make_unique<TPdfVirtualObject>(pageNumber, pageGeneration));
  array->AddItem(std::make_unique<TPdfName>(kinds[kind >= 0 && kind < 8 ? kind : 0]));
  auto coordinate = [&array](double v) {
    // Coordinates below -100 are written as null; the default -1 is written as a number.
    if (v < -100)
      array->AddItem(std::make_unique<TPdfNull>());
    else
      array->AddItem(std::make_unique<TPdfReal>(v));
  };
  switch (kind) {
    case 0:
      coordinate(left);
      coordinate(top);
      array->AddItem(std::make_unique<TPdfReal>(zoom < 0 ? 0 : zoom));
      break;
    case 2:
    case 3:
    case 6:
    // FitH and FitBH take top, FitV and FitBV take left.
    case 7: coordinate(kind == 2 || kind == 6 ? top : left); break;
    case 4:
      coordinate(left);
      coordinate(bottom);
      coordinate(right);
      coordinate(top);
      break;
    default: break;
  }
  return array;
}

// AddObject numbers the dictionary and takes it over, and SetData marks it to be written at the
// end.
TPdfOutlineEntry::TPdfOutlineEntry(TPdfDocument* doc, TPdfOutlineEntry* parentEntry, std::string_view entryTitle,
                                   int entryLevel)
    : document(doc), parent(parentEntry), title(entryTitle), level(entryLevel) {
  auto* dictionary = new TPdfDictionary(doc->Xref());
  doc->Xref()->AddObject(dictionary);
  SetData(dictionary);
}

TPdfOutlineEntry* TPdfOutlineEntry::AddChild(std::string_view childTitle, int childLevel, TPdfDestination* dest) {
  auto* child = new TPdfOutlineEntry(document, this, childTitle, childLevel);
  child->destination = dest;
  if (last) {
    last->next = child;
    child->previous = last;
  } else {
    first = child;
  }
  last = child;
  // Every ancestor up to the root gains one, so adding a grandchild raises both its parent's count
  // and the root's.
  for (TPdfOutlineEntry* up = this; up; up = up->parent) ++up->count;
  return child;
}

void TPdfOutlineEntry::Save() {
  if (parent) data_->AddItem("Parent", parent->Data());
  // A negative count marks a closed entry; an entry without descendants writes no Count.
  if (count > 0) data_->AddItemInteger("Count", opened ? count : -count);
  data_->AddItemText("Title", title);
  if (destination) data_->AddItem("Dest", destination->Value());
  if (first) {
    data_->AddItem("First", first->Data());
    data_->AddItem("Last", last->Data());
  }
  if (previous) data_->AddItem("Prev", previous->Data());
  if (next) data_->AddItem("Next", next->Data());
  for (TPdfOutlineEntry* child = first; child; child = child->next) child->Save();
}

TPdfOutlineRoot::TPdfOutlineRoot(TPdfDocument* doc) : TPdfOutlineEntry(doc, nullptr, "", 0) {
  data_->AddItemName("Type", "Outlines");
}

// The root writes Count even when it is 0 and never negates it, and it has no Title, Parent, Prev
// or Next.
void TPdfOutlineRoot::Save() {
  data_->AddItemInteger("Count", count);
  if (first) {
    data_->AddItem("First", first->Data());
    data_->AddItem("Last", last->Data());
  }
  for (TPdfOutlineEntry* child = first; child; child = child->next) child->Save();
}

}  // namespace pdf
