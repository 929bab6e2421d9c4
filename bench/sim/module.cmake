target_link_libraries(bench_${name} PRIVATE ironhold_sim)
ironhold_fast_allocator(bench_${name})
