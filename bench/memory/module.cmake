# The battle it measures is the simulator run as its own process; the menu loads the sheets as it does.
target_link_libraries(bench_${name} PRIVATE ironhold_sim)
add_dependencies(bench_${name} ironhold-tool)
