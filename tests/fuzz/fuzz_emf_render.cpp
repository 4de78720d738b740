// Arbitrary records rendered onto a PDF page and the document saved to memory: no crash, no
// sanitizer report, and every cross-reference entry points at its own "n 0 obj". Half of the
// inputs get a sound header in front, so that the records behind it are reached at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pdf/emf_records.h"
#include "pdf/pdf.h"
#include "support/streams.h"

using namespace pdf;

namespace {

// Checks the classic cross-reference table the writer puts at the end.
void CheckXref(const std::string& file)
{
    const size_t startxref = file.rfind("startxref");
    if (startxref == std::string::npos) abort();
    const long xrefAt = std::strtol(file.c_str() + startxref + 9, nullptr, 10);
    if (xrefAt <= 0 || static_cast<size_t>(xrefAt) >= file.size() || file.compare(static_cast<size_t>(xrefAt), 4, "xref") != 0)
        abort();
    size_t p = static_cast<size_t>(xrefAt) + 5;
    while (p < file.size() && file.compare(p, 7, "trailer") != 0) {
        char* end = nullptr;
        const long first = std::strtol(file.c_str() + p, &end, 10);
        const long count = std::strtol(end, &end, 10);
        p = static_cast<size_t>(end - file.c_str());
        while (p < file.size() && (file[p] == '\r' || file[p] == '\n' || file[p] == ' ')) ++p;
        for (long i = 0; i < count; ++i, p += 20) {
            if (p + 20 > file.size()) abort();
            const long offset = std::strtol(file.c_str() + p, nullptr, 10);
            if (file[p + 17] != 'n') continue;
            const std::string head = std::to_string(first + i) + " 0 obj";
            if (offset <= 0 || file.compare(static_cast<size_t>(offset), head.size(), head) != 0) abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> page;
    if (size > 0 && (data[0] & 1) == 0) {
        EmfWriter w(300, 200);
        w.Raw(EMR_SAVEDC, {});  // keeps the writer's own records apart from the input
        page = w.Finish();
        page.resize(page.size() - 20);  // drop EOF: the input's records follow the header
        page.insert(page.end(), data + 1, data + size);
        // The header promises what the writer gave it; the translation must not trust it.
    } else {
        page.assign(data, data + size);
    }
    TPdfDocument doc;
    doc.SetClock([] { return 46000.5; });
    doc.SetDefaultPageWidth(225);
    doc.SetDefaultPageHeight(150);
    doc.AddPage();
    doc.Canvas().RenderMetaFile(page.data(), page.size());
    // The same records on a second page: shared pictures, fonts and bookmarks meet again.
    doc.AddPage();
    doc.Canvas().RenderMetaFile(page.data(), page.size(), 0.5, 10, 10, 0, 99, 101, 1);
    support::TRawByteStringStream out;
    doc.SaveToStream(out);
    CheckXref(out.DataString());
    return 0;
}
