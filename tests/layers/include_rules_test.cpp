// The include rules of the source tree. A layer includes only itself and the
// layers it links, directly or through another (the link graph the CMake lists
// make; each folder's README says the same), only the public headers of a layer
// that names them, and the layers that build without Qt include none of it. The engine's folders include only
// themselves and the folders before them in kEngineFolders, the order src/core/README.md gives. An include that runs
// the other way is a circle waiting to close, so every build's test run stops it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/test_folder.h"

namespace {

namespace fs = std::filesystem;

// What each layer may include: itself and what it links.
const std::map<std::string, std::set<std::string>> kLayers = {
    {"support", {"support"}},
    {"pdf", {"pdf", "support"}},
    {"store", {"store", "support"}},
    {"core", {"core", "store", "support"}},
    {"report", {"report", "core", "store", "pdf", "support"}},
    {"help_guide", {"help_guide", "pdf", "support"}},
    {"platform", {"platform", "core", "store", "pdf", "support"}},
    {"ui", {"ui", "platform", "report", "core", "store", "pdf", "support"}},
    {"app", {"app", "ui", "platform", "report", "help_guide", "core", "store", "pdf", "support"}},
};
// The layers whose other headers are their own: from outside, only these.
const std::map<std::string, std::set<std::string>> kPublicHeaders = {
    {"pdf", {"pdf/pdf.h", "pdf/emf_records.h", "pdf/metafile_walk.h"}},
    {"store", {"store/table.h", "store/turkish_text.h", "store/file_names.h", "store/number_text.h", "store/backup.h"}},
};
// The fuzz build and a build without the windows have no Qt.
const std::set<std::string> kWithoutQt = {"support", "pdf", "store", "core", "report", "help_guide"};
// The engine's folders from the bottom up.
const std::vector<std::string> kEngineFolders = {"base",   "files", "master_data", "run",
                                                 "tables", "pay",   "lists",       "stick"};

struct Breach {
  std::string file;  // from the root, "/" between folders
  int line = 0;      // 0: the file's place itself
  std::string why;
};

struct Scan {
  int files = 0;
  std::vector<Breach> breaches;
};

std::vector<std::string> PartsOf(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
    parts.push_back(path.substr(start, slash - start));
  }
  parts.push_back(path.substr(start));
  return parts;
}

int EngineFolderIndex(const std::string& folder) {
  const auto it = std::find(kEngineFolders.begin(), kEngineFolders.end(), folder);
  return it == kEngineFolders.end() ? -1 : static_cast<int>(it - kEngineFolders.begin());
}

// Why an include breaks the rules for a file of `layer` (in engine folder
// `folder` when the layer is core); empty when it keeps them.
std::string IncludeBreach(const std::string& layer, int folder, char bracket, const std::string& included) {
  if (included.rfind("../", 0) == 0 || included.rfind("./", 0) == 0) {
    return "names " + included + " from its own place, not from src/";
  }
  if (bracket == '<' && !included.empty() && included[0] == 'Q' && kWithoutQt.count(layer)) {
    return "includes Qt (" + included + "), which " + layer + " builds without";
  }
  const std::vector<std::string> parts = PartsOf(included);
  if (parts.size() < 2 || !kLayers.count(parts[0])) return {};  // a neighbour or a library's header
  if (!kLayers.at(layer).count(parts[0])) return layer + " may not include " + parts[0] + " (" + included + ")";
  if (const auto open = kPublicHeaders.find(parts[0]);
      layer != parts[0] && open != kPublicHeaders.end() && !open->second.count(included)) {
    return "includes " + included + ", a header private to " + parts[0];
  }
  if (layer != "core" || parts[0] != "core") return {};
  const int target = parts.size() > 2 ? EngineFolderIndex(parts[1]) : -1;
  if (target < 0) return "includes " + included + ", which names no engine folder";
  if (target > folder) {
    return "includes core/" + parts[1] + ", a folder above core/" + kEngineFolders[static_cast<std::size_t>(folder)];
  }
  return {};
}

void ScanFile(const fs::path& root, const fs::path& path, Scan& scan) {
  const std::string name = fs::relative(path, root).generic_string();
  const std::vector<std::string> parts = PartsOf(name);
  const std::string layer = parts[0] == "app" ? "app" : parts[1];
  ++scan.files;
  if (!kLayers.count(layer)) {
    scan.breaches.push_back({name, 0, "no rule names the layer " + layer});
    return;
  }
  int folder = -1;
  if (layer == "core") {
    folder = parts.size() > 3 ? EngineFolderIndex(parts[2]) : -1;
    if (folder < 0) {
      scan.breaches.push_back({name, 0, "lies in no engine folder of core"});
      return;
    }
  }
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::ifstream in(path);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch match;
    if (!std::regex_search(text, match, include)) continue;
    std::string why = IncludeBreach(layer, folder, match[1].str()[0], match[2].str());
    if (!why.empty()) scan.breaches.push_back({name, line, std::move(why)});
  }
}

