# The battle it measures is the simulator run as its own process; the menu takes the sheet list from it.
target_link_libraries(bench_${name} PRIVATE ironhold_sim)
add_dependencies(bench_${name} ironhold-tool)
