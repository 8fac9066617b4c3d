# SPDX-License-Identifier: GPL-3.0-or-later
bb_add_bench(bench_wmf SOURCES bench_wmf.cpp LIBS bb_imaging)
bb_add_bench(bench_loaderlimits SOURCES bench_loaderlimits.cpp LIBS bb_imaging)
bb_add_bench(bench_wmflimits SOURCES bench_wmflimits.cpp ../tests/support/hostilewmf.h LIBS bb_imaging)
bb_add_bench(bench_photos SOURCES bench_photos.cpp LIBS bb_imaging PkgConfig::LIBHEIF PkgConfig::LIBRAW)
