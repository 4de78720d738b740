// Writing the laid-out guide with the program's own PDF writer: every page
// drawn as laid out, the fonts embedded (as subsets), the pictures as
// lossless images, an outline entry per chapter with its sections under it.
#pragma once

#include <map>
#include <string>

#include "help_guide/guide_layout.h"
#include "help_guide/guide_source.h"
#include "pdf/pdf.h"

namespace help_guide {

using GuidePictures = std::map<std::string, pdf::TPdfBitmap>;

// Every picture the guide names (PNG), its path relative to the source
// folder. Raises GuideError naming the block for one that cannot be read.
GuidePictures ReadGuidePictures(const GuideSource& guide, const std::string& folder);
PictureSizes SizesOf(const GuidePictures& pictures);

// The guide's document information.
inline constexpr const char* kGuideTitle = "Borvek2000 Yardım";
inline constexpr const char* kGuideSubject = "Ek ders ücreti programı kullanım kılavuzu";

// Writes the file through a temporary file beside it; false with the reason
// when it cannot. date (days since 30 December 1899) stamps the document;
// 0 stamps it now.
bool WriteGuidePdf(const GuideLayout& layout, const GuidePictures& pictures, const std::string& path, double date,
                   std::string& failure);

}  // namespace help_guide
