// A document with one page whose content stream the tests read back.
#pragma once

#include <string>

#include "pdf/pdf.h"
#include "pdf/pdf_canvas.h"
#include "pdf/pdf_objects.h"
#include "support/streams.h"
#include "support/text.h"
#include "referees.h"

namespace pdf_test {

inline const double kFixedNow = support::EncodeDateDays(2026, 1, 15) + 0.5;

class OnePage {
 public:
  OnePage() {
    document.SetClock([] { return kFixedNow; });
    document.SetCompression(false);
    document.AddPage();
  }
  pdf::TPdfCanvas& Canvas() { return document.Canvas(); }
  // The page's content written so far.
  std::string Content() {
    pdf::TPdfStream* contents = Canvas().GetPage()->contents;
    contents->Writer().Flush();
    return contents->Writer().ToString();
  }
  // The saved file, which every referee must accept.
  std::string Saved() {
    support::TRawByteStringStream stream;
    document.SaveToStream(stream, kFixedNow);
    referees::ExpectAccepted(stream.DataString());
    return stream.DataString();
  }
  pdf::TPdfDocument document;
};

}  // namespace pdf_test
