# The workbook reader of the imports: plain C++ over libfreexl, libzip,
# pugixml and libxml2, built as a library of its own so that builds without
# Qt (the fuzz targets) can link it.
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
add_library(spreadsheet_reader STATIC ${CMAKE_CURRENT_LIST_DIR}/spreadsheet_reader.cpp)
target_include_directories(spreadsheet_reader PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(spreadsheet_reader PUBLIC core
  PRIVATE PkgConfig::FREEXL PkgConfig::LIBZIP PkgConfig::PUGIXML PkgConfig::LIBXML2)
# Tests and benches write their own workbooks: .xlsx with libxlsxwriter, .xls
# with python3-xlwt under Debian's own interpreter.
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
find_program(BORVEK_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
