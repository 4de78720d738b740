# The workbook reader of the imports: plain C++ over libfreexl, libzip,
# pugixml and libxml2, built as a library of its own so that builds without
# Qt (the fuzz targets) can link it.
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
add_library(spreadsheet_reader STATIC ${CMAKE_CURRENT_LIST_DIR}/spreadsheet_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheet_reader_process.cpp)
target_include_directories(spreadsheet_reader PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(spreadsheet_reader PUBLIC core
  PRIVATE PkgConfig::FREEXL PkgConfig::LIBZIP PkgConfig::PUGIXML PkgConfig::LIBXML2)
# The program reads workbooks through this reader program, which lies beside
# it in the build tree and where it is installed. Programs elsewhere in the
# build tree (the tests) find it by the path the build gives them.
if(NOT BORVEK_FUZZ)
  include(GNUInstallDirs)
  add_executable(borvek2000-sheet-reader ${CMAKE_CURRENT_LIST_DIR}/spreadsheet_reader_main.cpp)
  target_link_libraries(borvek2000-sheet-reader PRIVATE spreadsheet_reader)
  set_target_properties(borvek2000-sheet-reader PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
  target_compile_definitions(spreadsheet_reader PRIVATE
    BORVEK_BUILT_SPREADSHEET_READER="$<TARGET_FILE:borvek2000-sheet-reader>")
  install(TARGETS borvek2000-sheet-reader RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# Tests and benches write their own workbooks: .xlsx with libxlsxwriter, .xls
# with python3-xlwt under Debian's own interpreter.
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
find_program(BORVEK_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