Scan ScanTree(const fs::path& root) {
  Scan scan;
  for (const char* top : {"src", "app"}) {
    if (!fs::exists(root / top)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp" || extension == ".c")) {
        files.push_back(entry.path());
      }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) ScanFile(root, file, scan);
  }
  return scan;
}

TEST(IncludeRules, TheSourceTreeKeepsThem) {
  const Scan scan = ScanTree(BORVEK_SOURCE_DIR);
  EXPECT_GT(scan.files, 200);  // the tree itself was read, not an empty folder
  for (const Breach& breach : scan.breaches) {
    ADD_FAILURE() << breach.file << ":" << breach.line << ": " << breach.why;
  }
}

TEST(IncludeRules, EachKindOfBreachIsFoundAndNothingElse) {
  struct Case {
    const char* file;
    const char* text;
    const char* why;  // a piece of the one breach expected; empty: none
  };
  const Case cases[] = {
      {"src/core/base/amount.cpp", "#include \"core/base/amount.h\"\n#include \"core/pay/income_tax.h\"\n",
       "includes core/pay, a folder above core/base"},
      {"src/core/lists/tax_base_import.h", "#include \"core/stick/usb_stick.h\"\n", "a folder above core/lists"},
      {"src/core/pay/income_tax.cpp", "#include \"core/base/amount.h\"\n#include \"core/pay/row_failure.h\"\n", ""},
      {"src/core/stick/usb_stick.cpp", "  #  include <core/lists/vrubs_import.h>\n#include \"store/table.h\"\n", ""},
      {"src/core/amount.h", "#include <string>\n", "lies in no engine folder"},
      {"src/core/cash/till.cpp", "", "lies in no engine folder"},
      {"src/core/tables/day_records.cpp", "#include \"core/record.h\"\n", "names no engine folder"},
      {"src/core/base/check_list.cpp", "#include \"report/report_engine.h\"\n", "core may not include report"},
      {"src/core/base/message_box.cpp", "#include <QMessageBox>\n", "includes Qt"},
      {"src/store/table.cpp", "#include \"core/base/amount.h\"\n", "store may not include core"},
      {"src/store/number_text.cpp", "#include \"support/text.h\"\n", ""},
      {"src/platform/viewer.cpp", "#include \"ui/controls.h\"\n", "platform may not include ui"},
      {"src/platform/viewer.cpp", "#include <QProcess>\n#include \"core/base/message_box.h\"\n", ""},
      {"src/ui/hesapla_window.cpp", "#include \"help_guide/guide_pdf.h\"\n", "ui may not include help_guide"},
      {"src/ui/hesapla_window.cpp",
       "#include \"core/lists/vrubs_import.h\"\n#include \"report/report_pdf.h\"\n#include \"ui/controls.h\"\n", ""},
      {"src/help_guide/tool/help_guide_tool.cpp", "#include \"core/files/help_file.h\"\n",
       "help_guide may not include core"},
      {"src/pdf/pdf_fonts.cpp", "#include \"../core/base/amount.h\"\n", "from its own place"},
      {"src/report/report_pdf.cpp", "#include \"pdf/pdf.h\"\n#include \"pdf/metafile_walk_p.h\"\n",
       "includes pdf/metafile_walk_p.h, a header private to pdf"},
      {"src/help_guide/line_breaker.h", "#include \"pdf/font_system.h\"\n", "a header private to pdf"},
      {"src/platform/metafile_painter.cpp",
       "#include \"pdf/emf_records.h\"\n#include \"pdf/metafile_walk.h\"\n#include \"pdf/pdf.h\"\n", ""},
      {"src/pdf/emf_render.cpp", "#include \"pdf/metafile_walk.h\"\n#include \"pdf/pdf_canvas.h\"\n", ""},
      {"src/core/base/schema.cpp", "#include \"store/table.h\"\n#include \"store/table_p.h\"\n",
       "includes store/table_p.h, a header private to store"},
      {"src/store/table_rows.cpp", "#include \"store/sql_util.h\"\n#include \"store/table_p.h\"\n", ""},
      {"src/gadgets/widget.cpp", "", "no rule names the layer gadgets"},
      {"src/core/base/text_grid.cpp",
       "// #include \"core/pay/recalculation.h\" was here\nconst char* k = \"#include \\\"ui/x.h\\\"\";\n", ""},
      {"app/main.cpp", "#include \"help_guide/embedded_guide.h\"\n#include \"ui/main_window.h\"\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ":\n" + c.text);
    test_folder::TempFolder root("borvek-includes");
    const fs::path file = root.path() / c.file;
    fs::create_directories(file.parent_path());
    test_folder::WriteFile(file, c.text);
    const Scan scan = ScanTree(root.path());
    EXPECT_EQ(scan.files, 1);
    if (std::string(c.why).empty()) {
      for (const Breach& breach : scan.breaches) ADD_FAILURE() << "unexpected: " << breach.why;
      continue;
    }
    ASSERT_EQ(scan.breaches.size(), 1u);
    EXPECT_EQ(scan.breaches[0].file, c.file);
    EXPECT_NE(scan.breaches[0].why.find(c.why), std::string::npos) << scan.breaches[0].why;
  }
}

}  // namespace
