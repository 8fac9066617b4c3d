# SPDX-License-Identifier: GPL-3.0-or-later
bb_add_bench(bench_form1 SOURCES bench_form1.cpp benchmain.h LIBS bb_ui)
bb_add_bench(bench_browsing SOURCES bench_browsing.cpp benchmain.h LIBS bb_ui)
add_executable(startup_probe startup_probe.cpp firstpaint.h)
# As the program, it reads the font configuration ahead.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PROBE_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(startup_probe PRIVATE bb_ui PkgConfig::PROBE_FONTCONFIG)
target_include_directories(startup_probe PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
add_executable(startup_baseline startup_baseline.cpp firstpaint.h)
target_link_libraries(startup_baseline PRIVATE Qt6::Widgets)
bb_add_bench(bench_startup SOURCES bench_startup.cpp screengrab.h xserver.h LIBS Qt6::Gui X11 Xext)
add_dependencies(bench_startup startup_probe startup_baseline bildbetrachter)
bb_add_bench(bench_slideshow SOURCES bench_slideshow.cpp benchmain.h LIBS bb_ui)
bb_add_bench(bench_listing SOURCES bench_listing.cpp benchmain.h listingtrees.h pairedruns.h LIBS bb_ui)
bb_add_bench(bench_batchrename SOURCES bench_batchrename.cpp benchmain.h LIBS bb_ui)
target_compile_definitions(bench_batchrename PRIVATE BB_SAMPLES="${PROJECT_SOURCE_DIR}/samples" BB_TESTDATA="${PROJECT_SOURCE_DIR}/tests/data")
# The batch rename in the real window as its own process, against a C floor of the renames.
add_executable(batchwindow_probe batchwindow_probe.cpp)
target_link_libraries(batchwindow_probe PRIVATE bb_ui)
target_include_directories(batchwindow_probe PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
enable_language(C)
add_executable(rename_floor rename_floor.c)
bb_add_bench(bench_batchwindow SOURCES bench_batchwindow.cpp pairedruns.h LIBS Qt6::Core)
target_compile_definitions(bench_batchwindow PRIVATE BB_SAMPLES="${PROJECT_SOURCE_DIR}/samples")
add_dependencies(bench_batchwindow batchwindow_probe rename_floor)
# "Dateiliste" clicked in the real program's window on a real X display, against a C floor of
# the listing's system calls.
add_executable(listing_floor listing_floor.c)
bb_add_bench(bench_listingwindow SOURCES bench_listingwindow.cpp listingtrees.h pairedruns.h
             windowclick.h LIBS Qt6::Core X11 Xext Xtst)
add_dependencies(bench_listingwindow listing_floor bildbetrachter)
