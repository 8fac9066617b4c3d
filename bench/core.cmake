# SPDX-License-Identifier: GPL-3.0-or-later
bb_add_bench(bench_headerprobe SOURCES bench_headerprobe.cpp LIBS bb_core bb_ui)
