# SPDX-License-Identifier: GPL-3.0-or-later
bb_add_bench(bench_fileservice SOURCES bench_fileservice.cpp LIBS bb_platform)
