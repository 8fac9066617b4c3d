# benchmarks of this area are added here
bb_add_bench(bench_fileservice SOURCES bench_fileservice.cpp LIBS bb_platform)
