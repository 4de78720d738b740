// A page of the document and the text state the canvas keeps on it.
#pragma once

#include "pdf/pdf_objects.h"

namespace pdf {

class TPdfFont;

class TPdfPage : public TPdfDictionary {
 public:
  // A page of the document's default size; the document registers and links it.
  explicit TPdfPage(TPdfDocument* document);

  virtual void SetPageWidth(double width);
  virtual void SetPageHeight(double height);
  double PageWidth() const;
  double PageHeight() const;

  // EPdfInvalidValue "SetFontSize" outside 0..2000.
  void SetFontSize(double size);
  // EPdfInvalidValue "SetWordSpace" when negative.
  void SetWordSpace(double space);
  // Kept within 10..300 percent.
  void SetHorizontalScaling(double scaling);

  TPdfDocument* document;
  TPdfArray* mediaBox;
  TPdfStream* contents = nullptr;
  double wordSpace = 0;
  double horizontalScaling = 100;
  // The font text is drawn in next, and its size.
  TPdfFont* font = nullptr;
  double fontSize = 0;
  // The font and size the content's last "Tf" set: a font is declared on the page and written
  // only when text is drawn in it.
  TPdfFont* writtenFont = nullptr;
  double writtenFontSize = 0;
};

// The Windows-1252 byte of a character, -1 when the code page has none.
int WinAnsiByte(char32_t c);

}  // namespace pdf
